#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and any package
# named on the command line, only those missing.
set -euo pipefail
PACKAGES=(
  g++ cmake ninja-build pkg-config ca-certificates
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  libfreetype-dev libstb-dev libmp3lame-dev
  clang libclang-rt-dev
  "$@"
)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
