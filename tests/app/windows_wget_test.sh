#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The wget.exe that the packages carry beside korvel.exe, under Wine: wget
# 1.21.3 with OpenSSL, one program that needs only system DLLs, started as
# korvel.exe starts it with the parameter text that options of several pages
# compose, against the tests' HTTP server and an HTTPS one whose certificate
# authority the test makes: a file, a folder with the accepted types, a file
# behind a login, a broken file continued, a log into a Cyrillic folder. The
# certificate is refused with the bundle as installed and accepted once its
# authority is in the bundle beside a portable copy: so wget.ini beside
# wget.exe is read and names the bundle beside it.
#
#   windows_wget_test.sh INSTALLED PORTABLE WGET_EXE_RUN OBJDUMP
#
# INSTALLED and PORTABLE are folders of the program (the portable one is
# changed); WINEPREFIX names a prefix ready to run programs in.
set -euo pipefail
installed=$1
portable=$2
wget_exe_run=$3
objdump=$4
server=$(realpath "$(dirname "$0")/../support/http_server.py")

work=$(mktemp -d)
servers=()
cleanup() {
  local pid
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# As on a Russian Windows; no proxy of this machine's in the way.
windows() {
  timeout 120 env -u http_proxy -u https_proxy -u HTTP_PROXY -u HTTPS_PROXY \
    LC_ALL=ru_RU.UTF-8 wine "$@"
}
windows_path() { winepath -w "$1" 2>/dev/null | tr -d '\r'; }
# wget_exe WGET_EXE CASE URL FOLDER [LOGIN PASSWORD]: the case's options
# composed and handed to the wget.exe; its exit code.
wget_exe() {
  local program=$1 case=$2 url=$3 folder=$4
  shift 4
  mkdir -p "$folder"
  (cd "$work" && windows "$wget_exe_run" "$(windows_path "$program")" \
    "$case" "$url" "$(windows_path "$folder")" "$@") >&2
}
# serve NAME ARGUMENTS...: starts a server on the site; its port in $port.
serve() {
  local name=$1
  shift
  coproc "server_$name" {
    exec python3 "$server" --root "$work/site" --log "$work/$name.log" "$@"
  }
  local pid_var="server_${name}_PID" out_var="server_$name[0]"
  servers+=("${!pid_var}")
  read -r -t 60 _ port <&"${!out_var}" || fail "the $name server did not start"
}
listing() { (cd "$1" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' '); }

# The program and what it needs.
version=$(windows "$installed/wget.exe" --version | tr -d '\r')
grep -q '^GNU Wget 1\.21\.3 ' <<<"$version" || fail "not wget 1.21.3: $version"
grep -q '+ssl/openssl' <<<"$version" || fail "no OpenSSL: $version"
system_dlls='^(advapi32|bcrypt|crypt32|gdi32|kernel32|msvcrt|user32|ws2_32)\.dll$'
imports=$("$objdump" -p "$installed/wget.exe" | sed -n 's/^\s*DLL Name: //p')
[[ -n $imports ]] || fail "no imports read from wget.exe"
if unexpected=$(tr '[:upper:]' '[:lower:]' <<<"$imports" | grep -Ev "$system_dlls"); then
  fail "wget.exe imports DLLs other than the system's: $unexpected"
fi

# The site.
mkdir -p "$work/site/tree/sub"
echo "payload" >"$work/site/file.txt"
printf '<a href="a.txt">a</a> <a href="b.jpg">b</a> <a href="sub/">sub</a>\n' \
  >"$work/site/tree/index.html"
echo "a" >"$work/site/tree/a.txt"
echo "b" >"$work/site/tree/b.jpg"
printf '<a href="c.txt">c</a>\n' >"$work/site/tree/sub/index.html"
echo "c" >"$work/site/tree/sub/c.txt"
seq 1 20000 >"$work/site/big.txt"
printf 'korvel:s3cret pass' >"$work/login"

serve http
http=http://127.0.0.1:$port

wget_exe "$installed/wget.exe" file "$http/file.txt" "$work/file" ||
  fail "a file: wget.exe ended with $?"
cmp "$work/site/file.txt" "$work/file/file.txt" || fail "a file differs"

wget_exe "$installed/wget.exe" recursive "$http/tree/" "$work/tree" ||
  fail "a folder: wget.exe ended with $?"
[[ $(listing "$work/tree") == "tree tree/a.txt tree/sub tree/sub/c.txt " ]] ||
  fail "a folder with the accepted types gave: $(listing "$work/tree")"

# The broken file: its first part differs from the server's, so that a
# download from the start shows.
mkdir -p "$work/continue"
head -c 30000 /dev/zero | tr '\0' x >"$work/continue/big.txt"
wget_exe "$installed/wget.exe" continue "$http/big.txt" "$work/continue" ||
  fail "continuing: wget.exe ended with $?"
cmp <(head -c 30000 /dev/zero | tr '\0' x; tail -c +30001 "$work/site/big.txt") \
  "$work/continue/big.txt" || fail "the broken file was not continued"

cyrillic=$work/Загрузки
wget_exe "$installed/wget.exe" log "$http/file.txt" "$cyrillic" ||
  fail "the log: wget.exe ended with $?"
cmp "$work/site/file.txt" "$cyrillic/file.txt" || fail "no file in $cyrillic"
grep -q 'file.txt' "$cyrillic/wget.log" || fail "no log in $cyrillic"

serve login --auth-file "$work/login"
wget_exe "$installed/wget.exe" login "http://127.0.0.1:$port/file.txt" \
  "$work/login-dl" korvel 's3cret pass' || fail "a login: wget.exe ended with $?"
cmp "$work/site/file.txt" "$work/login-dl/file.txt" || fail "no file behind the login"
# The log's fields are percent-encoded; this login's Base64 has no padding.
grep -q "Basic%20$(base64 <"$work/login")" "$work/login.log" ||
  fail "the login did not arrive"

# HTTPS with a certificate authority of the test's own.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Korvel Test CA" \
  -keyout "$work/ca.key" -out "$work/ca.crt" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=127.0.0.1" \
  -keyout "$work/server.key" -out "$work/server.csr" 2>/dev/null
openssl x509 -req -days 2 -in "$work/server.csr" -CA "$work/ca.crt" \
  -CAkey "$work/ca.key" -CAcreateserial -out "$work/server.crt" \
  -extfile <(printf 'subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n') \
  2>/dev/null
serve https --tls-cert "$work/server.crt" --tls-key "$work/server.key"
https=https://127.0.0.1:$port
status=0
wget_exe "$installed/wget.exe" file "$https/file.txt" "$work/refused" || status=$?
((status == 5)) || fail "an unknown authority: wget.exe ended with $status, not 5"
[[ ! -e $work/refused/file.txt ]] || fail "a file from an unknown authority"
cat "$work/ca.crt" >>"$portable/ca-certificates.crt"
wget_exe "$portable/wget.exe" file "$https/file.txt" "$work/https" ||
  fail "HTTPS: wget.exe ended with $?"
cmp "$work/site/file.txt" "$work/https/file.txt" || fail "HTTPS gave no file"
echo "wget.exe: $(head -n 1 <<<"$version"), downloads as composed"
