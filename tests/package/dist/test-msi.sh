#!/usr/bin/env bash
# The installer packages under Wine, in the build's Wine prefix:
#  - msiexec /i /qn of each package installs the modules where they belong, with the same
#    registry keys and values DllRegisterServer writes (compared with regsvr32 runs of the
#    same modules at the same paths), and Wine's cscript of each bitness drives the control;
#  - msiexec /x /qn leaves HKLM\Software\Classes (both views) and the program files
#    folders exactly as they were;
#  - a newer package installed over an older one replaces it (a major upgrade).
#   test-msi.sh WINE-RUN PREFIX DIST VERSION REGDUMP32 REGDUMP64 SCRIPT.vbs UPGRADE.msi UPGRADE-VERSION
# UPGRADE.msi: an x64 package of a newer version built from the same sources.
set -uo pipefail
run=$1 prefix=$2 dist=$3 version=$4 dump32=$5 dump64=$6 vbs=$7 newer=$8 newerVersion=$9
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

drive=$prefix/drive_c
pf64="$drive/Program Files/Ambrel"
pf32="$drive/Program Files (x86)/Ambrel"
moddir() { if [ "$1" = 64 ]; then echo "$pf64"; else echo "$pf32"; fi; }
distmod() { if [ "$1" = 64 ]; then echo "$dist/x64/Ambrel.ocx"; else echo "$dist/x86/Ambrel.ocx"; fi; }
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

wine64() { AMBREL_WINE_LOADER=/usr/lib/wine/wine64 "$run" --prefix "$prefix" "$@"; }
wine32() { AMBREL_WINE_LOADER=/usr/lib/wine/wine "$run" --prefix "$prefix" "$@"; }
msiexec() { wine64 'C:\windows\system32\msiexec.exe' "$@" /qn; }

CLSID='{89C78080-A139-4197-B949-3CD9DBB2F756}'
KEYS=("Software\\Classes\\CLSID\\$CLSID" 'Software\Classes\Ambrel.AmbrelBox'
      'Software\Classes\Ambrel.AmbrelBox.1'
      'Software\Classes\Interface\{B9F14C91-B817-4504-8A73-9EB828D9EFEB}'
      'Software\Classes\Interface\{B5A266BC-CCDE-4231-B7C3-DF8F9239BEBB}'
      'Software\Classes\TypeLib\{5E86CAD2-1036-4137-9482-6137E4B1D062}')
# RegDump of one bitness; a run that fails (the Wine server gone mid-run) is retried
# once and otherwise counted as a failure, never read as an empty registry.
dump() {
  local exe=$1 out
  shift
  out=$("$run" --prefix "$prefix" "$exe" "$@") || out=$("$run" --prefix "$prefix" "$exe" "$@") ||
    { fail "$(basename "$exe") $* did not run"; return 1; }
  [ -n "$out" ] && printf '%s\n' "$out"
}
# The control's keys, as 32- and 64-bit processes see them.
ours() { dump "$dump32" "${KEYS[@]}"; dump "$dump64" "${KEYS[@]}"; }
# Everything a package may touch: all of HKLM\Software\Classes in both views and the
# program files folders' trees.
# The Windows Installer's own containers (Installer, its Features, Products and
# UpgradeCodes keys) are made empty by the first install in a prefix and stay; what a
# package puts in them is compared like the rest.
state() {
  { dump "$dump32" 'Software\Classes'; dump "$dump64" 'Software\Classes'; } | grep -v -x '.. Software\\Classes\\Installer\(\\Features\|\\Products\|\\UpgradeCodes\)\{0,1\}'
  (cd "$drive" && find "Program Files" "Program Files (x86)" -print 2>/dev/null | LC_ALL=C sort)
}

# What regsvr32 of one module (32 or 64) installed at the package's path writes. The
# module's own view is compared; of the other view, the type library's key, which both
# views share. (Wine's 32-bit regsvr32 also leaves ProgIDs and interface keys in the
# 64-bit view, which a 32-bit package cannot write and a 32-bit process does not read.)
reference() {
  local bits=$1 dir regsvr loader
  if [ "$bits" = 64 ]; then dir=$pf64 regsvr='C:\windows\system32\regsvr32.exe' loader=wine64
  else dir=$pf32 regsvr='C:\windows\syswow64\regsvr32.exe' loader=wine32; fi
  mkdir -p "$dir"
  cp "$(distmod "$bits")" "$dir/"
  local path
  path=$( [ "$bits" = 64 ] && echo 'C:\Program Files\Ambrel\Ambrel.ocx' || echo 'C:\Program Files (x86)\Ambrel\Ambrel.ocx')
  $loader "$regsvr" /s "$path" || fail "regsvr32 ($bits-bit)"
  ours >"$work/reg$bits.raw"
  $loader "$regsvr" /s /u "$path" || fail "regsvr32 /u ($bits-bit)"
  rm -rf "$dir"
  grep "^$bits " "$work/reg$bits.raw" | grep -v '^.. Software\\Classes\\TypeLib\\' >"$work/own$bits"
  grep '^.. Software\\Classes\\TypeLib\\' "$work/reg$bits.raw" >"$work/lib$bits"
}

