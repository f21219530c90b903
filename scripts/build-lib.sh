# Shared by the scripts: configure and build one preset, printing the log only when it fails.
build_preset() {
  echo "== $1: build"
  configure_and_build "$1"
}

# The same without the heading, for scripts that print their own (scripts/test.sh's stages).
configure_and_build() {
  local preset=$1 log
  log="build/${preset}.log"
  mkdir -p build
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$(nproc)"; } >"$log" 2>&1; then
    cat "$log"
    echo "build of preset ${preset} failed" >&2
    return 1
  fi
}
