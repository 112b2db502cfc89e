# ./ambrel bench (sourced by ./ambrel): every benchmark in one go, a table on the
# terminal, CSV files and a PNG chart under build/bench. AMBREL_BENCH_CALLS=N also
# counts the system calls of N lines per log under Wine's relay trace (slow);
# AMBREL_BENCH_ARGS passes options to the Wine bench (--rounds N, --seconds S). Speed never fails anything: a
# step exits non-zero only when it could not run or a log did not hold what it should.
# The Windows side runs for both builds (win64, win32) in the same display and prefix,
# and every one of its tables shows the two bitnesses' figures side by side.
# Uses ROOT, BUILD, JOBS, log, ensure_packages, build_native and build_windows (from
# tools/ambrel-windows.sh).

BENCH_PKGS=(gnuplot-nox)

# A display of our own, large enough for a 1920 x 1080 view, and a Wine prefix of our own
# (a prefix's desktop keeps the size of the display it first met).
. "$ROOT/tools/xvfb.sh"
bench_xvfb_start() {
  local num
  read -r num BENCH_XVFB_PID < <(xvfb_start "$BENCH_OUT/.xvfb-fd" 2560x1600x24)
  BENCH_DISPLAY=":$num"
}

bench_cleanup() {
  local arch
  for arch in win64 win32; do bench_unregister "$arch"; done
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

# Text for the system's engine beside simple text, natively: each pair of medians of
# core.csv (time over time) and of memory.csv (heap bytes a line) as a multiple, the goal
# beside it. A pair missing from the run shows "-".
bench_shaped_table() {  # bench_shaped_table CORE.csv MEMORY.csv
  awk -F, '
    FNR == 1 { file++ }
    file == 1 && $1 == "name" { for (i = 1; i <= NF; i++) col[$i] = i; next }
    file == 1 && $1 ~ /_median"?$/ {
      name = $1; gsub(/"/, "", name); sub(/_median$/, "", name); sub(/\/iterations:[0-9]+/, "", name)
      t = $(col["real_time"]); unit = $(col["time_unit"])
      if (unit == "us") t *= 1e3; else if (unit == "ms") t *= 1e6; else if (unit == "s") t *= 1e9
      v[name] = t
    }
    file == 2 { v[$1] = $2 }
    function row(what, simple, shaped, goal, scale, u) {
      if ((simple in v) && (shaped in v) && v[simple] > 0)
        printf "%-50s %12.1f %12.1f %7.2f %6s\n", what " (" u ")", v[simple] / scale, v[shaped] / scale, v[shaped] / v[simple], goal
      else printf "%-50s %12s %12s %7s %6s\n", what, "-", "-", "-", goal
    }
    END {
      printf "%-50s %12s %12s %7s %6s\n", "what", "simple", "shaped", "x", "goal"
      split("small large", views, " ")
      for (w = 0; w <= 1; w++) for (h = 1; h <= 2; h++) {
        hist = h == 1 ? 1000 : 32767
        base = "BM_AddLine/view:" w "/history:" hist "/back:0/log:"
        row("AddLine, 1 line in 10 shaped, " views[w + 1] ", " hist, base 0, base 4, "1.3", 1e3, "us")
      }
      split("Latin Hebrew emoji", scripts, " ")
      for (w = 0; w <= 1; w++) for (s = 0; s <= 2; s++)
        row("AddLine, 2,000,000 " scripts[s + 1] " in view, " views[w + 1],
            "BM_AddLineTall/view:" w "/script:-1", "BM_AddLineTall/view:" w "/script:" s, "1.5", 1e3, "us")
      for (s = 1; s <= 2; s++)
        row("first wrap, 2,000,000 " scripts[s + 1], "BM_FirstWrap/chars:2000000/script:0",
            "BM_FirstWrap/chars:2000000/script:" s, "10", 1e6, "ms")
      row("drag move over a row, large", "BM_DragMoveRow/log:0", "BM_DragMoveRow/log:5", "2", 1e3, "us")
      row("heap a line, 32,767 lines, 1 in 10 shaped", "heap_bytes_per_line", "heap_bytes_per_line_shaped", "1.00", 1, "bytes")
      row("held a line, 32,767 lines, 1 in 10 shaped", "held_bytes_per_line", "held_bytes_per_line_shaped", "1.00", 1, "bytes")
    }' "$1" "$2"
}

bench_chart() {  # bench_chart LOGVIEWS.csv OUT.png
  local csv=$1 png=$2 data=$BENCH_OUT/logviews.dat
  # One block per view and limit; one column per log: lines per second (the 64-bit build).
  awk -F, '{ sub(/\r$/, "") } NR > 1 && $10 == "ok" && $12 == 64 {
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
set title "Lines of 80 characters per second, history full (64-bit build, Wine, Xvfb; higher is better)"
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
# marks in a relay trace, in the bench program's table form: for each log a table of
# its total and its most frequent calls, a line's worth each.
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
        printf "T\tcalls into the system per line: %s (- : not among its 12 most frequent)\tcall\tcalls a line\n", c
        printf "R\tall\t%.1f\n", total[c] / lines
        for (k in cnt) { split(k, q, SUBSEP); if (q[1] == c) { key[++m] = q[2]; val[m] = cnt[k] } }
        for (a = 1; a <= m; a++) for (b = a + 1; b <= m; b++)
          if (val[b] > val[a]) { t = val[a]; val[a] = val[b]; val[b] = t; t = key[a]; key[a] = key[b]; key[b] = t }
        for (a = 1; a <= m && a <= 12; a++) printf "R\t%s\t%.1f\n", key[a], val[a] / lines
      }
    }' "$1"
}

