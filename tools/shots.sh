#!/usr/bin/env bash
# Renders the review gallery offscreen to PNG files under build/<preset>/shots.
set -euo pipefail
build_dir="$1"; shift || true
if [ ! -x "$build_dir/tools/gallery/marrowin_gallery" ]; then
  echo "shots: the gallery is not built yet" >&2; exit 1
fi
out="$build_dir/shots"; mkdir -p "$out"
QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software "$build_dir/tools/gallery/marrowin_gallery" "$out" "$@"
# The app itself over fixture data (splash, desktop shell, rail, phone shell).
shell_shots="$build_dir/tests/app/features/shell/marrowin_shell_shots"
if [ -x "$shell_shots" ] && { [ $# -eq 0 ] || [[ "$1" == app* ]]; }; then
  QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software "$shell_shots" "$out"
fi
# The tray menu's entries and icons, drawn by a program of its own.
if [ -x "$build_dir/tools/gallery/marrowin_tray_shots" ] && [ $# -eq 0 ]; then
  QT_QPA_PLATFORM=offscreen "$build_dir/tools/gallery/marrowin_tray_shots" "$out"
fi
echo "shots: written to $out"
