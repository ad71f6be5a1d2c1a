#!/usr/bin/env bash
# Installs the Debian packages the build needs, or names them when not root.
# Usage: scripts/deps.sh [plain|asan|tsan|m32|fuzz|all]...
set -euo pipefail

packages=(cmake make g++ googletest libgtest-dev libbenchmark-dev libzint-dev zint
          libstb-dev openjdk-17-jdk-headless)
need_i386=0
for variant in "$@"; do
  case "$variant" in
    m32|all) packages+=(g++-multilib); need_i386=1 ;;
    fuzz|tsan|all) packages+=(clang libclang-rt-14-dev) ;;
  esac
done
[ "$need_i386" = 1 ] && packages+=(libzint-dev:i386)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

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
apt-get update -qq
apt-get install -y -qq "${missing[@]}" >/dev/null