# Tables in the bench program's form ("T", title, key heading, column names; "R", key,
# figures; tab-separated) from one file per bitness, shown with each column split into
# one sub-column per file. Rows are matched by key; "-" where a file has no such row.
bench_side_by_side() {  # bench_side_by_side LABELS(comma-separated) FILE...
  awk -F'\t' -v labels="$1" '
    BEGIN { nl = split(labels, lab, ",") }
    FNR == 1 { f++; t = "" }
    { sub(/\r$/, "") }
    $1 == "T" {
      t = $2
      if (!(t in seen)) {
        seen[t] = 1; order[++nt] = t; head[t] = $3; ncol[t] = NF - 3
        for (i = 4; i <= NF; i++) col[t, i - 3] = $i
      }
      next
    }
    $1 == "R" && t != "" {
      if (!((t, $2) in have)) { have[t, $2] = 1; rows[t, ++nr[t]] = $2 }
      for (i = 3; i <= NF; i++) { v[f, t, $2, i - 2] = $i; if ($i != "") used[t, i - 2] = 1 }
    }
    END {
      for (a = 1; a <= nt; a++) {
        t = order[a]; w = length(head[t])
        if (!nr[t]) continue
        for (r = 1; r <= nr[t]; r++) if (length(rows[t, r]) > w) w = length(rows[t, r])
        for (c = 1; c <= ncol[t]; c++) {
          sw[c] = 6
          for (g = 1; g <= nl; g++) if (length(lab[g]) > sw[c]) sw[c] = length(lab[g])
          for (g = 1; g <= f; g++) for (r = 1; r <= nr[t]; r++)
            if (length(v[g, t, rows[t, r], c]) > sw[c]) sw[c] = length(v[g, t, rows[t, r], c])
          while (nl * (sw[c] + 1) - 1 < length(col[t, c])) sw[c]++
        }
        printf "\n== %s\n%-" w "s", t, head[t]
        for (c = 1; c <= ncol[t]; c++) if (used[t, c]) printf "   %" (nl * (sw[c] + 1) - 1) "s", col[t, c]
        printf "\n%-" w "s", ""
        for (c = 1; c <= ncol[t]; c++) if (used[t, c]) {
          printf "  "; for (g = 1; g <= nl; g++) printf " %" sw[c] "s", lab[g]
        }
        printf "\n"
        for (r = 1; r <= nr[t]; r++) {
          k = rows[t, r]; printf "%-" w "s", k
          for (c = 1; c <= ncol[t]; c++) if (used[t, c]) {
            printf "  "
            for (g = 1; g <= nl; g++) printf " %" sw[c] "s", ((g, t, k, c) in v) ? v[g, t, k, c] : "-"
          }
          printf "\n"
        }
      }
    }' "${@:2}"
}

# The loader and system folder of a bitness: a system program named by path starts in
# the loader's bitness (see tools/wine-run.sh).
bench_wine() {  # bench_wine win64|win32 PROGRAM [ARGS...]
  local loader=/usr/lib/wine/wine64
  [ "$1" = win32 ] && loader=/usr/lib/wine/wine
  DISPLAY=$BENCH_DISPLAY AMBREL_WINE_LOADER=$loader "$ROOT/tools/wine-run.sh" --prefix "$BENCH_PREFIX" "${@:2}"
}
bench_sysdir() { if [ "$1" = win32 ]; then echo 'C:\windows\syswow64'; else echo 'C:\windows\system32'; fi; }
bench_ocx() { printf 'Z:%s' "$BUILD/$1/package/Ambrel.ocx" | tr / '\\'; }
bench_unregister() {
  [ -n "${BENCH_PREFIX:-}" ] && [ -f "$BUILD/$1/package/Ambrel.ocx" ] || return 0
  bench_wine "$1" "$(bench_sysdir "$1")\\regsvr32.exe" /s /u "$(bench_ocx "$1")" >/dev/null 2>&1 || true
}

