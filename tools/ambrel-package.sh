# ./ambrel package (sourced by ./ambrel): builds both modules and writes build/dist/:
#   x86/, x64/         Ambrel.ocx and its side-by-side assembly manifest Ambrel.sxs.manifest
#   include/Ambrel.h   the C/C++ header
# The whole folder is put together beside build/dist and moved into place only when
# every step succeeded, so a failed run leaves no half-made dist behind.
# Uses ROOT, BUILD, log, ensure_packages, build_windows, windows_cleanup.

PACKAGE_PKGS=(wixl msitools osslsigncode openssl)

package_version() { tr -d '[:space:]' <"$BUILD/win64/package/Version.txt"; }

# Puts the dist together in $1.
package_assemble() {
  local out=$1 arch dir
  for arch in win32 win64; do
    case $arch in win32) dir=x86 ;; win64) dir=x64 ;; esac
    mkdir -p "$out/$dir"
    cp "$BUILD/$arch/package/Ambrel.ocx" "$BUILD/$arch/package/Ambrel.sxs.manifest" "$out/$dir/"
  done
  mkdir -p "$out/include"
  # One header serves both bitnesses: the two builds must have written the same one.
  cmp -s "$BUILD/win32/package/include/Ambrel.h" "$BUILD/win64/package/include/Ambrel.h" || {
    echo "package: the 32- and 64-bit builds wrote different headers" >&2
    return 1
  }
  cp "$BUILD/win64/package/include/Ambrel.h" "$out/include/"
}

cmd_package() {
  ensure_packages "${NATIVE_PKGS[@]}" "${WINDOWS_PKGS[@]}" "${PACKAGE_PKGS[@]}"
  trap windows_cleanup EXIT
  local arch
  for arch in win32 win64; do
    log "Windows build: $arch"
    build_windows "$arch" --target ambrel_ocx ambrel_shipping
  done
  local dist=$BUILD/dist staging
  staging=$(mktemp -d "$BUILD/.dist.XXXXXX")
  if ! package_assemble "$staging"; then
    rm -rf "$staging"
    return 1
  fi
  rm -rf "$dist"
  mv "$staging" "$dist"
  chmod 755 "$dist"
  log "dist: $dist (version $(package_version))"
}
