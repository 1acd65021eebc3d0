#!/usr/bin/env bash
# Starts the game: in a window when a display is there, otherwise the bot plays 8 levels
# headlessly (progress bar on stderr, JSON summary on stdout).
set -euo pipefail
build_dir=${1:-build}
shift || true
bin="$build_dir/slotsort"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
echo "play: no display found, the bot plays 8 levels headlessly" >&2
exec "$bin" --headless --autoplay 8 "$@"
