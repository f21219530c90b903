#!/usr/bin/env bash
# The release files as the test command checks them, made from its own builds (build/release and
# build/windows): scripts/release.sh twice gives the same bytes, every member of the .debs' data,
# of the wheel and of the zip carries the commit's time, the zip's sums hold, the .debs install
# with apt, `tavikblur demo` runs from the installed copy and Debian's python3 blurs the demo's
# sample with the installed module into the demo's result, as it does with the wheel's, and the
# packages are removed again.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

packages=(tavikblur python3-tavikblur)
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" &&
    fail "a $package package is installed already; this check installs and removes its own" \
      "(apt-get remove ${packages[*]} first)"
done

tmp=$(mktemp -d)
installed=false
cleanup() {
  if $installed; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq --purge "${packages[@]}" >/dev/null
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

epoch=$(git log -1 --format=%ct)
bash scripts/release.sh --reuse-builds --out "$tmp/first" >/dev/null
sleep 1  # a clock read anywhere would show in the second run's bytes
bash scripts/release.sh --reuse-builds --out "$tmp/second" >/dev/null

cd "$tmp"
deb=$(cd first && ls tavikblur_*_amd64.deb)
zip=$(cd first && ls TavikBlur-*-win64.zip)
version=${deb#tavikblur_}
version=${version%_amd64.deb}
python_deb=python3-$deb
wheel=$(cd first && ls tavikblur-*.whl)
[[ $zip == "TavikBlur-$version-win64.zip" ]] || fail "the zip '$zip' does not carry version $version"
[[ -f first/$python_deb ]] || fail "no $python_deb beside $deb"
[[ $wheel == "tavikblur-$version-"*.whl ]] || fail "the wheel '$wheel' does not carry version $version"

for file in "$deb" "$python_deb" "$wheel" "$zip" SHA256SUMS; do
  if ! cmp -s "first/$file" "second/$file"; then
    case $file in
      *.deb) diff <(dpkg-deb -c "first/$file") <(dpkg-deb -c "second/$file") || true ;;
      *.zip | *.whl) diff <(zipinfo -T "first/$file") <(zipinfo -T "second/$file") || true ;;
    esac
    fail "$file differs between two runs of scripts/release.sh"
  fi
done

# Every time in the package's data is the commit's, to the second.
commit_time=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
for package in "$deb" "$python_deb"; do
  other_times=$(dpkg-deb --fsys-tarfile "first/$package" | TZ=UTC tar -tv --full-time |
    awk -v t="$commit_time" '$4 " " $5 != t')
  [[ -z $other_times ]] || fail "members of $package not at the commit's time $commit_time: $other_times"
done
# Python's zipfile, which writes the wheel, rounds an odd second down.
wheel_time=$(date -u -d "@$((epoch - epoch % 2))" '+%Y%m%d.%H%M%S')
other_times=$(zipinfo -T "first/$wheel" | awk -v t="$wheel_time" '$1 ~ /^-/ && $7 != t')
[[ -z $other_times ]] || fail "members of $wheel not at the commit's time $wheel_time: $other_times"
# Zip times have two-second steps; zip rounds an odd second up.
zip_time=$(date -u -d "@$((epoch + epoch % 2))" '+%Y%m%d.%H%M%S')
other_times=$(zipinfo -T "first/$zip" | awk -v t="$zip_time" '$1 ~ /^-/ && $7 != t')
[[ -z $other_times ]] || fail "members of $zip not at the commit's time $zip_time: $other_times"
[[ $(zipinfo -1 "first/$zip") == "$(zipinfo -1 "first/$zip" | LC_ALL=C sort)" ]] ||
  fail "the members of $zip are not sorted"

mkdir unpacked
(cd unpacked && unzip -q "../first/$zip" && cd "${zip%.zip}" && sha256sum --quiet -c SHA256SUMS.txt) ||
  fail "the sums in $zip do not hold"
(cd first && sha256sum --quiet -c SHA256SUMS) || fail "dist SHA256SUMS does not hold"

echo "== release: installing $deb and $python_deb with apt"
installed=true
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$tmp/first/$deb" "$tmp/first/$python_deb" \
  >apt.log 2>&1 || { cat apt.log; fail "apt-get install ./$deb ./$python_deb failed"; }
