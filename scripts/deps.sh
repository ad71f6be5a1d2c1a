#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the Debian packages the build needs, or names them when not root.
# Usage: scripts/deps.sh [plain|asan|tsan|m32|unsigned-char|portable|aarch64|armhf|fuzz|all]...
set -euo pipefail

packages=(cmake make g++ pkg-config googletest libgtest-dev libbenchmark-dev libzint-dev zint
          libstb-dev libcli11-dev nlohmann-json3-dev openjdk-17-jdk-headless
          libjpeg62-turbo-dev libpng-dev libwebp-dev libheif-dev
          pybind11-dev python3-pybind11 python3-dev python3-numpy python3-pil python3-pytest
          python3-setuptools python3-pip python3-venv)
need_i386=0
need_arm64=0
for variant in "$@"; do
  case "$variant" in
    # the 32-bit scanner reads JPEG and PNG through their libraries, the
    # rest through stb
    m32|all) packages+=(g++-multilib libpng16-16:i386 libjpeg62-turbo-dev:i386 libpng-dev:i386)
             need_i386=1 ;;
    fuzz|tsan|all) packages+=(clang libclang-rt-14-dev) ;;
  esac
  case "$variant" in
    # Debian's cross compiler and user-mode emulation; the arm64 libzint is
    # unpacked into the tree as the i386 one is
    aarch64|all) packages+=(g++-aarch64-linux-gnu qemu-user)
                 need_arm64=1 ;;
  esac
  case "$variant" in
    armhf|all) packages+=(g++-arm-linux-gnueabihf) ;;
  esac
done

# zint's Debian packages are not multi-arch: the 32-bit library is unpacked
# into the tree instead of installed over the 64-bit one.
zint_i386_dir="$(cd "$(dirname "$0")/.." && pwd)/.deps/i386"
fetch_zint_i386() {
  [ "$need_i386" = 1 ] || return 0
  [ -e "$zint_i386_dir/usr/lib/libzint.so" ] && return 0
  tmp="$(mktemp -d)"; chmod a+rwx "$tmp"
  (cd "$tmp" && apt-get download -qq libzint2.11:i386 libzint-dev:i386 >/dev/null)
  mkdir -p "$zint_i386_dir"
  for deb in "$tmp"/*.deb; do dpkg -x "$deb" "$zint_i386_dir"; done
  rm -rf "$tmp"
}

# The arm64 libzint and what it loads (libpng, zlib), for the cross-built
# tests that run under qemu; and glibc's arm64 iconv modules, which the
# cross sysroot lacks (unpacked apart, so that its libc stays out of the
# library path).
zint_arm64_dir="$(cd "$(dirname "$0")/.." && pwd)/.deps/arm64"
fetch_zint_arm64() {
  [ "$need_arm64" = 1 ] || return 0
  [ -e "$zint_arm64_dir/usr/lib/libzint.so" ] && [ -d "$zint_arm64_dir-libc/usr/lib/aarch64-linux-gnu/gconv" ] && return 0
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    [ "$(id -u)" -eq 0 ] || { echo "needs: sudo dpkg --add-architecture arm64 && sudo apt-get update" >&2; exit 1; }
    dpkg --add-architecture arm64
    apt-get -o DPkg::Lock::Timeout=600 update -qq
  fi
  tmp="$(mktemp -d)"; chmod a+rwx "$tmp"
  (cd "$tmp" && apt-get download -qq libzint2.11:arm64 libzint-dev:arm64 libpng16-16:arm64 zlib1g:arm64 \
                                     libc6:arm64 >/dev/null)
  mkdir -p "$zint_arm64_dir" "$zint_arm64_dir-libc"
  for deb in "$tmp"/*.deb; do
    case "$deb" in
      */libc6_*) dpkg -x "$deb" "$zint_arm64_dir-libc" ;;
      *) dpkg -x "$deb" "$zint_arm64_dir" ;;
    esac
  done
  rm -rf "$tmp"
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  fetch_zint_i386
  fetch_zint_arm64
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  i386=""
  [ "$need_i386" = 1 ] && i386="sudo dpkg --add-architecture i386 && "
  echo "Missing packages. Install them with:"
  echo "  ${i386}sudo apt-get update && sudo apt-get install -y ${missing[*]}"
  exit 1
fi
if [ "$need_i386" = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
# Another apt run may hold the lock for a while: wait for it.
apt-get -o DPkg::Lock::Timeout=600 update -qq
apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}" >/dev/null
fetch_zint_i386
fetch_zint_arm64
