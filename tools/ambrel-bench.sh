# ./ambrel bench (sourced by ./ambrel): every benchmark in one go, a table on the
# terminal, CSV files and a PNG chart under build/bench. AMBREL_BENCH_CALLS=N also
# counts the system calls of N lines per log under Wine's relay trace (slow);
# AMBREL_BENCH_ARGS passes options to the Wine bench (--rounds N, --seconds S). Speed never fails anything: a
# step exits non-zero only when it could not run or a log did not hold what it should.
# Uses ROOT, BUILD, JOBS, log, ensure_packages, build_native and, for the Windows side,
# build_windows from tools/ambrel-windows.sh.

BENCH_PKGS=(gnuplot-nox)

# A display of our own, large enough for a 1920 x 1080 view, and a Wine prefix of our own
# (a prefix's desktop keeps the size of the display it first met).
bench_xvfb_start() {
  local fifo=$BENCH_OUT/.xvfb-fd num
  rm -f "$fifo"
  mkfifo "$fifo"
  setsid Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp -ac 3>"$fifo" \
    </dev/null >/dev/null 2>&1 &
  BENCH_XVFB_PID=$!
  read -r num <"$fifo"
  rm -f "$fifo"
  BENCH_DISPLAY=":$num"
}

bench_cleanup() {
  [ -n "${BENCH_PREFIX:-}" ] && DISPLAY=${BENCH_DISPLAY:-} "$ROOT/tools/wine-run.sh" --prefix "$BENCH_PREFIX" --stop
  [ -n "${BENCH_XVFB_PID:-}" ] && kill "$BENCH_XVFB_PID" 2>/dev/null
  return 0
}

# Google Benchmark's CSV (medians of the repetitions) as "name,ns per op,rate,counters".
bench_core_table() {
  awk -F, '
    $1 == "name" { for (i = 1; i <= NF; i++) col[$i] = i; header = 1; next }
    !header { next }
    $1 !~ /_median"?$/ { next }
    {
      name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
      ns = $(col["real_time"]); unit = $(col["time_unit"])
      if (unit == "us") ns *= 1e3; else if (unit == "ms") ns *= 1e6; else if (unit == "s") ns *= 1e9
      extra = $(col["label"]); gsub(/"/, "", extra); if (extra != "") extra = "  " extra
      printf "%-44s %12.0f ns %14.0f /s%s\n", name, ns, 1e9 / ns, extra
    }' "$1"
}

bench_chart() {  # bench_chart LOGVIEWS.csv OUT.png
  local csv=$1 png=$2 data=$BENCH_OUT/logviews.dat
  # One block per view and limit; one column per log: lines per second.
  awk -F, '{ sub(/\r$/, "") } NR > 1 && $10 == "ok" {
      key = $1 ", " $2 " lines"; if (!(key in seen)) { seen[key] = 1; keys[++n] = key }
      if (!($3 in logseen)) { logseen[$3] = 1; logs[++m] = $3 }
      v[key, $3] = $5
    }
    END {
      printf "config"; for (j = 1; j <= m; j++) printf "\t\"%s\"", logs[j]; printf "\n"
      for (i = 1; i <= n; i++) {
        printf "\"%s\"", keys[i]
        for (j = 1; j <= m; j++) printf "\t%s", ((keys[i], logs[j]) in v) ? v[keys[i], logs[j]] : "NaN"
        printf "\n"
      }
    }' "$csv" >"$data"
  local columns
  columns=$(head -1 "$data" | awk -F'\t' '{ print NF }')
  gnuplot <<EOF
set terminal pngcairo size 1400,700 font ",10"
set output "$png"
set title "Lines of 80 characters per second, history full (Wine, Xvfb; higher is better)"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set logscale y
set ylabel "lines / s (log scale)"
set grid ytics
set key outside right top
set xtics rotate by -30
plot for [c=2:$columns] "$data" using c:xtic(1) title columnheader(c)
EOF
}

# Calls into the system DLLs per log between the bench's "count <log>" and "count end"
# marks in a relay trace: a total and the most frequent calls for each log.
bench_count_calls() {  # bench_count_calls RELAY.log LINES
  awk -v lines="$2" '
    /debugstr:OutputDebugStringA "count / {
      s = $0; sub(/.*"count /, "", s); sub(/".*/, "", s)
      cur = (s == "end") ? "" : s
      if (cur != "") order[++n] = cur
      next
    }
    cur != "" && /:Call / {
      f = $0; sub(/.*:Call /, "", f); sub(/\(.*/, "", f)
      split(f, p, "."); mod = tolower(p[1])
      if (mod ~ /^(gdi32|user32|win32u|oleaut32|comctl32|riched20|msftedit|usp10)$/) { total[cur]++; cnt[cur, f]++ }
    }
    END {
      for (i = 1; i <= n; i++) {
        c = order[i]; m = 0
        printf "%-16s %8.1f calls a line\n", c, total[c] / lines
        for (k in cnt) { split(k, q, SUBSEP); if (q[1] == c) { key[++m] = q[2]; val[m] = cnt[k] } }
        for (a = 1; a <= m; a++) for (b = a + 1; b <= m; b++)
          if (val[b] > val[a]) { t = val[a]; val[a] = val[b]; val[b] = t; t = key[a]; key[a] = key[b]; key[b] = t }
        for (a = 1; a <= m && a <= 8; a++) printf "    %-32s %8.1f\n", key[a], val[a] / lines
      }
    }' "$1"
}

