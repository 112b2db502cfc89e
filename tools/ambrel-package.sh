# ./ambrel package (sourced by ./ambrel): builds both modules and writes build/dist/
# (or $AMBREL_DIST):
#   x86/, x64/         Ambrel.ocx and its side-by-side assembly manifest Ambrel.sxs.manifest
#   include/Ambrel.h   the C/C++ header
#   Ambrel-<version>-x86.msi, Ambrel-<version>-x64.msi   the installer packages
# With AMBREL_SIGN_CERT and AMBREL_SIGN_KEY (PEM files; AMBREL_SIGN_PASS: the key's
# passphrase; AMBREL_SIGN_TIMESTAMP: an RFC 3161 time-stamp server) every module and
# package is Authenticode-signed (SHA-256) with osslsigncode.
# The dist is put together beside its final place and moved there only when every step
# succeeded: a failed run leaves the previous dist as it was and no half-signed one.
# Uses ROOT, BUILD, log, ensure_packages, build_windows, windows_cleanup.

PACKAGE_PKGS=(wixl msitools osslsigncode openssl)

package_version() { tr -d '[:space:]' <"$BUILD/win64/package/Version.txt"; }
package_maker() { head -n1 "$BUILD/win64/package/Maker.txt"; }

# Puts the modules, manifests and header together in $1.
package_assemble() {
  local out=$1 arch dir triple
  for arch in win32 win64; do
    case $arch in
      win32) dir=x86 triple=i686-w64-mingw32 ;;
      win64) dir=x64 triple=x86_64-w64-mingw32 ;;
    esac
    mkdir -p "$out/$dir"
    cp "$BUILD/$arch/package/Ambrel.ocx" "$BUILD/$arch/package/Ambrel.sxs.manifest" "$out/$dir/"
    # The build keeps its debug information; the shipped module does not need it.
    "$triple-strip" --strip-debug "$out/$dir/Ambrel.ocx"
  done
  mkdir -p "$out/include"
  # One header serves both bitnesses: the two builds must have written the same one.
  cmp -s "$BUILD/win32/package/include/Ambrel.h" "$BUILD/win64/package/include/Ambrel.h" || {
    echo "package: the 32- and 64-bit builds wrote different headers" >&2
    return 1
  }
  cp "$BUILD/win64/package/include/Ambrel.h" "$out/include/"
}

# Builds the installer packages from the modules in DIST (signed first when signing).
#   package_msis DIST VERSION [ARCH]   (ARCH: x86, x64 or both when left out)
package_msis() {
  local out=$1 version=$2 only=${3:-} wxs=$ROOT/src/package/installer maker
  maker=$(package_maker)
  # wixl finds sources by relative path only: run it in the dist.
  ( cd "$out" &&
    if [ -z "$only" ] || [ "$only" = x86 ]; then
      wixl -a x86 -D Arch=x86 -D Version="$version" -D Manufacturer="$maker" -D Module32=x86/Ambrel.ocx \
        -I "$wxs" -o "Ambrel-$version-x86.msi" "$wxs/Ambrel.wxs"
    fi &&
    if [ -z "$only" ] || [ "$only" = x64 ]; then
      wixl -a x64 -D Arch=x64 -D Version="$version" -D Manufacturer="$maker" -D Module32=x86/Ambrel.ocx \
        -D Module64=x64/Ambrel.ocx -I "$wxs" -o "Ambrel-$version-x64.msi" "$wxs/Ambrel.wxs"
    fi )
}

# Signing. The passphrase reaches openssl and osslsigncode through a file of mode 600
# in a private temporary folder, never on a command line or in the log.
SIGN_DIR=
sign_cleanup() { [ -n "$SIGN_DIR" ] && rm -rf "$SIGN_DIR"; SIGN_DIR=; }

# Checks the signing settings; prints one line and fails when they cannot be used.
sign_prepare() {
  local cert=$AMBREL_SIGN_CERT key=$AMBREL_SIGN_KEY
  [ -r "$cert" ] && [ -f "$cert" ] || { echo "package: cannot read the signing certificate $cert" >&2; return 1; }
  [ -r "$key" ] && [ -f "$key" ] || { echo "package: cannot read the signing key $key" >&2; return 1; }
  SIGN_DIR=$(umask 077 && mktemp -d)
  : >"$SIGN_DIR/pass"
  chmod 600 "$SIGN_DIR/pass"
  printf '%s' "${AMBREL_SIGN_PASS:-}" >"$SIGN_DIR/pass"
  openssl x509 -in "$cert" -noout 2>/dev/null ||
    { echo "package: $cert is not a PEM certificate" >&2; return 1; }
  openssl pkey -in "$key" -passin "file:$SIGN_DIR/pass" -noout 2>/dev/null ||
    { echo "package: cannot open the signing key $key (not a PEM key, or a wrong passphrase)" >&2; return 1; }
  # The key must be the certificate's.
  [ "$(openssl x509 -in "$cert" -noout -pubkey 2>/dev/null)" = \
    "$(openssl pkey -in "$key" -passin "file:$SIGN_DIR/pass" -pubout 2>/dev/null)" ] ||
    { echo "package: the signing key $key does not belong to the certificate $cert" >&2; return 1; }
}

