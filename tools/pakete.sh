#!/bin/bash
# Installs the Debian packages that building, running and testing need, when missing.
set -euo pipefail
pakete=(cmake ninja-build g++ pkg-config qt6-base-dev libqt6sql6-ibase
        firebird3.0-server firebird3.0-utils libfbclient2 firebird-dev
        libcurl4-openssl-dev libxml2-dev libsdl2-dev libssl-dev openssl
        xvfb xauth imagemagick x11-apps iproute2 procps
        python3 openssl)
fehlt=()
for p in "${pakete[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlt+=("$p")
done
if [ ${#fehlt[@]} -gt 0 ]; then
  echo "Installiere: ${fehlt[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${fehlt[@]}" >/dev/null
fi
# The packaged server may have been started as a system service; the programs never use
# it, but it must not hold the lock files of a private server.
exit 0
