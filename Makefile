# Front door: `make` builds both .scr files, `make run` shows the saver, `make test` runs every
# test. Each target first installs the Debian packages it needs.
.PHONY: all run test assets bench clean deps-build deps-native deps-bench x64 x86 native

all: x64 x86

deps-build:
	@tools/deps.sh build
deps-native:
	@tools/deps.sh native
deps-bench:
	@tools/deps.sh bench

build/%/build.ninja:
	cmake --preset $* >/dev/null

x64: deps-build build/windows-x64/build.ninja
	cmake --build build/windows-x64
x86: deps-build build/windows-x86/build.ninja
	cmake --build build/windows-x86
native: deps-native build/native/build.ninja
	cmake --build build/native

# Full-screen saver on the current X display, or on a virtual one with a screenshot.
# CLOCK=0, 1 or 2 picks the clock (bird clock, Westminster, alarm clock) and keeps the choice.
run: deps-bench x64
	tests/bench/run-saver.sh build/windows-x64 $(CLOCK)

test: deps-bench x64 x86 native
	tests/bench/run-tests.sh

# Regenerate the committed pictures and sounds, and the pictures in docs/.
assets: native
	build/native/tools/assetgen/assetgen --out assets --docs docs

bench: deps-bench x64
	tests/bench/run-bench.sh build/windows-x64

clean:
	rm -rf build
