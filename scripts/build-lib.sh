# Shared by the scripts: configure and build one preset, printing the log only when it fails.
build_preset() {
  local preset=$1 log
  log="build/${preset}.log"
  mkdir -p build
  echo "== ${preset}: build"
  if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j "$(nproc)"; } >"$log" 2>&1; then
    cat "$log"
    echo "build of preset ${preset} failed" >&2
    return 1
  fi
}
