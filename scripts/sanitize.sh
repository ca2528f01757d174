#!/usr/bin/env bash
# Builds the model, store and services tests with AddressSanitizer and UndefinedBehaviorSanitizer in a build
# folder of their own (the test build folder's name + "-sanitize") and runs them there; any report fails its
# test. Kept out of scripts/test.sh and CI: built cold, it compiles most of the tree a second time, slower.
# Exits non-zero on any failure; the closing line gives the build's time, CPU time and cache hits.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
dir=${CORVANE_BUILD_DIR:-$CORVANE_ROOT/build}-sanitize

start=$(date +%s)
corvane_build "$dir" -DCORVANE_SANITIZE=ON -DCORVANE_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" \
  -- tests_model tests_store tests_services
built=$(date +%s)
summary="sanitizer build: $((built - start)) s, $(corvane_minutes "$(corvane_children_cpu)") CPU-min"
summary+=" ($(corvane_cache_summary "$dir"))"

status=0
warnings=$(corvane_build_warnings "$dir")
if [ -n "$warnings" ]; then
  printf 'The sanitizer build warned (%s):\n%s\n' "$dir/build.log" "$warnings"
  status=1
fi
(cd "$dir" && QT_QPA_PLATFORM=offscreen \
  ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
  LSAN_OPTIONS="suppressions=$CORVANE_ROOT/tests/support/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest -j"$(nproc)" -R '^(model|store|services)\.' --output-on-failure --timeout 600) || status=1
echo "$summary, sanitizer tests: $(($(date +%s) - built)) s"
exit $status
