#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Velmoria need,
# and only those that are missing. Uses sudo only when not already root.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev qt6-translations-l10n
    # Qt Multimedia plays the cry: its GStreamer backend reads Ogg Vorbis with the base
    # plugins and plays through PulseAudio with the good ones; the tests start a
    # PulseAudio server with a null sink of their own, and make a cry with GStreamer's
    # encoder (gst-launch-1.0).
    qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good pulseaudio
    gstreamer1.0-tools
    libcurl4-openssl-dev zlib1g-dev libsimdjson-dev nlohmann-json3-dev
    libcpp-httplib-dev libssl-dev
    # A TLS front speaking HTTP/2 and HTTP/1.1 before the local stand-in, for the tests
    # and benchmarks of the real network's shape.
    nghttp2-proxy
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-noto-color-emoji
    ninja-build mold clang-format
    desktop-file-utils appstream
)
if [ "$#" -gt 0 ]; then
    packages+=("$@")
fi

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing+=("$p")
done
[ "${#missing[@]}" -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
