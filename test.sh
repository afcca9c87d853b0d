#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless.
set -euo pipefail
source "$(dirname "$0")/tools/common.sh"
qb_install_missing
qb_build
cd "$QB_BUILD"
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure --parallel 4 "$@"
