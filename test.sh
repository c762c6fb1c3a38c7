#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds, and runs every test
# under the offscreen platform.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
zorv_install_packages
zorv_check_format
zorv_build
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j"$(nproc)"
