#!/usr/bin/env bash
# Starts the game: in a window when a display is there, otherwise a headless autoplay demo.
set -euo pipefail
build_dir=${1:-build}
shift || true
bin="$build_dir/slotsort"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
echo "play: no display found, running the headless demo"
exec "$bin" --headless "$@"
