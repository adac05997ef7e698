#!/usr/bin/env bash
# Installs the Debian packages the build needs, and only those that are missing. With --tests or
# --fuzz, also clang and its runtimes (the sanitizers, libFuzzer): the tests check every source
# alone with clang (scripts/check-sources-alone.sh, which reads the build's compile commands with
# jq) and build the sanitizer build with it; local fuzzing (scripts/fuzz.sh) builds with it too.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config lld
    libsdl2-dev libsdl2-image-dev libpixman-1-dev libdeflate-dev libtinyxml-dev libsndfile1-dev
    libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
    libgtest-dev libgmock-dev libbenchmark-dev valgrind
)
case "${1:-}" in
--tests) packages+=(clang libclang-rt-14-dev jq) ;;
--fuzz) packages+=(clang libclang-rt-14-dev) ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
