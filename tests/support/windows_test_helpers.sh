# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the tests of the Windows packages share (windows_packages_test.sh and
# windows_wget_test.sh, which it runs). Sourced with the folder that ru_RU
# is compiled in:
#
#   source tests/support/windows_test_helpers.sh LOCALES
#
#   fail MESSAGE           says what failed and ends the test
#   windows PROGRAM ARG... runs a program under Wine as on a Russian
#                          Windows, never for long, so that the clean-up runs
#   windows_path PATH      the path as Windows names it
#   listing FOLDER         the names in a folder, in byte order, each
#                          followed by a blank
#   imports_only OBJDUMP PROGRAM DLLS
#                          fails unless the program imports only DLLs of
#                          DLLS (names without .dll, separated by |)
#   unproxied              env without this machine's proxy, a command's
#                          start

windows_test_locales=$1
unproxied=(env -u http_proxy -u https_proxy -u HTTP_PROXY -u HTTPS_PROXY)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
windows() {
  timeout 120 "${unproxied[@]}" LC_ALL=ru_RU.UTF-8 \
    LOCPATH="$windows_test_locales" wine "$@"
}
windows_path() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }
listing() {
  find "$1" -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' '
}
imports_only() {
  local objdump=$1 program=$2 dlls=$3 imports unexpected
  imports=$("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p')
  [[ -n $imports ]] || fail "no imports read from ${program##*/}"
  if unexpected=$(tr '[:upper:]' '[:lower:]' <<<"$imports" |
      grep -Ev "^($dlls)\.dll$"); then
    fail "${program##*/} imports DLLs other than $dlls: $unexpected"
  fi
}
