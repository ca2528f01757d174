#!/usr/bin/env bash
# Installs what is missing, builds, runs every test in parallel and checks the formatting of the lines this
# checkout changed. With --sanitize (CI) the model, store and services tests are also built with
# AddressSanitizer and UndefinedBehaviorSanitizer in a second build folder and run there; any report fails
# them. Exits non-zero on any failure. The closing line gives the build's time, its CPU time (user + system:
# with an empty compiler cache, the cold build's cost) and how many compiles the cache answered.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${CORVANE_BUILD_DIR:-$CORVANE_ROOT/build}
sanitize_dir=$build_dir-sanitize
sanitize=false
for arg in "$@"; do
  case $arg in
    --sanitize) sanitize=true ;;
    *) echo "usage: scripts/test.sh [--sanitize]" >&2; exit 2 ;;
  esac
done
jobs=$(nproc)
status=0

start=$(date +%s)
corvane_build "$build_dir"
built=$(date +%s)
summary="build: $((built - start)) s, $(corvane_minutes "$(corvane_children_cpu)") CPU-min"
summary+=" ($(corvane_cache_summary "$build_dir"))"

if $sanitize; then
  # Compiled while the tests below run (they spend much of their time waiting on timers, sockets and child
  # processes), at a lower priority so that the tests keep their pace.
  (
    me=$BASHPID
    renice -n 10 -p "$me" >/dev/null
    began=$(date +%s)
    corvane_build "$sanitize_dir" -DCORVANE_SANITIZE=ON -DCORVANE_BUILD_BENCH=OFF \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" \
      -- tests_model tests_store tests_services
    echo "sanitizer build: $(($(date +%s) - began)) s, $(corvane_minutes "$(corvane_children_cpu "$me")") CPU-min" \
      "($(corvane_cache_summary "$sanitize_dir"))" > "$sanitize_dir/summary.txt"
  ) > "$build_dir/sanitizer-build.log" 2>&1 &
  sanitize_build=$!
fi

# The format test is left to the end (below).
(cd "$build_dir" && QT_QPA_PLATFORM=offscreen ctest -j"$jobs" -E '^format\.' --output-on-failure --timeout 300) ||
  status=1
tested=$(date +%s)
summary+=", tests: $((tested - built)) s"

if $sanitize; then
  if wait "$sanitize_build"; then
    (cd "$sanitize_dir" && QT_QPA_PLATFORM=offscreen \
      ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
      LSAN_OPTIONS="suppressions=$CORVANE_ROOT/tests/support/lsan.supp:print_suppressions=0" \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest -j"$jobs" -R '^(model|store|services)\.' --output-on-failure --timeout 600) || status=1
    summary+="; $(cat "$sanitize_dir/summary.txt"), sanitizer tests: $(($(date +%s) - tested)) s"
  else
    cat "$build_dir/sanitizer-build.log"
    echo "The sanitizer build failed."
    status=1
    summary+="; sanitizer build failed"
  fi
fi

# The formatting of the lines this checkout changed: last, so that a list of files to fix ends the output.
format_status=0
format_report=$(bash "$CORVANE_ROOT/scripts/check-format.sh") || format_status=$?
echo "$format_report"
case $format_status in
  0) summary+=", format: ok" ;;
  77) summary+=", format: not checked" ;;
  *) summary+=", format: NOT OK (scripts/check-format.sh --fix)"; status=1 ;;
esac

echo "$summary"
exit $status
