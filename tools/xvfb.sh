# Sourced by tools/wine-run.sh and tools/ambrel-bench.sh: a private X display.

# xvfb_start FIFO SCREEN: starts Xvfb with a SCREEN (WxHxD) screen and prints "NUM PID"
# once it is ready. -displayfd picks a free display number and reports it through FIFO
# (made and removed here). setsid: the display outlives the script that started it.
xvfb_start() {
  local fifo=$1 num pid
  rm -f "$fifo"
  mkfifo "$fifo"
  setsid Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp -ac 3>"$fifo" \
    </dev/null >/dev/null 2>&1 &
  pid=$!
  read -r num <"$fifo"
  rm -f "$fifo"
  echo "$num $pid"
}
