#!/usr/bin/env bash
# Installs what is missing, builds, and starts Corvane View. Without a display it runs under xvfb-run.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${CORVANE_BUILD_DIR:-$CORVANE_ROOT/build}

corvane_build "$build_dir" -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=OFF
app="$build_dir/src/app/corvane-view"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Corvane View under xvfb-run (a virtual screen you cannot see)."
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$app" "$@"
fi
exec "$app" "$@"
