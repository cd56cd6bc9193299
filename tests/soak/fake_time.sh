# Faking the saver's local time with libfaketime, for the scripts that need a call or a chime at
# a moment of their choosing. The time is an offset kept in a file that the saver reads again
# once a second, so that a script can move it once the saver is up, however long its start took.
# Source it and set FAKE_TIME_FILE; then: fake_now "2026-03-03 11:59:05"; faked <command...>;
# until_faked "2026-03-03 11:59:10".
FAKETIME_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1

fake_now() { # <date and time>: the faked clock reads it from now on
  fake_offset=$(($(date -d "$1" +%s) - $(date +%s)))
  [ "$fake_offset" -lt 0 ] || fake_offset="+$fake_offset"
  echo "${fake_offset}s" >"$FAKE_TIME_FILE"
}

faked() { # <command...>: runs the command on the faked clock
  LD_PRELOAD=$FAKETIME_LIB FAKETIME_TIMESTAMP_FILE="$FAKE_TIME_FILE" FAKETIME_CACHE_DURATION=1 NO_FAKE_STAT=1 \
    DONT_FAKE_MONOTONIC=1 "$@"
}

until_faked() { # <date and time>: sleeps until the faked clock reads it, false when it is past it
  until_offset=$(tr -d 's+' <"$FAKE_TIME_FILE")
  until_s=$(awk -v at="$(($(date -d "$1" +%s) - until_offset))" -v now="$(date +%s%N)" \
    'BEGIN { s = at - now / 1e9 + 0.05; if (s < 0) exit 1; printf "%.3f\n", s }') || return 1
  sleep "$until_s"
}
