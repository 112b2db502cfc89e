# Windows stages of ./ambrel (sourced by it): cross builds for 32- and 64-bit Windows,
# their tests under Wine, and the Windows demo. Uses ROOT, BUILD, JOBS, log, cmake_flags.

WINE_RUN=$ROOT/tools/wine-run.sh

build_windows() {  # build_windows win32|win64 [cmake --build args...]
  local arch=$1 triple
  shift
  case $arch in
    win32) triple=i686-w64-mingw32 ;;
    win64) triple=x86_64-w64-mingw32 ;;
  esac
  mapfile -t flags < <(cmake_flags)
  cmake -S "$ROOT" -B "$BUILD/$arch" "${flags[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-$triple.cmake" \
    -DAMBREL_WINEPREFIX="$BUILD/wine" >/dev/null
  cmake --build "$BUILD/$arch" -j"$JOBS" "$@"
}

# Stops the prefix's wineserver and private display when the caller's shell exits.
windows_cleanup() { "$WINE_RUN" --prefix "$BUILD/wine" --stop; }

test_windows() {
  trap windows_cleanup EXIT
  local arch status=0
  for arch in win32 win64; do
    log "Windows build: $arch"
    build_windows "$arch"
    ctest --test-dir "$BUILD/$arch" --output-on-failure -j"$JOBS" || status=1
  done
  return $status
}

# ./ambrel demo [FILE]: the control on a form under Wine, fed from FILE, standard input
# or a built-in sample. With no display it runs on a private one and saves a PNG.
demo_windows() {
  trap 'demo_unregister; windows_cleanup' EXIT
  build_windows win64 --target ambrel_demo
  local demo=$BUILD/win64/ambrel_demo.exe args=()
  case ${1:-} in
    -h|--help) "$WINE_RUN" --prefix "$BUILD/wine" "$demo" --help; return ;;
  esac
  if [ $# -ge 1 ]; then args+=("Z:$(realpath "$1" | tr / '\\')"); fi
  if [ -z "${DISPLAY:-}" ]; then
    local png=$BUILD/demo/ambrel-demo.png
    mkdir -p "$BUILD/demo"
    rm -f "$png"
    args+=(--screenshot "Z:$(printf '%s' "$png" | tr / '\\')")
    "$WINE_RUN" --prefix "$BUILD/wine" "$demo" "${args[@]}"
    [ -s "$png" ] || { echo "the demo saved no screenshot" >&2; return 1; }
    echo "screenshot: $png"
  else
    "$WINE_RUN" --prefix "$BUILD/wine" "$demo" "${args[@]}"
  fi
}

# The demo unregisters its module when it closes; one stopped from outside (Ctrl+C, a
# kill) never gets there, and the tests that need nothing registered would fail on the
# prefix it left. So the module is unregistered once more, quietly, when ./ambrel demo
# ends for any reason.
demo_unregister() {
  local ocx
  ocx="Z:$(printf '%s' "$BUILD/win64/package/Ambrel.ocx" | tr / '\\')"
  AMBREL_WINE_LOADER=/usr/lib/wine/wine64 "$WINE_RUN" --prefix "$BUILD/wine" \
    'C:\windows\system32\regsvr32.exe' /s /u "$ocx" >/dev/null 2>&1 || true
}
