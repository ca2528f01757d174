#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test in parallel. Exits non-zero on any failure.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${CORVANE_BUILD_DIR:-$CORVANE_ROOT/build}

start=$(date +%s)
corvane_build "$build_dir"
built=$(date +%s)

cd "$build_dir"
status=0
QT_QPA_PLATFORM=offscreen ctest -j"$(nproc)" --output-on-failure --timeout 300 || status=$?
done_at=$(date +%s)

echo "build: $((built - start)) s, tests: $((done_at - built)) s"
exit $status
