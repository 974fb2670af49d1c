#!/bin/sh
# Installs the Debian 12 packages the build and the tests need, only when some are missing.
set -eu
PACKAGES="build-essential cmake ninja-build pkg-config git
  libbullet-dev libsdl2-dev libepoxy-dev libgles-dev libegl-dev libgl1-mesa-dri
  nlohmann-json3-dev libcli11-dev libsqlite3-dev libstb-dev libcurl4-openssl-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fiu-utils python3
  libbackward-cpp-dev libdw-dev desktop-file-utils appstream tiled"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
