#!/usr/bin/env bash
# ./ambrel package's signing, with a throwaway self-signed certificate made here (no key
# or certificate is kept in the repository):
#  - with AMBREL_SIGN_CERT/KEY/PASS set, both modules and both packages carry a SHA-256
#    Authenticode signature that osslsigncode verifies against the certificate, without
#    a time stamp (none was asked for), and the passphrase appears nowhere in the output;
#  - a wrong passphrase or an unreadable certificate stops it with one line naming the
#    file, and the dist from before stays as it was (nothing half-signed);
#  - unset, it says in one line that nothing is signed, and nothing is.
#   test-sign.sh AMBREL BUILD
set -uo pipefail
ambrel=$1 build=$2
work=$(mktemp -d "$build/.sign-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

pass="throwaway-$RANDOM-$RANDOM-passphrase"
(umask 077 && printf '%s' "$pass" >"$work/pass")
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -subj "/CN=Ambrel test signer" \
  -keyout "$work/key.pem" -out "$work/cert.pem" -passout "file:$work/pass" 2>/dev/null ||
  { echo "FAILED: openssl could not make the test certificate" >&2; exit 1; }
rm -f "$work/pass"

dist=$work/dist
package() {  # package [VAR=VALUE...]: ./ambrel package into $dist, output in $work/out
  env -u AMBREL_SIGN_CERT -u AMBREL_SIGN_KEY -u AMBREL_SIGN_PASS -u AMBREL_SIGN_TIMESTAMP \
    AMBREL_DIST="$dist" "$@" "$ambrel" package >"$work/out" 2>&1
}
signed_files() { (cd "$dist" && ls x86/Ambrel.ocx x64/Ambrel.ocx Ambrel-*-x86.msi Ambrel-*-x64.msi); }
checksums() { (cd "$dist" && find . -type f -exec sha256sum {} + | LC_ALL=C sort); }

# Signed.
package AMBREL_SIGN_CERT="$work/cert.pem" AMBREL_SIGN_KEY="$work/key.pem" AMBREL_SIGN_PASS="$pass" ||
  { fail "signed package run failed"; cat "$work/out" >&2; }
grep -qF "$pass" "$work/out" && fail "the passphrase appears in the output"
[ "$(signed_files 2>/dev/null | wc -l)" = 4 ] || fail "the dist lacks modules or packages"
for f in $(signed_files 2>/dev/null); do
  osslsigncode verify -CAfile "$work/cert.pem" -in "$dist/$f" >"$work/verify" 2>&1 ||
    { fail "$f: the signature does not verify"; tail -5 "$work/verify" >&2; continue; }
  grep -qi 'digest algorithm *: *SHA256' "$work/verify" || fail "$f: not signed with SHA-256"
  grep -q 'Timestamp is not available' "$work/verify" ||
    fail "$f: carries a time stamp nobody asked for"
  grep -q 'Ambrel test signer' "$work/verify" || fail "$f: not signed by the test certificate"
done
before=$(checksums)

# A wrong passphrase, then an unreadable certificate: one line naming the file, and the
# previous dist untouched.
expect_refusal() {  # expect_refusal WHAT FILE VAR=VALUE...
  local what=$1 file=$2
  shift 2
  if package "$@"; then fail "$what: ./ambrel package succeeded"; return; fi
  local lines
  lines=$(grep -c '^package: ' "$work/out")
  [ "$lines" = 1 ] || fail "$what: $lines 'package:' lines, expected one"
  grep '^package: ' "$work/out" | grep -qF "$file" || {
    fail "$what: the message does not name $file"; grep '^package: ' "$work/out" >&2; }
  grep -qF "$pass" "$work/out" && fail "$what: the passphrase appears in the output"
  [ "$(checksums)" = "$before" ] || fail "$what: the previous dist changed"
  ls -d "$work"/.dist.* >/dev/null 2>&1 && fail "$what: a half-made dist was left behind"
}
expect_refusal "wrong passphrase" "$work/key.pem" AMBREL_SIGN_CERT="$work/cert.pem" \
  AMBREL_SIGN_KEY="$work/key.pem" AMBREL_SIGN_PASS="not-$pass"
expect_refusal "missing certificate" "$work/missing.pem" AMBREL_SIGN_CERT="$work/missing.pem" \
  AMBREL_SIGN_KEY="$work/key.pem" AMBREL_SIGN_PASS="$pass"

# Unset: one line says so; nothing carries a signature.
package || { fail "unsigned package run failed"; cat "$work/out" >&2; }
[ "$(grep -c 'nothing is signed' "$work/out")" = 1 ] || fail "no one line saying nothing is signed"
for f in $(signed_files 2>/dev/null); do
  osslsigncode verify -CAfile "$work/cert.pem" -in "$dist/$f" >/dev/null 2>&1 && fail "$f: signed although signing was off"
done

[ $failures -eq 0 ] && echo "signing: all checks passed"
exit $((failures > 0))
