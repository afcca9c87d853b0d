#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quelbrook.
set -euo pipefail
source "$(dirname "$0")/tools/common.sh"
qb_install_missing
qb_build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting Quelbrook on a virtual X display (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$QB_BUILD/quelbrook"
fi
exec "$QB_BUILD/quelbrook"
