# Front door: `make` builds both .scr files, `make run` shows the saver, `make test` runs every
# test, `make dist` builds the packages. Each target first installs the Debian packages it needs.
.PHONY: all run test test-xscreensaver test-4k assets bench bench-linux soak clean deps-build deps-native deps-linux deps-bench deps-dist x64 x86 native linux dist dist-check fuzz fuzzers deps-fuzz

all: x64 x86

deps-build:
	@tools/deps.sh build
deps-native:
	@tools/deps.sh native
deps-linux:
	@tools/deps.sh linux
deps-bench:
	@tools/deps.sh bench
deps-fuzz:
	@tools/deps.sh fuzz
deps-dist:
	@tools/deps.sh dist

build/%/build.ninja:
	cmake --preset $* >/dev/null

x64: deps-build build/windows-x64/build.ninja
	cmake --build build/windows-x64
x86: deps-build build/windows-x86/build.ninja
	cmake --build build/windows-x86
native: deps-native build/native/build.ninja
	cmake --build build/native
linux: deps-linux build/linux/build.ninja
	cmake --build build/linux
fuzzers: deps-fuzz build/fuzz/build.ninja
	cmake --build build/fuzz

# The Debian package of the Linux hack, build/linux/vantrel_<version>_amd64.deb (tools/deb/).
.PHONY: deb
deb: linux
	cmake --build build/linux --target deb

# Full-screen saver on the current X display, or on a virtual one with a screenshot.
# CLOCK=0, 1 or 2 picks the clock (bird clock, Westminster, alarm clock) and keeps the choice.
# PLATFORM=linux shows the Linux hack instead, in a window of its own (CLOCK picks the clock
# for that run).
PLATFORM ?= windows
ifeq ($(PLATFORM),linux)
run: deps-bench linux
	tests/bench/run-hack.sh build/linux $(CLOCK)
else
run: deps-bench x64
	tests/bench/run-saver.sh build/windows-x64 $(CLOCK)
endif

test: deps-bench x64 x86 native linux fuzzers
	tests/bench/run-tests.sh

# The Linux hack under the real XScreenSaver daemon, on two monitors, alone (make test runs it
# with the Linux build's other tests; as root, some 60 to 70 s).
test-xscreensaver: deps-bench linux native
	sh -c '. tests/bench/bench-env.sh; VANTREL_NO_WINE=1 bench_start build/linux && ctest --test-dir build/linux -R "^linux\.xscreensaver$$" --output-on-failure --timeout 600; s=$$?; bench_stop; exit $$s'

# Runs each fuzz target (tests/fuzz/<name>_fuzzer.cpp, as cmake/fuzz.cmake finds them) for
# FUZZ_SECONDS from its committed corpus; findings go to build/fuzz/runs/.
FUZZ_SECONDS ?= 300
FUZZ_TARGETS = $(patsubst tests/fuzz/%_fuzzer.cpp,%,$(wildcard tests/fuzz/*_fuzzer.cpp))
fuzz: fuzzers
	@status=0; for name in $(FUZZ_TARGETS); do \
	  tests/fuzz/run-fuzzer.sh build/fuzz/$${name}_fuzzer tests/fuzz/corpus/$$name $(FUZZ_SECONDS) \
	    build/fuzz/runs/$$name || status=1; \
	done; exit $$status

# Regenerate the committed pictures and sounds, and the pictures in docs/.
assets: native
	build/native/tools/assetgen/assetgen --out assets --docs docs

# The clocks' tests again in a 3840 by 2160 view, with the larger pictures (some minutes).
test-4k: deps-bench x64 native
	tests/bench/run-4k.sh

bench: deps-bench x64
	tests/bench/run-bench.sh build/windows-x64
	tests/bench/run-views-bench.sh build/windows-x64

# The same frame-cost benchmark of the Linux build, natively on a virtual screen.
bench-linux: deps-bench linux
	tests/bench/run-bench.sh build/linux

# Each clock 10 minutes under Wine, sampled from outside, against a bare program; figures in
# build/windows-x64/soak/summary.md (tests/soak/soak.sh says what is checked). Then a hundred
# closes in the middle of a call and of the noon chime (make test closes in each once).
soak: deps-bench x64 native
	tests/soak/soak.sh build/windows-x64
	tests/soak/close_mid_sound.sh build/windows-x64

# What we ship, into DIST (dist/): the 64-bit and 32-bit Windows Installer packages, the zip and
# SHA256SUMS. SIGN_PKCS12=<certificate.pfx> SIGN_PASSWORD_FILE=<file> signs the savers and the
# packages (SIGN_TIMESTAMP_URL=<url> adds a timestamp). A failed build leaves no DIST behind, so
# that nothing stale is taken for the new release.
DIST ?= dist
export SIGN_PKCS12 SIGN_PASSWORD_FILE SIGN_TIMESTAMP_URL
dist: deps-dist x64 x86
	rm -rf $(DIST)
	tools/dist/make-dist.sh build/windows-x64 build/windows-x86 $(DIST)

# Two clean clones of the last commit, built one after the other in different folders, give the
# same savers and the same zip; their packages differ only in what must change (about 2 builds'
# time: it builds both savers twice).
dist-check: deps-dist
	tests/dist/reproducible.sh

clean:
	rm -rf build
