#!/usr/bin/env bash
# Installs the Debian packages Slot Sort needs to build, test and play.
# Safe to run again: it only installs what is missing, and updates the package
# lists once, only when something has to be installed.
#   --fuzz  also clang and the compiler runtime that holds libFuzzer (libclang_rt.fuzzer),
#           for `make fuzz`; the other builds never need them.
set -euo pipefail

fuzz=0
for arg in "$@"; do
  case "$arg" in
    --fuzz) fuzz=1 ;;
    *) echo "bootstrap: unknown option $arg (known: --fuzz)" >&2; exit 2 ;;
  esac
done

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
  libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  libimgui-dev libglm-dev libsqlite3-dev nlohmann-json3-dev
  libspdlog-dev libfmt-dev libcli11-dev libssl-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
if [ $fuzz -eq 1 ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "bootstrap: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || { echo "bootstrap: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
