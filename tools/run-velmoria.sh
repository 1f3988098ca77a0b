#!/usr/bin/env bash
# Starts the built program; without a display (a server, a container) it runs on a
# virtual X display instead, so the command still works end to end.
set -euo pipefail
program=$(realpath "$1")
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$program"
fi
echo "No display found: starting Velmoria on a virtual X display (xvfb-run)." >&2
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program"
