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

# The GNOME Files extension ("New viewing from this folder"), where it was built. Files reads extensions only
# from its one system folder, so installing needs an administrator: done here when running as root or when sudo
# needs no password, otherwise the command is shown (Settings → General does it too, asking for the password).
install_filemanager_extension() {
  local module="$build_dir/src/app/libcorvane-view-nautilus.so" dir
  dir=$(sed -n 's|^CORVANE_NAUTILUS_EXTENSION_DIR:INTERNAL=||p' "$build_dir/CMakeCache.txt")
  [ -f "$module" ] && [ -n "$dir" ] || return 0
  local target="$dir/$(basename "$module")"
  cmp -s "$module" "$target" && return 0
  local as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo -n)
  if "${as_root[@]}" install -D -m644 "$module" "$target" 2>/dev/null; then
    echo "Installed the GNOME Files extension in $dir (restart Files to see it: nautilus -q)."
  else
    echo "The GNOME Files extension is not installed; to install it: sudo install -D -m644 '$module' '$target'"
  fi
}
install_filemanager_extension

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
