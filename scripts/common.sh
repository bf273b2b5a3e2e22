# Sourced by the other scripts: goes to the project's root and knows what has to be installed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# How many processes to run side by side.
jobs=${JOBS:-$(nproc)}

# Debian 12 packages, by what they are needed for.
declare -A packages=(
  [build]="g++ cmake ninja-build ccache zlib1g-dev libssl-dev libgtest-dev libgmock-dev libxml2-dev"
  [test]="dicom3tools openssl libxml2-utils pkg-config"
  [check]="git clang-format-14 clang-16 clang-tidy-16 libclang-rt-16-dev
           libpixelmed-java default-jre-headless tshark"
)

# install_packages PURPOSE...: installs those of the purposes' packages that are missing.
install_packages() {
  local purpose package missing=() as_root=()
  for purpose in "$@"; do
    for package in ${packages[$purpose]}; do
      if [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) != installed ]]; then
        missing+=("$package")
      fi
    done
  done
  ((${#missing[@]})) || return 0

  if ! command -v apt-get >/dev/null; then
    echo "This script installs with apt-get. Install the equivalents of: ${missing[*]}" >&2
    echo "and then use the CMake presets directly." >&2
    exit 1
  fi
  ((EUID == 0)) || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  cmake --preset "$preset" --log-level=WARNING >/dev/null
  cmake --build --preset "$preset" --parallel "$jobs" ${1:+--target "$@"}
}