# Expected keys of a package holding the given modules: each module's own view, and the
# shared type library key (where both modules write the same value, the 64-bit one's).
expected() {
  local b files=()
  for b in "$@"; do files+=("$work/lib$b"); done
  {
    for b in "$@"; do cat "$work/own$b"; done
    awk '{ k = $0; sub(/ = .*/, "", k); v[k] = $0 } END { for (k in v) print v[k] }' "${files[@]}"
  } | LC_ALL=C sort
}

script() {  # script 32|64: Wine's cscript of that bitness drives the installed control
  local status
  if [ "$1" = 64 ]; then wine64 'C:\windows\system32\cscript.exe' //nologo "$(winpath "$vbs")"
  else wine32 'C:\windows\syswow64\cscript.exe' //nologo "$(winpath "$vbs")"; fi
  status=$?
  [ $status -eq 42 ] || fail "cscript ($1-bit) on the installed control ended with $status"
}

check_package() {  # check_package MSI BITS...
  local msi=$1
  shift
  local name b
  name=$(basename "$msi")
  echo "== $name"
  state >"$work/before"
  msiexec /i "$(winpath "$msi")" || fail "$name: msiexec /i"
  for b in "$@"; do
    case $b in
      32) [ -f "$pf32/Ambrel.ocx" ] || fail "$name: no 32-bit module in Program Files (x86)" ;;
      64) [ -f "$pf64/Ambrel.ocx" ] || fail "$name: no 64-bit module in Program Files" ;;
    esac
    cmp -s "$(moddir "$b")/Ambrel.ocx" "$(distmod "$b")" ||
      fail "$name: the installed $b-bit module is not the dist's"
  done
  ours | LC_ALL=C sort >"$work/installed"
  for b in "$@"; do script "$b"; done
  msiexec /x "$(winpath "$msi")" || fail "$name: msiexec /x"
  state >"$work/after"
  diff "$work/before" "$work/after" >"$work/leftover" ||
    { fail "$name: uninstalling left the registry or the files changed:"; head -20 "$work/leftover" >&2; }

  for b in "$@"; do reference "$b"; done
  expected "$@" >"$work/expected"
  diff "$work/expected" "$work/installed" >"$work/regdiff" ||
    { fail "$name: registry entries differ from DllRegisterServer's (< regsvr32, > package):"
      cat "$work/regdiff" >&2; }
  [ -s "$work/installed" ] || fail "$name: installed no registry entries"
}

# A first round, unchecked: Wine registers some of its own type libraries (stdole's,
# the script host's) lazily, the first time a program uses them. After one install, a
# run of each script host and an uninstall, what the rounds below see changing is only
# what the packages do.
msiexec /i "$(winpath "$dist/Ambrel-$version-x64.msi")" || fail "warm-up: msiexec /i"
script 32
script 64
msiexec /x "$(winpath "$dist/Ambrel-$version-x64.msi")" || fail "warm-up: msiexec /x"

check_package "$dist/Ambrel-$version-x86.msi" 32
check_package "$dist/Ambrel-$version-x64.msi" 32 64

# Major upgrade: the newer x64 package over the older one leaves one product, the newer.
echo "== upgrade $version -> $newerVersion"
state >"$work/before"
msiexec /i "$(winpath "$dist/Ambrel-$version-x64.msi")" || fail "upgrade: installing $version"
msiexec /i "$(winpath "$newer")" || fail "upgrade: installing $newerVersion over it"
uninstall='Software\Microsoft\Windows\CurrentVersion\Uninstall'
dump "$dump64" "$uninstall" >"$work/uninstall"
products=$(grep -c '\[DisplayName\] = sz:Ambrel$' "$work/uninstall")
[ "$products" = 1 ] || fail "upgrade: $products Ambrel products installed, expected 1"
grep -q "\[DisplayVersion\] = sz:$newerVersion\$" "$work/uninstall" ||
  fail "upgrade: the installed product is not $newerVersion"
script 64
msiexec /x "$(winpath "$newer")" || fail "upgrade: removing $newerVersion"
state >"$work/after"
diff -q "$work/before" "$work/after" >/dev/null ||
  fail "upgrade: removing the newer package did not leave things as they were (the older one stayed?)"

[ $failures -eq 0 ] && echo "installer packages: all checks passed"
exit $((failures > 0))
