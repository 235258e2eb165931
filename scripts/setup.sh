# Shared by scripts/run and scripts/test: installs the Debian packages the
# build needs (only those missing) and builds into build/.
# shellcheck shell=bash

TENLINES_PACKAGES=(
  build-essential cmake pkg-config
  libcairo2-dev libpango1.0-dev libsdl2-dev libcurl4-openssl-dev
  libpng-dev libjpeg62-turbo-dev
  nlohmann-json3-dev libsimdjson-dev libpugixml-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  libsqlite3-dev libsodium-dev libboost-dev libpq-dev
  # The fonts text falls back to for what the shipped faces lack: symbols,
  # Chinese and Japanese, colour emoji, and more symbols as a last resort.
  fonts-dejavu-core fonts-droid-fallback fonts-noto-color-emoji fonts-symbola
)
# Only the tests need these: a virtual display, a mouse driver for it and a
# window grabber, for the test that draws in the real window; the PostgreSQL
# server, for the throwaway cluster the sketch server's tests run against
# again (scripts/postgres-cluster).
TENLINES_TEST_PACKAGES=(xvfb xdotool imagemagick postgresql)
# Only the fuzz build needs these: clang, and its runtimes for libFuzzer and
# the sanitizers.
TENLINES_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# Installs TENLINES_PACKAGES and the packages given as arguments.
tenlines_install_packages() {
  local missing=()
  local package
  for package in "${TENLINES_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

tenlines_jobs() {
  nproc 2>/dev/null || echo 2
}

# tenlines_build DIR [cmake options...] -- [targets...]
tenlines_build() {
  local dir=$1
  shift
  local options=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
  if [ $# -gt 0 ]; then
    local target
    for target in "$@"; do cmake --build "$dir" -j"$(tenlines_jobs)" --target "$target"; done
  else
    cmake --build "$dir" -j"$(tenlines_jobs)"
  fi
}
