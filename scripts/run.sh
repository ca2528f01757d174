#!/usr/bin/env bash
# Installs what is missing, builds, and starts Corvane View. Without a display it runs under xvfb-run.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
build_dir=${CORVANE_BUILD_DIR:-$CORVANE_ROOT/build}

corvane_build "$build_dir" -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCH=OFF
app="$build_dir/src/app/corvane-view"

# Register the "corvaneview" URL scheme and the ".cvf" Folio type for this user (best effort).
install_desktop_entry() {
  local apps="$HOME/.local/share/applications" mime="$HOME/.local/share/mime"
  mkdir -p "$apps" "$mime/packages"
  sed "s|^Exec=.*|Exec=$app %U|" "$CORVANE_ROOT/resources/linux/corvane-view.desktop" > "$apps/corvane-view.desktop"
  install -m644 "$CORVANE_ROOT/resources/linux/corvane-view-folio.xml" "$mime/packages/corvane-view-folio.xml"
  update-mime-database "$mime" >/dev/null 2>&1 || true
  update-desktop-database "$apps" >/dev/null 2>&1 || true
  xdg-mime default corvane-view.desktop application/x-corvane-folio x-scheme-handler/corvaneview >/dev/null 2>&1 || true
}
[ -f "$CORVANE_ROOT/resources/linux/corvane-view.desktop" ] && install_desktop_entry

# Accounts, settings sync and error reports talk to the hosted backend; on this machine the local stand-in
# plays it, started here unless another backend is named (CORVANE_BACKEND_URL) or one already listens.
backend_pid=
backend_port=8787
if [ -z "${CORVANE_BACKEND_URL:-}" ] && ! (echo >"/dev/tcp/127.0.0.1/$backend_port") 2>/dev/null; then
  backend_data="${XDG_DATA_HOME:-$HOME/.local/share}/corvane-backend"
  mkdir -p "$backend_data"
  "$build_dir/backend/corvane-backend" --port "$backend_port" --data "$backend_data" \
    --anon-key "${CORVANE_BACKEND_ANON_KEY:-cv_publishable_localbackend_standin_0123456789}" &
  backend_pid=$!
  trap '[ -n "$backend_pid" ] && kill "$backend_pid" 2>/dev/null' EXIT
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Corvane View under xvfb-run (a virtual screen you cannot see)."
  xvfb-run -a -s "-screen 0 1920x1080x24" "$app" "$@"
else
  "$app" "$@"
fi
