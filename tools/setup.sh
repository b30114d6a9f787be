#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need.
# Idempotent: prints nothing and installs nothing when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libx11-dev libcairo2-dev libpango1.0-dev
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev
  libjpeg62-turbo-dev libturbojpeg0-dev
  fonts-noto-cjk fonts-noto-color-emoji
  xvfb xauth xdotool openbox
)

exec bash "$(dirname "$0")/install-packages.sh" "${PACKAGES[@]}"
