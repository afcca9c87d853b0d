#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless,
# each test on a virtual X display of its own.
set -euo pipefail
source "$(dirname "$0")/tools/common.sh"
qb_install_missing
qb_build
cd "$QB_BUILD"
exec ctest --output-on-failure --parallel 4 "$@"