[[ $(command -v tavikblur) == /usr/bin/tavikblur ]] || fail "tavikblur is not /usr/bin/tavikblur"
[[ $(env -i PATH=/usr/bin:/bin tavikblur --version) == "tavikblur $version" ]] ||
  fail "the installed tavikblur --version is not 'tavikblur $version'"
mkdir home
(cd home && env -i PATH=/usr/bin:/bin HOME="$tmp/home" tavikblur demo demo >demo.log 2>&1) ||
  { cat home/demo.log; fail "tavikblur demo failed from the installed copy"; }
[[ $(find home/demo -type f | wc -l) -ge 2 ]] || fail "tavikblur demo wrote no files: $(cat home/demo.log)"
[[ -x /usr/bin/tavikblur-slurm-render ]] || fail "tavikblur-slurm-render is not installed"

# The frei0r plug-in where Debian's frei0r hosts look: ffmpeg finds it with no FREI0R_PATH, and its
# frame has the pixels the installed renderer gives at the same settings (amount 12, repeat 3).
[[ -f /usr/lib/frei0r-1/tavikblur.so ]] || fail "/usr/lib/frei0r-1/tavikblur.so is not installed"
(cd home && env -i PATH=/usr/bin:/bin HOME="$tmp/home" bash -c '
  ffmpeg -nostdin -v error -f lavfi -i testsrc2=s=64x48,format=rgba -frames:v 1 in.png &&
  ffmpeg -nostdin -v error -i in.png -vf "frei0r=tavikblur:0.011011011011011011|0.2222222222222222" \
    -pix_fmt rgba frei0r.png &&
  tavikblur render in.png renderer.png --amount 12 --repeat 3 -q &&
  for png in frei0r renderer; do ffmpeg -nostdin -v error -i $png.png -pix_fmt rgba -f framemd5 \
    $png.md5; done' >frei0r.log 2>&1) ||
  { cat home/frei0r.log; fail "ffmpeg -vf frei0r=tavikblur failed from the installed copy"; }
cmp -s <(grep -v '^#' home/frei0r.md5) <(grep -v '^#' home/renderer.md5) ||
  fail "ffmpeg -vf frei0r=tavikblur gives other pixels than tavikblur render"

# Debian's python3 blurs the demo's sample into the demo's result with the module it finds: the
# installed package's with a bare environment, the wheel's unpacked on PYTHONPATH.
blur_demo() {  # blur_demo WHERE_FROM [VARIABLE=VALUE ...]
  local where_from=$1
  shift
  env -i PATH=/usr/bin:/bin "$@" /usr/bin/python3 - "$tmp/home/demo" "$where_from" <<'EOF'
import sys

import numpy as np
import OpenImageIO as oiio
import tavikblur

folder, where_from = sys.argv[1], sys.argv[2]
if not tavikblur.__file__.startswith(where_from + "/tavikblur/"):
    sys.exit(f"tavikblur was imported from {tavikblur.__file__}, not from {where_from}")
sample, result = (oiio.ImageBuf(f"{folder}/{name}") for name in ("demo-input.png", "demo-output.png"))
pixels = sample.get_pixels(sample.spec().format)
if not np.array_equal(tavikblur.blur(pixels), result.get_pixels(result.spec().format)):
    sys.exit("tavikblur.blur() of the demo's sample is not the demo's result")
EOF
}
blur_demo /usr/lib/python3/dist-packages || fail "the installed python3-tavikblur failed the demo"
mkdir wheel
(cd wheel && unzip -q "../first/$wheel")
blur_demo "$tmp/wheel" PYTHONPATH="$tmp/wheel" PYTHONDONTWRITEBYTECODE=1 ||
  fail "the wheel's module failed the demo"

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq --purge "${packages[@]}" >/dev/null
installed=false
[[ ! -e /usr/bin/tavikblur ]] || fail "/usr/bin/tavikblur is still there after apt-get remove"
[[ ! -e /usr/lib/frei0r-1/tavikblur.so ]] || fail "tavikblur.so is still there after apt-get remove"
[[ ! -e /usr/lib/python3/dist-packages/tavikblur ]] ||
  fail "/usr/lib/python3/dist-packages/tavikblur is still there after apt-get remove"
echo "== release: $deb, $python_deb, $wheel and $zip reproducible; the packages install, render" \
  "the demo from the renderer and from python3, ffmpeg loads the frei0r filter, and they go"
