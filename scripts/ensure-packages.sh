# Sourced by test.sh, run.sh and the packaging scripts: installs the Debian packages named
# that are missing.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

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
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The build dependencies that debian/control of the source folder given declares.
ensure_build_depends() {
    ensure_packages dpkg-dev
    (cd "$1" && dpkg-checkbuilddeps 2>/dev/null) && return 0
    echo "Installing the build dependencies of $1"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends "$1"
}

# Everything the product, its tests, benchmarks and fuzz targets build with, and the sqlite3
# shell that import_bench times skzctl import against.
SKZ_PACKAGES=(
    cmake ninja-build g++ clang libclang-rt-dev
    qt6-base-dev qt6-serialport-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
    libgtest-dev libbenchmark-dev
    fonts-dejavu-core poppler-utils
    libqt6sql6-sqlite libqt6sql6-psql libpq-dev postgresql
    sqlite3
    chromium
)
