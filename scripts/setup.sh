#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (only the packages that are missing)
# and configures and builds the project in ./build. Sourced by run.sh and test.sh.
set -euo pipefail

ZORV_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev
  libsqlite3-dev
  fonts-dejavu-core
  clang-format ccache
  poppler-utils
  xvfb xdotool
  desktop-file-utils appstream lintian xdg-utils shared-mime-info
)

zorv_install_packages() {
  local missing=()
  for p in "${ZORV_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

zorv_build() {
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  local launcher=()
  # ccache only speeds up rebuilds; the build is the same without it. Files
  # built with precompiled headers are cached only with this sloppiness.
  if command -v ccache >/dev/null; then
    launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_SLOPPINESS=pch_defines,time_macros;ccache")
  fi
  cmake -S "$root" -B "$root/build" -G Ninja -DZORV_WERROR=ON "${launcher[@]}" "$@"
  cmake --build "$root/build" -j"$(nproc)"
}

# Fails when a source file differs from .clang-format's style.
zorv_check_format() {
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  (cd "$root" && git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run -Werror)
}
