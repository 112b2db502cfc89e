# Fuzzing and the soak, sourced by ./ambrel.
#   ./ambrel fuzz [seconds]   every fuzz target for that long (default 60 s each, or
#                             AMBREL_FUZZ_SECONDS)
#   ./ambrel soak [lines] [seed]  the soak alone (default one million lines), headless
#                             under ASan, then the long history there (ten million
#                             lines through a history of a million; AMBREL_SOAK_LONG_LINES,
#                             0 skips it), then on the Windows run time under Wine
#                             (AMBREL_SOAK_WINDOWS_LINES lines, default 20,000)
#   ./ambrel test             runs each fuzz target for AMBREL_FUZZ_TEST_SECONDS (5 s)
# Fuzz targets need clang: they are built in build/fuzz, configured with clang. What a
# run finds new goes to build/fuzz/corpus/<target>/; the seeds in fuzz/corpus/<target>/
# are only read. A failing input is written to build/fuzz/artifacts/.

build_fuzz() {
  mapfile -t flags < <(cmake_flags)
  cmake -S "$ROOT" -B "$BUILD/fuzz" "${flags[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$BUILD/fuzz" -j"$JOBS" --target ambrel_fuzz
}

# run_fuzz_targets SECONDS: each target for SECONDS; a summary line per target.
run_fuzz_targets() {
  local seconds=$1 target name work seeds out execs failed=0
  mkdir -p "$BUILD/fuzz/artifacts"
  for target in "$BUILD"/fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target"); name=${name#fuzz_}
    work=$BUILD/fuzz/corpus/$name; seeds=$ROOT/fuzz/corpus/$name
    mkdir -p "$work"
    out=$BUILD/fuzz/$name.log
    local dirs=("$work"); [ -d "$seeds" ] && dirs+=("$seeds")
    if "$target" -max_total_time="$seconds" -print_final_stats=1 \
         -artifact_prefix="$BUILD/fuzz/artifacts/$name-" "${dirs[@]}" >"$out" 2>&1; then
      execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out")
      printf 'fuzz %-16s %12s executions in %ss, no failure\n' "$name" "${execs:-?}" "$seconds"
    else
      failed=1
      printf 'fuzz %-16s FAILED, see %s\n' "$name" "$out"
      grep -E 'property failed|ERROR|SUMMARY|runtime error' "$out" | head -5 >&2 || true
    fi
  done
  return $failed
}

test_fuzz() {
  build_fuzz
  run_fuzz_targets "${AMBREL_FUZZ_TEST_SECONDS:-5}"
}

# The soak under ASan and UBSan, optimised (a million lines take minutes), in its own
# build tree build/soak.
cmd_soak() {
  ensure_packages "${NATIVE_PKGS[@]}"
  local san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  mapfile -t flags < <(cmake_flags)
  cmake -S "$ROOT" -B "$BUILD/soak" "${flags[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  cmake --build "$BUILD/soak" -j"$JOBS" --target ambrel_soak
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$BUILD/soak/ambrel_soak" "${1:-1000000}" "${2:-1}" "${AMBREL_SOAK_LONG_LINES:-10000000}"
  ensure_packages "${WINDOWS_PKGS[@]}"
  soak_windows "${AMBREL_SOAK_WINDOWS_LINES:-20000}" "${2:-1}"
}

# The same soak on the Windows run time under Wine (64-bit build). Real GDI drawing
# under Wine and Xvfb costs about 15 ms a line, so it runs AMBREL_SOAK_WINDOWS_LINES
# (20,000 by default, some five minutes) rather than a million.
soak_windows() {
  trap windows_cleanup EXIT
  mapfile -t flags < <(cmake_flags)
  cmake -S "$ROOT" -B "$BUILD/win64" "${flags[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/toolchain-x86_64-w64-mingw32.cmake" \
    -DAMBREL_WINEPREFIX="$BUILD/wine" >/dev/null
  cmake --build "$BUILD/win64" -j"$JOBS" --target ambrel_win32_soak
  "$WINE_RUN" --prefix "$BUILD/wine" "$BUILD/win64/ambrel_win32_soak.exe" "$1" "$2"
}

cmd_fuzz() {
  ensure_packages "${NATIVE_PKGS[@]}"
  build_fuzz
  run_fuzz_targets "${1:-${AMBREL_FUZZ_SECONDS:-60}}"
}
