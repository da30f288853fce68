#!/usr/bin/env bash
# Builds every tree and runs every test that this machine can run:
#   native  g++ with AddressSanitizer and UndefinedBehaviorSanitizer
#   win64   x86_64-w64-mingw32, tests under Wine's 64-bit loader
#   win32   i686-w64-mingw32; where this machine can execute 32-bit
#           programs (scripts/can-run-32bit.sh) the whole tree is built and
#           its tests run under Wine's 32-bit loader; elsewhere only its
#           two servers are built (QDInterface.dll, Glossmere.dll: they
#           still have to build) and its tests are reported as skipped
# and checks that the benchmarks still build (unoptimised, in the tree of
# the bench-check preset). Ends with one line per tree and a total; the exit
# status is 0 only when every test that ran passed.
#
# A tree is configured only when it needs it (scripts/configure-tree.sh);
# a configured tree regenerates itself when its CMake files change.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
logs=$root/build/test-logs
test_jobs=${QD_TEST_JOBS:-$jobs}

bash scripts/setup.sh || exit 1
mkdir -p "$logs"

summary=()
total_passed=0
total_failed=0
total_skipped=0
status=0

# build PRESET [TARGET...]: configure the tree where needed and build it
# (only the targets named, if any).
build() {
  local preset=$1
  shift
  bash scripts/configure-tree.sh "$preset" >/dev/null || return 1
  if [ $# -gt 0 ]; then
    cmake --build --preset "$preset" -j "$jobs" --target "$@"
  else
    cmake --build --preset "$preset" -j "$jobs"
  fi
}

# count PRESET: the number of tests the tree defines.
count() {
  ctest --preset "$1" -N 2>/dev/null | sed -n 's/^Total Tests: *//p'
}

# run_tests PRESET: runs the tree's tests and adds its line to the summary.
run_tests() {
  local preset=$1 log=$logs/$1.log
  ctest --preset "$preset" -j "$test_jobs" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local line passed failed all skipped
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    failed=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")
    all=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    # A test that skips itself (its SKIP_RETURN_CODE) is listed by ctest
    # as "(Skipped)" and counted neither as passed nor as failed here.
    skipped=$(grep -cE '^[[:space:]]*[0-9]+ - .*\(Skipped\)$' "$log" || true)
    passed=$((all - failed - skipped))
  else
    passed=0
    skipped=0
    failed=$(count "$preset")
    failed=${failed:-1}
  fi
  [ "$rc" = 0 ] && [ "$failed" = 0 ] || status=1
  if [ "$skipped" -gt 0 ]; then
    summary+=("$preset: $passed passed, $failed failed, $skipped skipped")
  else
    summary+=("$preset: $passed passed, $failed failed")
  fi
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  total_skipped=$((total_skipped + skipped))
}

# prepare_wine PRESET: creates the tree's Wine prefix once and starts its
# Wine server, before the tests start in parallel, so no test waits for a
# boot and the server stays up through the whole run (cmake/wine-run.sh).
prepare_wine() {
  (cd "build/$1" && "$root/cmake/wine-run.sh" cmd /c exit 0) >/dev/null 2>&1 || true
}

# stop_wine PRESET: stops the Wine servers of the tree's prefixes once its
# tests have ended, rather than leaving them to linger.
stop_wine() {
  local prefix
  for prefix in "build/$1"/wineprefix-*/; do
    [ -f "$prefix/system.reg" ] || continue
    (cd "build/$1" && QD_WINEPREFIX=$root/$prefix "$root/cmake/wine-run.sh" --server -k) >/dev/null 2>&1 || true
  done
}

echo "== native tree (g++, AddressSanitizer + UndefinedBehaviorSanitizer)"
if build native; then
  run_tests native
else
  status=1
  summary+=("native: build failed")
fi

# Both Windows trees are built before any of their tests run: a test of the
# win64 tree registers the i686 server beside the x86-64 one. Where 32-bit
# programs cannot run, the win32 tree's test programs are not built.
if why32=$(bash scripts/can-run-32bit.sh); then
  run32=1
  win32_targets=()
else
  run32=0
  win32_targets=(QDInterface Glossmere)
fi
echo "== win64 and win32 trees: build"
win64_built=0
win32_built=0
build win64 && win64_built=1
build win32 ${win32_targets[@]+"${win32_targets[@]}"} && win32_built=1

echo "== win64 tree (x86_64-w64-mingw32, tests under Wine's 64-bit loader)"
if [ "$win64_built" = 1 ]; then
  prepare_wine win64
  run_tests win64
  stop_wine win64
else
  status=1
  summary+=("win64: build failed")
fi

echo "== win32 tree (i686-w64-mingw32)"
if [ "$win32_built" = 1 ]; then
  if [ "$run32" = 1 ]; then
    echo "-- tests under Wine's 32-bit loader"
    prepare_wine win32
    run_tests win32
    stop_wine win32
  else
    skipped=$(count win32)
    skipped=${skipped:-0}
    echo "win32 tree: its servers built; its $skipped tests were neither built nor run: this machine cannot execute 32-bit programs ($why32)"
    summary+=("win32: 0 passed, 0 failed, $skipped skipped (servers built; no 32-bit execution here)")
    total_skipped=$((total_skipped + skipped))
  fi
else
  status=1
  summary+=("win32: build failed")
fi

# Whether the benchmarks build is checked in a tree of their own compiled
# without optimisation (preset bench-check): what a benchmark build can fail
# on, the compiler and the linker find there as well, at a fraction of the
# optimised build's time. The bench tree itself is left to whoever times.
echo "== benchmarks build (unoptimised check, build/bench-check)"
if build bench-check > "$logs/bench-build.log" 2>&1; then
  summary+=("bench: built")
else
  tail -n 40 "$logs/bench-build.log"
  status=1
  summary+=("bench: build failed (build/test-logs/bench-build.log)")
fi

echo
echo "== summary"
for line in "${summary[@]}"; do
  echo "$line"
done
echo "total: $total_passed passed, $total_failed failed, $total_skipped skipped"
exit $status
