# Shared by run.sh and test.sh: install what is missing, then build.
# Sourced, not run.

QB_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QB_BUILD="$QB_ROOT/build"
QB_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-private-dev qt6-webengine-dev qt6-qpa-plugins
             libxcb1-dev libsqlite3-dev xvfb xauth libgl1-mesa-dri)

qb_install_missing() {
  local missing=() pkg
  for pkg in "${QB_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" \
      || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    "${missing[@]}" </dev/null
}

qb_build() {
  if [ ! -f "$QB_BUILD/build.ninja" ]; then
    cmake -S "$QB_ROOT" -B "$QB_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$QB_BUILD" --parallel "$(nproc)"
}
