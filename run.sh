#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zorv Manager.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
zorv_install_packages
zorv_build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found; starting without a visible window (offscreen)."
  export QT_QPA_PLATFORM=offscreen
fi
exec ./build/bin/zorvmanager "$@"