cmd_bench() {
  ensure_packages "${NATIVE_PKGS[@]}" "${BENCH_PKGS[@]}"
  BENCH_OUT=$BUILD/bench
  mkdir -p "$BENCH_OUT"
  local native=$BUILD/bench-native status=0

  log "native benchmarks (Release)"
  build_native "$native" -DCMAKE_BUILD_TYPE=Release
  "$native/bench/native/ambrel_bench_core" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$BENCH_OUT/core.csv" --benchmark_out_format=csv >/dev/null 2>"$BENCH_OUT/core.log" || status=1
  "$native/bench/native/ambrel_bench_memory" >"$BENCH_OUT/memory.csv" || status=1

  if declare -F build_windows >/dev/null; then
    ensure_packages "${WINDOWS_PKGS[@]}"
    log "Windows build and the log views under Wine"
    build_windows win64
    BENCH_PREFIX=$BUILD/wine-bench
    trap bench_cleanup EXIT
    bench_xvfb_start
    DISPLAY=$BENCH_DISPLAY "$ROOT/tools/wine-run.sh" --prefix "$BENCH_PREFIX" \
      "$BUILD/win64/bench/windows/ambrel_bench_logviews.exe" ${AMBREL_BENCH_ARGS:-} \
      --csv "Z:$BENCH_OUT/logviews.csv" --memory "Z:$BENCH_OUT/logviews-memory.csv" \
      --resize "Z:$BENCH_OUT/logviews-resize.csv" \
      >"$BENCH_OUT/logviews.txt" 2>"$BENCH_OUT/logviews.log" || status=1
    if [ -n "${AMBREL_BENCH_CALLS:-}" ]; then
      log "counting the calls of $AMBREL_BENCH_CALLS lines per log (Wine relay trace)"
      DISPLAY=$BENCH_DISPLAY AMBREL_WINEDEBUG=+relay,+debugstr "$ROOT/tools/wine-run.sh" \
        --prefix "$BENCH_PREFIX" "$BUILD/win64/bench/windows/ambrel_bench_logviews.exe" \
        --count-calls "$AMBREL_BENCH_CALLS" >/dev/null 2>"$BENCH_OUT/relay.log" || status=1
      bench_count_calls "$BENCH_OUT/relay.log" "$AMBREL_BENCH_CALLS" >"$BENCH_OUT/calls.txt"
      rm -f "$BENCH_OUT/relay.log"
    fi
    bench_cleanup
    trap - EXIT
  fi

  echo
  echo "== core on the headless run time (median of 5; ns per operation)"
  bench_core_table "$BENCH_OUT/core.csv"
  echo
  echo "== memory held at 32,767 and (_1m) 1,000,000 lines of 80 characters (raw text: 160 bytes"
  echo "   a line; goal: 1.3 x that + 32), and dropping 1,000,000 lines (seconds)"
  awk -F, '/_per_line|_per_raw|_seconds/ { printf "%-32s %10s\n", $1, $2 }' "$BENCH_OUT/memory.csv"
  if [ -f "$BENCH_OUT/logviews.txt" ]; then
    echo
    echo "== log views under Wine (median of the rounds; x = time per line over the floor's / the control's;"
    echo "   then one resize, the width alternating by a pixel)"
    cat "$BENCH_OUT/logviews.txt"
    if [ -s "$BENCH_OUT/logviews-memory.csv" ]; then
      echo
      echo "== working set per line under Wine, 32,767 lines (bytes)"
      awk -F, '{ sub(/\r$/, "") } NR > 1 { printf "%-22s %10s\n", $1, $5 }' "$BENCH_OUT/logviews-memory.csv"
    fi
    if [ -s "$BENCH_OUT/logviews.csv" ]; then
      bench_chart "$BENCH_OUT/logviews.csv" "$BENCH_OUT/logviews.png" || status=1
    fi
  fi
  if [ -n "${AMBREL_BENCH_CALLS:-}" ] && [ -f "$BENCH_OUT/calls.txt" ]; then
    echo
    echo "== calls into the system per line (1,000 lines of history, 4800 x 3600 twips)"
    cat "$BENCH_OUT/calls.txt"
  fi
  echo
  echo "CSV: $BENCH_OUT/core.csv $BENCH_OUT/memory.csv${BENCH_PREFIX:+ $BENCH_OUT/logviews.csv $BENCH_OUT/logviews-resize.csv $BENCH_OUT/logviews-memory.csv}"
  [ -f "$BENCH_OUT/logviews.png" ] && echo "chart: $BENCH_OUT/logviews.png"
  return $status
}
