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

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting Corvane View under xvfb-run (a virtual screen you cannot see)."
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$app" "$@"
fi
exec "$app" "$@"
