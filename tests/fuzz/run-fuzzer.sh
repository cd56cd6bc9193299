#!/bin/sh
# Runs one fuzz target from its committed corpus. With SECONDS 0 it runs each committed input
# once; otherwise it fuzzes for that many seconds. New inputs and crash reproducers go under
# WORKDIR, never into the committed corpus; a crash, a leak, undefined behaviour or a timeout
# fails the run.
# usage: run-fuzzer.sh FUZZER CORPUS SECONDS WORKDIR
set -eu
[ $# -eq 4 ] || { echo "usage: $0 FUZZER CORPUS SECONDS WORKDIR" >&2; exit 2; }
fuzzer=$1 corpus=$2 seconds=$3 work=$4
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
rm -rf "$work/found"
mkdir -p "$work/found"
if [ "$seconds" -eq 0 ]; then
  exec "$fuzzer" -runs=0 -artifact_prefix="$work/" "$corpus"
fi
# stb_image reserves the decoded size that an image's header declares, up to just over 2 GB, before
# it finds the data short: allocations up to 3 GB are allowed, memory in use stays limited to 2 GB.
exec "$fuzzer" -max_total_time="$seconds" -timeout=60 -malloc_limit_mb=3072 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/" "$work/found" "$corpus"
