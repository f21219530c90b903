#!/usr/bin/env bash
# Runs a Windows program of the cross build under wine: the build's CMAKE_CROSSCOMPILING_EMULATOR.
#   wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
# The wine prefix is made on first use, once, under a lock (tests run in parallel), quietly and
# without a display, network or standard input, so it works on a fresh CI machine and as root.
set -euo pipefail
prefix=$1
shift

wine=""
for candidate in wine64 /usr/lib/wine/wine64 wine; do
  if command -v "$candidate" >/dev/null 2>&1; then
    wine=$(command -v "$candidate")
    break
  fi
done
if [ -z "$wine" ]; then
  echo "wine-run.sh: no wine64 found (Debian package wine64)" >&2
  exit 127
fi
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver || true)

unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono, Gecko or desktop menu entries: the prefix only has to run console programs.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="

mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -e "$prefix/.tavik-ready" ]; then
    rm -rf "$prefix"
    if ! "$wine" wineboot --init </dev/null >"$prefix.log" 2>&1; then
      cat "$prefix.log" >&2
      echo "wine-run.sh: wineboot failed for $prefix" >&2
      exit 1
    fi
    # Let the wine server write the new registry to disk before anyone else uses the prefix.
    [ -z "$wineserver" ] || "$wineserver" -w
    touch "$prefix/.tavik-ready"
  fi
) 9>"$prefix.lock"

exec "$wine" "$@" </dev/null
