#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing.
# Sourced by ./run and ./test. As root it runs apt-get; otherwise it prints
# the exact command and stops.

TAVREL_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libcurl4-openssl-dev curl qtkeychain-qt6-dev
  googletest libgtest-dev libgmock-dev
  fonts-ipafont-gothic
  python3 python3-pyftpdlib python3-openssl openssh-server openssh-client
  chromium chromium-driver
  xvfb xauth
)

tavrel_install_deps() {
  local missing=()
  local pkg
  for pkg in "${TAVREL_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  # The viewer tests drive Chromium from Node; a machine that already has
  # Node.js and npm (from any source) keeps them.
  if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    missing+=(nodejs npm)
  fi
  [ ${#missing[@]} -eq 0 ] && return 0
  local cmd="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo $cmd" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || true
  # shellcheck disable=SC2086
  apt-get install -y --no-install-recommends ${missing[*]} || { echo "apt-get failed" >&2; exit 1; }
}

# Configures (once) and builds the given build folder.
# tavrel_build DIR BUILD_TYPE [extra cmake args...]
tavrel_build() {
  local dir=$1 type=$2
  shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$TAVREL_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" || exit 1
  fi
  cmake --build "$dir" --parallel "$(nproc)" || exit 1
}

# Fuzzing needs clang and its sanitizer runtimes.
tavrel_install_fuzz_deps() {
  TAVREL_PACKAGES=(clang libclang-rt-14-dev)
  tavrel_install_deps
}
