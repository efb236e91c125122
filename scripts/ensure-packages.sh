# Sourced by test.sh and run.sh: installs the Debian packages named that are missing.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Everything the product, its tests, benchmarks and fuzz targets build with.
SKZ_PACKAGES=(
    cmake ninja-build g++ clang libclang-rt-dev
    qt6-base-dev qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev
    libgtest-dev libbenchmark-dev
)
