#!/usr/bin/env bash
# Runs a Windows program under Wine in a private prefix, with a private Xvfb display when
# none is set. Used as CMake's cross-compiling emulator, by the demo and by scripts.
#
#   wine-run.sh [--prefix DIR] PROGRAM.exe [ARGS...]   run (exit status is the program's)
#   wine-run.sh [--prefix DIR] --stop                  stop this prefix's wineserver + Xvfb
#
# The prefix (default: build/wine next to this script's repository, or $AMBREL_WINEPREFIX)
# is a WoW64 prefix created once and reused by the 32-bit and the 64-bit build. Creating it
# and starting the display happen under a lock, so parallel CTest jobs share both.
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
PREFIX=${AMBREL_WINEPREFIX:-$HERE/../build/wine}
if [ "${1:-}" = --prefix ]; then PREFIX=$2; shift 2; fi
mkdir -p "$PREFIX"
PREFIX=$(cd "$PREFIX" && pwd)

export WINEPREFIX=$PREFIX
export WINEDEBUG=${AMBREL_WINEDEBUG:--all}
# No Mono/Gecko installers, no desktop menu entries.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
WINE=wine
[ -x /usr/lib/wine/wine ] || WINE=/usr/lib/wine/wine64
# A system program named by path (C:\windows\system32\cscript.exe) starts in the
# loader's bitness: AMBREL_WINE_LOADER=/usr/lib/wine/wine64 gets the 64-bit one.
WINE=${AMBREL_WINE_LOADER:-$WINE}
WINESERVER=wineserver
command -v wineserver >/dev/null || WINESERVER=/usr/lib/wine/wineserver

XVFB_STATE=$PREFIX/.ambrel-xvfb   # "display pid" of the private display

xvfb_alive() {
  [ -f "$XVFB_STATE" ] || return 1
  local num pid
  read -r num pid <"$XVFB_STATE" || return 1
  kill -0 "$pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$num" ] && echo ":$num"
}

. "$HERE/xvfb.sh"

# The display outlives this one run and is shared by the runs that follow.
start_xvfb() {
  local num pid
  read -r num pid < <(xvfb_start "$(mktemp -u "$PREFIX/.xvfb-fd.XXXXXX")" 1280x1024x24)
  echo "$num $pid" >"$XVFB_STATE"
  echo ":$num"
}

if [ "${1:-}" = --stop ]; then
  "$WINESERVER" -k 2>/dev/null || true
  if [ -f "$XVFB_STATE" ]; then
    read -r _ pid <"$XVFB_STATE" || true
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    rm -f "$XVFB_STATE"
  fi
  exit 0
fi

[ $# -ge 1 ] || { echo "usage: $0 [--prefix DIR] PROGRAM.exe [ARGS...] | --stop" >&2; exit 2; }

exec 9>"$PREFIX/.ambrel-lock"
flock 9
if [ ! -f "$PREFIX/system.reg" ]; then
  echo "wine-run: creating Wine prefix $PREFIX" >&2
  "$WINE" wineboot -i >/dev/null 2>&1 || true
  "$WINESERVER" -w
fi
if [ ! -f "$PREFIX/.ambrel-configured" ]; then
  # Windows are not handed to an X window manager: the private display has none, and
  # Wine would wait two seconds for one at every window that is hidden or destroyed.
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  "$WINESERVER" -w
  touch "$PREFIX/.ambrel-configured"
fi
if [ -z "${DISPLAY:-}" ]; then
  DISPLAY=$(xvfb_alive || start_xvfb)
  export DISPLAY
fi
flock -u 9
exec 9>&-

exec "$WINE" "$@"
