#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# only when some are missing. Usage: scripts/deps.sh [build|run|test]
set -euo pipefail

pkgs=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libgl-dev
  libsqlite3-dev
  libhowardhinnant-date-dev tzdata iso-codes
  pxlib-dev libxlsxwriter-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  libswe-dev swetest
  xdg-utils
)
if [ "${1:-}" = test ]; then
  pkgs+=(xvfb xauth desktop-file-utils python3)
fi

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
