#!/usr/bin/env bash
# The release files, into dist/:
#   tavikblur_<version>_amd64.deb          the renderer and all that `cmake --install` installs
#                                          but the Python module (CPack)
#   python3-tavikblur_<version>_amd64.deb  the Python module for Debian's python3 (CPack)
#   tavikblur-<version>-cp3XX-cp3XX-linux_x86_64.whl
#                                          the Python module as a wheel (python3 -m build)
#   TavikBlur-<version>-win64.zip          the Windows module, its README, the licence, SHA-256 sums
#   SHA256SUMS                             of the four
# <version> is the effect's own (resources/EffectIdentity.h). The same commit gives the same
# bytes on every run: every timestamp is the commit's (SOURCE_DATE_EPOCH, also in the module's
# header), archive members are sorted, and nothing of the user or the machine goes in.
#
#   scripts/release.sh [--reuse-builds] [--out DIR]
#   --reuse-builds  package the test command's builds (build/release, build/windows), brought up
#                   to date, instead of building afresh in build/package-linux and
#                   build/package-windows
#   --out DIR       write into DIR instead of dist/
set -euo pipefail
cd "$(dirname "$0")/.."

reuse=false
out=dist
while [[ $# -gt 0 ]]; do
  case $1 in
    --reuse-builds) reuse=true ;;
    --out) out=${2:?--out needs a folder} && shift ;;
    *) echo "release.sh: unknown option '$1' (allowed: --reuse-builds, --out DIR)" >&2 && exit 2 ;;
  esac
  shift
done

scripts/install-deps.sh
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export TZ=UTC LC_ALL=C
umask 022

quietly() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log"; echo "release.sh: failed: $*" >&2; return 1; }
}

jobs=$(nproc)
mkdir -p build
if $reuse; then
  linux=build/release
  windows=build/windows
  for preset in release windows; do
    [[ -f build/$preset/CMakeCache.txt ]] ||
      { echo "release.sh: build/$preset is not configured; run without --reuse-builds" >&2; exit 2; }
  done
  echo "== release: bringing build/release and build/windows up to date"
  # The linker writes the time into the module's header: link again under SOURCE_DATE_EPOCH.
  rm -f "$windows/TavikBlur.aex"
else
  linux=build/package-linux
  windows=build/package-windows
  echo "== release: building $linux and $windows from scratch"
  rm -rf "$linux" "$windows"
  quietly build/package-linux.log cmake --preset release -B "$linux" -DTAVIK_BUILD_TESTS=OFF
  quietly build/package-windows.log cmake --preset windows -B "$windows" -DTAVIK_BUILD_TESTS=OFF
fi
quietly build/package-linux-build.log cmake --build "$linux" -j "$jobs"
quietly build/package-windows-build.log cmake --build "$windows" -j "$jobs" --target TavikBlur

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$linux/CMakeCache.txt")
deb=tavikblur_${version}_$(dpkg --print-architecture).deb
python_deb=python3-$deb
zip=TavikBlur-${version}-win64.zip
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out/$deb" "$out/$python_deb" "$out"/tavikblur-*.whl "$out/$zip" "$out/SHA256SUMS"

echo "== release: $deb, $python_deb"
rm -rf "$linux/packages"
quietly build/package-deb.log cpack --config "$linux/CPackConfig.cmake" -G DEB -B "$PWD/$linux/packages"
cp "$linux/packages/$deb" "$linux/packages/$python_deb" "$out/"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# The wheel packs the build's python/ folder (the package with its extension, and the wheel's
# metadata), copied so that setuptools' own build folders stay out of the build.
echo "== release: the wheel"
mkdir "$stage/python" "$stage/python/tavikblur" "$stage/wheel"
install -m 644 "$linux/python/pyproject.toml" "$linux/python/setup.py" "$linux/python/LICENSE" \
  "$stage/python/"
install -m 644 "$linux/python/tavikblur/__init__.py" "$linux/python/tavikblur/__init__.pyi" \
  "$linux/python/tavikblur/py.typed" "$stage/python/tavikblur/"
extension=$(cd "$linux/python/tavikblur" && ls _tavikblur.*.so)
strip --strip-unneeded -o "$stage/python/tavikblur/$extension" "$linux/python/tavikblur/$extension"
chmod 755 "$stage/python/tavikblur/$extension"
quietly build/package-wheel.log /usr/bin/python3 -m build --no-isolation --wheel \
  --outdir "$stage/wheel" "$stage/python"
wheel=$(cd "$stage/wheel" && ls tavikblur-*.whl)
cp "$stage/wheel/$wheel" "$out/"

echo "== release: $zip"
folder=${zip%.zip}
mkdir "$stage/$folder"
cp "$windows/TavikBlur.aex" "$windows/packaging/README.txt" "$stage/$folder/"
sed 's/$/\r/' LICENSE >"$stage/$folder/LICENSE.txt"
(cd "$stage/$folder" && sha256sum LICENSE.txt README.txt TavikBlur.aex >SHA256SUMS.txt)
chmod 644 "$stage/$folder"/*
touch -d "@$SOURCE_DATE_EPOCH" "$stage/$folder"/*
# -X: no owner or extra time fields; -D: no folder entries; members in sorted order.
(cd "$stage" && find "$folder" -type f | sort | zip -X -D -q -9 "$out/$zip" -@)

(cd "$out" && sha256sum "$deb" "$python_deb" "$wheel" "$zip" >SHA256SUMS)
echo "== release: in $out"
(cd "$out" && cat SHA256SUMS)
