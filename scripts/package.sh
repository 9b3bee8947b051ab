#!/usr/bin/env bash
# Makes the Debian package of Quarnet from the build folder (BUILD_DIR,
# default build/): builds everything, then `cpack -G DEB` writes
# build/package/quarnet_VERSION_ARCH.deb with whatever the build installs (the
# app, the runner, the export and import commands, the help, the desktop entry
# and the ".dsi" file type) and the library packages it depends on.
#
#   bash scripts/package.sh           make the package, print its path
#   bash scripts/package.sh --check   and unpack it into a scratch root
#                                     (dpkg -x) to check what it holds
#
# Install it with `apt install ./build/package/quarnet_*.deb`.
set -euo pipefail
usage="Usage: bash scripts/package.sh [--check]
Makes the Debian package build/package/quarnet_VERSION_ARCH.deb from the build
folder (BUILD_DIR, default build/). --check also unpacks it into a scratch
folder and checks that everything the build installs is in it, that its
dependencies and recommendations are declared and that its programs run."
check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  -h | --help)
    echo "$usage"
    exit 0 ;;
  *)
    echo "package.sh: unknown argument $1 (see --help)" >&2
    exit 2 ;;
esac
if [ $# -gt 1 ]; then
  echo "$usage" >&2
  exit 2
fi

top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
bash "$top/scripts/setup.sh"
cmake --build "$build" -j "$(nproc)"

out="$build/package"
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out" > "$out.log" 2>&1) || {
  cat "$out.log" >&2
  exit 1
}
deb="$(ls "$out"/quarnet_*.deb)"
echo "Package: $deb"
[ "$check" -eq 1 ] || exit 0

# What the package must hold: everything the build installs under /usr.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/installed/usr" > /dev/null
dpkg -x "$deb" "$scratch/root"
missing=0
while IFS= read -r file; do
  if [ ! -e "$scratch/root/$file" ]; then
    echo "not in the package: /$file" >&2
    missing=1
  fi
done < <(cd "$scratch/installed" && find . -type f -printf '%P\n' | sort)
for file in usr/bin/quarnet usr/bin/run_telmora usr/bin/quarnet_export \
  usr/share/quarnet/quarnet.html usr/share/applications/quarnet.desktop \
  usr/share/mime/packages/quarnet-dsi.xml usr/share/icons/hicolor/scalable/apps/quarnet.svg \
  usr/share/doc/quarnet/copyright; do
  if [ ! -e "$scratch/root/$file" ]; then
    echo "not in the package: /$file" >&2
    missing=1
  fi
done
[ "$missing" -eq 0 ] || exit 1

# The Python module, when the build has it: in the folder Debian's python3
# reads, and importable from there.
module=0
if compgen -G "$build/python/ruvola*.so" > /dev/null; then
  module=1
  found="$(cd "$scratch/root" && compgen -G "usr/lib/python3/dist-packages/ruvola*.so" || true)"
  if [ -z "$found" ]; then
    echo "not in the package: /usr/lib/python3/dist-packages/ruvola*.so" >&2
    exit 1
  fi
fi

depends="$(dpkg-deb -f "$deb" Depends)"
# The export formats link libnetcdf and libxlsxwriter (quarnet_export and the app).
needs=(libc6 libstdc++6 libqt6core6 libqt6widgets6 qt6-qpa-plugins libnetcdf19 libxlsxwriter4)
[ "$module" -eq 0 ] || needs+=(python3 python3-numpy)
for needed in "${needs[@]}"; do
  case ", $depends," in
    *", $needed "* | *", $needed,"*) ;;
    *)
      echo "the package does not depend on $needed: $depends" >&2
      exit 1 ;;
  esac
done

# What Add From DB and the update server's kept password need at run time:
# the Access and SQLite ODBC drivers and a Secret Service keyring.
recommends="$(dpkg-deb -f "$deb" Recommends)"
for needed in odbc-mdbtools libsqliteodbc gnome-keyring; do
  case ", $recommends," in
    *", $needed "* | *", $needed,"* | *", $needed |"*) ;;
    *)
      echo "the package does not recommend $needed: $recommends" >&2
      exit 1 ;;
  esac
done

# The unpacked programs run (their libraries are this machine's).
for program in "$scratch"/root/usr/bin/*; do
  "$program" --help > /dev/null || {
    echo "$program --help failed" >&2
    exit 1
  }
done
(cd "$scratch" && cp "$top/examples/daily_wells.dsi" "$top/examples/daily_wells.dsu" . &&
  "$scratch/root/usr/bin/run_telmora" daily_wells.dsi > /dev/null &&
  "$scratch/root/usr/bin/quarnet_export" --item "Net Impact on Stream" daily_wells.dsi > /dev/null &&
  "$scratch/root/usr/bin/quarnet_export" --format netcdf -o results.nc daily_wells.dsi &&
  "$scratch/root/usr/bin/quarnet_export" --format xlsx -o table.xlsx daily_wells.dsi) || {
  echo "the packaged runner and export do not run on an example" >&2
  exit 1
}
if [ "$module" -eq 1 ]; then
  (cd "$scratch" && PYTHONPATH="$scratch/root/usr/lib/python3/dist-packages" /usr/bin/python3 -c "
import ruvola
assert ruvola.__file__.startswith('$scratch/root/'), ruvola.__file__
results = ruvola.run(ruvola.read_project('daily_wells.dsi'))
assert results.depletion('Net Impact on Stream').size == results.dates.size
" > /dev/null) || {
    echo "the packaged Python module does not import or run on an example" >&2
    exit 1
  }
fi
echo "Package checked: $(cd "$scratch/root" && find . -type f | wc -l) files, depends on: $depends;" \
  "recommends: $recommends"
