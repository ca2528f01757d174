#!/usr/bin/env bash
# Installs what is missing, builds, runs every test in parallel and checks the formatting of the lines this
# checkout changed. Exits non-zero on any failure. The closing line gives the build's time, its CPU time
# (user + system: with an empty compiler cache, the cold build's cost), how many compiles the cache answered,
# the tests' time and the format check's result. (The sanitizer build is scripts/sanitize.sh.)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${CORVANE_BUILD_DIR:-$CORVANE_ROOT/build}
if [ $# -gt 0 ]; then
  echo "usage: scripts/test.sh" >&2
  exit 2
fi
status=0

# The benchmarks are built with everything else (never run here), so a change that breaks one fails.
start=$(date +%s)
corvane_build "$build_dir" -DCORVANE_BUILD_BENCH=ON
built=$(date +%s)
summary="build: $((built - start)) s, $(corvane_minutes "$(corvane_children_cpu)") CPU-min"
summary+=" ($(corvane_cache_summary "$build_dir"))"
# The build warns about nothing: a warning the compiler did not stop on (the linker's, CMake's, one replayed by
# the compiler cache from a build without -Werror) fails the run as well.
warnings=$(corvane_build_warnings "$build_dir")
if [ -n "$warnings" ]; then
  printf 'The build warned (%s):\n%s\n' "$build_dir/build.log" "$warnings"
  summary+=", build warnings: $(wc -l <<<"$warnings") (NOT OK)"
  status=1
fi

# The format test is left to the end (below).
(cd "$build_dir" && QT_QPA_PLATFORM=offscreen ctest -j"$(nproc)" -E '^format\.' --output-on-failure --timeout 300) ||
  status=1
summary+=", tests: $(($(date +%s) - built)) s"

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
