#!/bin/sh
# Signing the Windows downloads: a Windows tree of the test's own, configured with a
# throwaway self-signed certificate made here, signs glintorb.exe and the installer so that
# osslsigncode reads their signatures back, and the signed program still starts under Wine
# and ends with status 0 on Ctrl+X; the build tree given no certificate signed nothing.
# Run as: signing.sh source-directory work-directory unsigned-glintorb.exe unsigned-setup.exe
set -eu
source=$1
work=$2
unsigned_program=$3
unsigned_setup=$4

. "$(dirname "$0")/x_session.sh"

# A signature osslsigncode reads and finds sound, with the throwaway certificate trusted.
signed() {
  osslsigncode verify -CAfile "$work/certificate.pem" -in "$1" >"$work/verify.out" 2>&1 \
    && grep -q '^Signature verification: ok' "$work/verify.out"
}

for made in "$unsigned_program" "$unsigned_setup"; do
  if osslsigncode verify -in "$made" >"$work/verify.out" 2>&1; then
    fail "$(basename "$made") of the build given no certificate carries a signature: $(cat "$work/verify.out")"
  fi
done
echo "without a certificate: no signature on $(basename "$unsigned_program") or $(basename "$unsigned_setup")"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Glintorb throwaway test signer" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$work/key.pem" -out "$work/certificate.pem" >"$work/openssl.out" 2>&1 \
  || fail "openssl made no certificate: $(cat "$work/openssl.out")"
tree=$work/build
cmake -S "$source" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64-x86_64.cmake" -DGLINTORB_TESTS=OFF \
  -DGLINTORB_SIGNING_CERTIFICATE="$work/certificate.pem" -DGLINTORB_SIGNING_KEY="$work/key.pem" >"$work/build.out" 2>&1 \
  && cmake --build "$tree" -j 2 --target glintorb_windows_packages >>"$work/build.out" 2>&1 \
  || fail "the signed build failed: $(tail -n 20 "$work/build.out")"
program=$tree/windows/package/glintorb.exe
setup=$(ls "$tree"/glintorb-*-windows-x86_64-setup.exe)
for made in "$program" "$setup"; do
  signed "$made" || fail "$(basename "$made") is not signed soundly: $(cat "$work/verify.out")"
done
echo "signed: $(basename "$program") and $(basename "$setup")"

start_x_session
wine "$program" &
game=$!
cleanup_pids="$cleanup_pids $game"
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Glintorb$' | head -n 1) \
  || fail "the signed program showed no window"
xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers ctrl+x
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "the signed program ended with status $status after Ctrl+X"
echo "the signed program started and ended with status 0"
