#!/bin/sh
# The manifests of both .scr files, as the loader will read them: one manifest resource, id 1;
# per-monitor DPI awareness with the system-aware fallback; the common-controls dependency for
# the file's own architecture; the version of the version block. Then the DPI probe, built with
# the same manifest, shows under Wine what the system makes of it.
# usage: check-manifest.sh <64-bit Vantrel.scr> <32-bit Vantrel.scr> <dpi_probe.exe>
# (the probe runs under Wine: expects the bench's environment)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Namespaces: the assembly, the application settings, and the two generations of DPI settings.
ns="-N a=urn:schemas-microsoft-com:asm.v1 -N v3=urn:schemas-microsoft-com:asm.v3
    -N ws5=http://schemas.microsoft.com/SMI/2005/WindowsSettings
    -N ws16=http://schemas.microsoft.com/SMI/2016/WindowsSettings"
query() { # <manifest file> <xmlstarlet sel template options...>
  xml=$1; shift
  # shellcheck disable=SC2086
  xmlstarlet sel $ns -t "$@" "$xml"
}
count() { # <manifest file> <XPath>: how many nodes match
  query "$1" -v "count($2)"
}

check() { # <file> <architecture>
  file=$1 arch=$2 before=$failures
  [ -f "$file" ] || { fail "missing $file (make builds both)"; return; }
  resources=$(wrestool -l --type=24 "$file")
  [ "$(echo "$resources" | grep -c .)" -eq 1 ] && echo "$resources" | grep -q -- '--name=1 ' ||
    { fail "$file: not exactly one manifest, id 1: $resources"; return; }
  manifest=$(mktemp)
  wrestool -x --raw --type=24 --name=1 "$file" >"$manifest"
  xmlstarlet val -q -w "$manifest" || { fail "$file: the manifest is not well-formed XML"; rm -f "$manifest"; return; }

  settings=/a:assembly/v3:application/v3:windowsSettings
  [ "$(count "$manifest" "$settings/ws5:dpiAware[normalize-space()='true/pm']")" -eq 1 ] ||
    fail "$file: no dpiAware true/pm (2005 settings) under application/windowsSettings"
  [ "$(count "$manifest" "$settings/ws16:dpiAwareness[normalize-space()='PerMonitorV2, PerMonitor']")" -eq 1 ] ||
    fail "$file: no dpiAwareness PerMonitorV2, PerMonitor (2016 settings) under application/windowsSettings"
  [ "$(count "$manifest" "$settings/*")" -eq 2 ] || fail "$file: other window settings than the two DPI ones"

  controls="/a:assembly/a:dependency/a:dependentAssembly/a:assemblyIdentity[@type='win32' and
    @name='Microsoft.Windows.Common-Controls' and @version='6.0.0.0' and @processorArchitecture='$arch' and
    @publicKeyToken='6595b64144ccf1df' and @language='*']"
  [ "$(count "$manifest" "$controls")" -eq 1 ] || fail "$file: no common-controls 6.0.0.0 dependency for $arch"
  [ "$(count "$manifest" /a:assembly/a:dependency)" -eq 1 ] || fail "$file: other dependencies than common controls"

  own=$(query "$manifest" -v /a:assembly/a:assemblyIdentity/@version -o " " \
    -v /a:assembly/a:assemblyIdentity/@processorArchitecture)
  version=$("$here/../../tools/dist/scr-version.sh" "$file")
  [ "$own" = "$version $arch" ] || fail "$file: the manifest names itself '$own', the version block says $version"
  rm -f "$manifest"
  [ "$failures" -ne "$before" ] || echo "$file: manifest $version $arch, per-monitor DPI aware, common controls 6 for $arch"
}
check "$1" amd64
check "$2" x86

# Under Wine. NOTE: Wine 8 makes every process per-monitor aware while its own DPI scaling is
# off (its default), and with scaling on it cannot apply PerMonitorV2, where Windows 10 1607
# would move on to PerMonitor. So the probe shows the awareness it gets, and also that the
# loader found both DPI settings in the right places and took common controls 6 for amd64.
out=$(/usr/lib/wine/wine64 "$3" | tr -d '\r')
printf "%s\n" "$out"
for line in "awareness=per-monitor process-aware=1" "dpiAwareness=PerMonitorV2, PerMonitor" "dpiAware=true/pm"; do
  printf "%s\n" "$out" | grep -qxF "$line" || fail "the DPI probe did not print '$line'"
done
printf "%s\n" "$out" | grep -q '^comctl32=.*\\winsxs\\amd64_microsoft\.windows\.common-controls_6595b64144ccf1df_6\.0\.' ||
  fail "the DPI probe did not get common controls 6 from winsxs"
[ "$failures" -eq 0 ]