# One build's log views, then AddLine from that bitness's script host, with its module
# registered by that bitness's regsvr32 for the run (the ATL-hosted log and cscript
# create it by ProgID) and unregistered after.
bench_windows_run() {  # bench_windows_run win64|win32
  local arch=$1 out=$BENCH_OUT/logviews-$1 sysdir status=0
  sysdir=$(bench_sysdir "$arch")
  log "the log views under Wine, $arch"
  bench_wine "$arch" "$sysdir\\regsvr32.exe" /s "$(bench_ocx "$arch")" || status=1
  bench_wine "$arch" "$BUILD/$arch/bench/windows/ambrel_bench_logviews.exe" ${AMBREL_BENCH_ARGS:-} \
    --csv "Z:$out.csv" --memory "Z:$out-memory.csv" --resize "Z:$out-resize.csv" \
    >"$out.tsv" 2>"$out.log" || status=1
  log "AddLine from the script host, $arch"
  # 42: every figure taken (a script stopped by an error ends with 0).
  local rc=0
  bench_wine "$arch" "$sysdir\\cscript.exe" //nologo \
    "$(printf 'Z:%s' "$ROOT/bench/windows/ScriptHost.vbs" | tr / '\\')" >>"$out.tsv" 2>>"$out.log" || rc=$?
  [ "$rc" = 42 ] || { echo "the script host's figures are missing ($arch)" >&2; status=1; }
  if [ -n "${AMBREL_BENCH_CALLS:-}" ]; then
    log "counting the calls of $AMBREL_BENCH_CALLS lines per log (Wine relay trace), $arch"
    AMBREL_WINEDEBUG=+relay,+debugstr bench_wine "$arch" \
      "$BUILD/$arch/bench/windows/ambrel_bench_logviews.exe" \
      --count-calls "$AMBREL_BENCH_CALLS" >/dev/null 2>"$BENCH_OUT/relay.log" || status=1
    bench_count_calls "$BENCH_OUT/relay.log" "$AMBREL_BENCH_CALLS" >"$BENCH_OUT/calls-$arch.tsv"
    rm -f "$BENCH_OUT/relay.log"
  fi
  bench_unregister "$arch"
  if [ -s "$out-memory.csv" ]; then
    awk -F, '{ sub(/\r$/, "") }
      NR == 1 { print "T\tworking set per line under Wine, 32,767 lines (bytes)\tlog\tbytes a line"; next }
      { print "R\t" $1 "\t" $5 }' "$out-memory.csv" >>"$out.tsv"
  fi
  return $status
}

# CSV files of both bitnesses as one (each row carries its bitness): one header.
bench_join_csv() {  # bench_join_csv OUT.csv IN.csv...
  local out=$1
  shift
  awk 'FNR == 1 && NR != 1 { next } { sub(/\r$/, ""); print }' "$@" >"$out"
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

  ensure_packages "${WINDOWS_PKGS[@]}"
  log "Windows builds"
  build_windows win64
  build_windows win32
  BENCH_PREFIX=$BUILD/wine-bench
  trap bench_cleanup EXIT
  bench_xvfb_start
  local arch kind
  for arch in win64 win32; do bench_windows_run "$arch" || status=1; done
  for kind in "" -resize -memory; do
    bench_join_csv "$BENCH_OUT/logviews$kind.csv" "$BENCH_OUT/logviews-win64$kind.csv" \
      "$BENCH_OUT/logviews-win32$kind.csv"
  done
  bench_cleanup
  trap - EXIT

  echo
  echo "== core on the headless run time (median of 5; ns per operation)"
  bench_core_table "$BENCH_OUT/core.csv"
  echo
  echo "== memory held at 32,767 and (_1m) 1,000,000 lines of 80 characters (raw text: 160 bytes"
  echo "   a line; goal: 1.3 x that + 32), and dropping 1,000,000 lines (seconds)"
  awk -F, '/_per_line|_per_raw|_seconds/ { printf "%-32s %10s\n", $1, $2 }' "$BENCH_OUT/memory.csv"
  echo
  echo "== text for the system's engine against simple text, natively (medians; x = its time or"
  echo "   bytes over the simple text's)"
  bench_shaped_table "$BENCH_OUT/core.csv" "$BENCH_OUT/memory.csv"
  if [ -f "$BENCH_OUT/logviews-win64.tsv" ]; then
    echo
    echo "== under Wine, each figure for the 64-bit and the 32-bit build (same run, same views)"
    bench_side_by_side 64-bit,32-bit "$BENCH_OUT/logviews-win64.tsv" "$BENCH_OUT/logviews-win32.tsv"
    if [ -s "$BENCH_OUT/logviews.csv" ]; then
      bench_chart "$BENCH_OUT/logviews.csv" "$BENCH_OUT/logviews.png" || status=1
    fi
  fi
  if [ -n "${AMBREL_BENCH_CALLS:-}" ] && [ -f "$BENCH_OUT/calls-win64.tsv" ]; then
    echo
    echo "== calls into the system per line (1,000 lines of history, 4800 x 3600 twips)"
    bench_side_by_side 64-bit,32-bit "$BENCH_OUT/calls-win64.tsv" "$BENCH_OUT/calls-win32.tsv"
  fi
  echo
  echo "CSV: $BENCH_OUT/core.csv $BENCH_OUT/memory.csv $BENCH_OUT/logviews.csv $BENCH_OUT/logviews-resize.csv $BENCH_OUT/logviews-memory.csv"
  [ -f "$BENCH_OUT/logviews.png" ] && echo "chart: $BENCH_OUT/logviews.png"
  return $status
}
