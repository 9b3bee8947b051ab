#!/usr/bin/env bash
# Installs every Debian package the project needs and configures the build.
# Idempotent: apt-get runs only when a package is missing.
set -euo pipefail
case "${1:-}" in
  "") ;;
  -h | --help)
    echo "Usage: bash scripts/setup.sh"
    echo "Installs the Debian packages the project needs (only those missing) and"
    echo "configures the build folder (BUILD_DIR, default build/) when it has none."
    exit 0 ;;
  *)
    echo "setup.sh: unknown argument $1 (see --help)" >&2
    exit 2 ;;
esac

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev libgl-dev
  xvfb xauth poppler-utils ccache lld
  # Check for Updates: the MySQL client library, the system keyring for the
  # update server's password, and a server, a session bus and a keyring
  # daemon the tests start for themselves.
  libmysqlcppconn-dev qtkeychain-qt6-dev libsecret-1-dev mariadb-server dbus-daemon gnome-keyring
  # Add From DB: the ODBC driver manager and the Access and SQLite drivers,
  # and shapelib for dBase tables.
  unixodbc-dev odbcinst libsqliteodbc odbc-mdbtools mdbtools libshp-dev libsqlite3-dev
  # The Debian package: scripts/package.sh
  file dpkg-dev fakeroot
  # The Python module ruvola: pybind11 and numpy to build it; pandas,
  # matplotlib (the README's plot) and pytest for its tests; scipy for its
  # benchmark
  pybind11-dev python3-dev python3-numpy python3-pandas python3-matplotlib python3-pytest
  python3-scipy
  # Exports as NetCDF and as Excel workbooks, and the readers their tests
  # open them with (Debian's /usr/bin/python3)
  libnetcdf-dev libhdf5-dev libxlsxwriter-dev
  python3-xarray python3-netcdf4 python3-openpyxl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
if [ ! -f "$build/build.ninja" ]; then
  # ccache keeps rebuilds of other checkouts and build folders short.
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
