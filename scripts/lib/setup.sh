# shellcheck shell=bash
# Shared by scripts/run, scripts/test and scripts/bench (sourced, not run).
# Installs the missing packages of scripts/packages.txt and configures and builds with CMake + Ninja.

SCRIPTS_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ROOT_DIR="$(dirname "$SCRIPTS_DIR")"

# Packages listed in scripts/packages.txt that are not installed yet.
missing_packages() {
    local pkg
    while read -r pkg; do
        pkg="${pkg%%#*}"
        pkg="${pkg//[[:space:]]/}"
        [[ -z "$pkg" ]] && continue
        if [[ "$(dpkg -s "$pkg" 2>/dev/null)" != *"Status: install ok installed"* ]]; then
            echo "$pkg"
        fi
    done <"$SCRIPTS_DIR/packages.txt"
}

install_packages() {
    local missing=() sudo=()
    mapfile -t missing < <(missing_packages)
    [[ ${#missing[@]} -eq 0 ]] && return 0
    if [[ "$(id -u)" -ne 0 ]]; then
        sudo=(sudo)
    fi
    echo "Instaliram pakete: ${missing[*]}" >&2
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

# build_tree DIR BUILD_TYPE [cmake target...]
build_tree() {
    local dir="$1" type="$2"
    shift 2
    cmake -S "$ROOT_DIR" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type"
    cmake --build "$dir" -j"$(nproc)" "$@"
}