sign_file() {  # sign_file FILE: signs FILE in place
  local file=$1 args=(-certs "$AMBREL_SIGN_CERT" -key "$AMBREL_SIGN_KEY" -h sha256)
  [ -n "${AMBREL_SIGN_PASS:-}" ] && args+=(-readpass "$SIGN_DIR/pass")
  [ -n "${AMBREL_SIGN_TIMESTAMP:-}" ] && args+=(-ts "$AMBREL_SIGN_TIMESTAMP")
  osslsigncode sign "${args[@]}" -in "$file" -out "$file.signed" >"$SIGN_DIR/log" 2>&1 || {
    echo "package: signing $(basename "$file") failed: $(grep -m1 -v '^$' "$SIGN_DIR/log" | tr -d '\r')" >&2
    return 1
  }
  mv "$file.signed" "$file"
}

signing_requested() { [ -n "${AMBREL_SIGN_CERT:-}" ] || [ -n "${AMBREL_SIGN_KEY:-}" ]; }

# Writes the dist into $1 (a new folder): modules, headers, signed modules, packages,
# signed packages.
package_dist() {
  local out=$1 version f
  version=$(package_version)
  if signing_requested; then
    [ -n "${AMBREL_SIGN_CERT:-}" ] && [ -n "${AMBREL_SIGN_KEY:-}" ] ||
      { echo "package: set both AMBREL_SIGN_CERT and AMBREL_SIGN_KEY to sign" >&2; return 1; }
    sign_prepare || return 1
  fi
  package_assemble "$out" || return 1
  if signing_requested; then
    for f in "$out/x86/Ambrel.ocx" "$out/x64/Ambrel.ocx"; do sign_file "$f" || return 1; done
  fi
  package_msis "$out" "$version" || return 1
  if signing_requested; then
    for f in "$out"/Ambrel-*.msi; do sign_file "$f" || return 1; done
    log "signed (SHA-256${AMBREL_SIGN_TIMESTAMP:+, time-stamped}): 2 modules, 2 packages"
  else
    log "AMBREL_SIGN_CERT/AMBREL_SIGN_KEY not set: nothing is signed"
  fi
}

package_build() {
  local arch
  for arch in win32 win64; do
    log "Windows build: $arch"
    build_windows "$arch" --target ambrel_ocx ambrel_shipping
  done
}

cmd_package() {
  ensure_packages "${NATIVE_PKGS[@]}" "${WINDOWS_PKGS[@]}" "${PACKAGE_PKGS[@]}"
  trap 'windows_cleanup; sign_cleanup' EXIT
  package_build
  local dist=${AMBREL_DIST:-$BUILD/dist} staging
  mkdir -p "$(dirname "$dist")"
  staging=$(mktemp -d "$(dirname "$dist")/.dist.XXXXXX")
  if ! package_dist "$staging"; then
    rm -rf "$staging"
    sign_cleanup
    return 1
  fi
  sign_cleanup
  rm -rf "$dist"
  mv "$staging" "$dist"
  chmod 755 "$dist"
  log "dist: $dist (version $(package_version))"
}

# ./ambrel test's package stage, after the Windows builds and their tests: the dist, the
# installer packages under Wine and the signing. Uses the build's Wine prefix.
test_package() {
  ensure_packages "${PACKAGE_PKGS[@]}"
  local status=0 version newer tmp
  AMBREL_SIGN_CERT='' AMBREL_SIGN_KEY='' cmd_package || return 1
  version=$(package_version)
  newer=$(echo "$version" | awk -F. '{ printf "%d.%d.%d", $1, $2, $3 + 1 }')
  tmp=$(mktemp -d)
  # A newer version of the same package, for the upgrade.
  cp -r "$BUILD/dist/x86" "$BUILD/dist/x64" "$tmp/"
  package_msis "$tmp" "$newer" x64 || status=1
  log "installer packages under Wine"
  "$ROOT/tests/package/dist/test-msi.sh" "$ROOT/tools/wine-run.sh" "$BUILD/wine" "$BUILD/dist" \
    "$version" "$BUILD/win32/package/ambrel_regdump.exe" "$BUILD/win64/package/ambrel_regdump.exe" \
    "$ROOT/tests/package/Scripting.vbs" "$tmp/Ambrel-$newer-x64.msi" "$newer" || status=1
  rm -rf "$tmp"
  log "signing"
  "$ROOT/tests/package/dist/test-sign.sh" "$ROOT/ambrel" "$BUILD" || status=1
  return $status
}
