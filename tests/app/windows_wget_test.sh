#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The wget.exe that the packages carry beside korvel.exe, under Wine: wget
# 1.21.3 with OpenSSL, one program that needs only system DLLs, against the
# tests' HTTP server and an HTTPS one whose certificate authority the test
# makes: a file, a folder with the accepted types, a file behind a login, a
# broken file continued, a log into a Cyrillic folder. Each download is
# started twice over: as korvel.exe starts it, with the parameter text that
# options of several pages compose; then by «Старт» in the installed
# korvel.exe, started by its Start-menu entry on an X display of the test's
# own, its options as a user saved them and its address typed. The
# certificate is refused with the bundle as installed and accepted once its
# authority is in the bundle: so wget.ini beside wget.exe is read and names
# the bundle beside it.
#
#   windows_wget_test.sh INSTALLED PORTABLE WGET_EXE_RUN OBJDUMP ENTRY \
#                        WINDOW_PLACES_EXE
#
# INSTALLED and PORTABLE are folders of the program (the portable one is
# changed, the installed one left as it was), ENTRY the Start-menu entry of
# the installed one; WINEPREFIX names a prefix ready to run programs in,
# LOCPATH where ru_RU is compiled.
set -euo pipefail
installed=$1
portable=$2
wget_exe_run=$3
objdump=$4
entry=$5
window_places_exe=$6
support=$(realpath "$(dirname "$0")/../support")
scripts=$(realpath "$(dirname "$0")/../../scripts")
# shellcheck source=tests/support/windows_test_helpers.sh
source "$support/windows_test_helpers.sh" "$LOCPATH"

work=$(mktemp -d)
servers=()
drawn=""
cleanup() {
  local pid
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  # The prefix as it came, with no program of it left on the display.
  if [[ -n $drawn ]]; then
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f \
      >/dev/null 2>&1 || true
    wineserver -k 2>/dev/null || true
    ! declare -F x_session_stop >/dev/null || x_session_stop
  fi
  rm -rf "$work"
}
trap cleanup EXIT
# serve NAME ARGUMENTS...: starts a server on the site; its port in $port.
serve() {
  local name=$1
  shift
  coproc "server_$name" {
    exec python3 "$support/http_server.py" --root "$work/site" --log "$work/$name.log" "$@"
  }
  local pid_var="server_${name}_PID" out_var="server_$name[0]"
  servers+=("${!pid_var}")
  read -r -t 60 _ port <&"${!out_var}" || fail "the $name server did not start"
}

# The program and what it needs.
version=$(windows "$installed/wget.exe" --version | tr -d '\r')
grep -q '^GNU Wget 1\.21\.3 ' <<<"$version" || fail "not wget 1.21.3: $version"
grep -q '+ssl/openssl' <<<"$version" || fail "no OpenSSL: $version"
imports_only "$objdump" "$installed/wget.exe" \
  'advapi32|bcrypt|crypt32|gdi32|kernel32|msvcrt|user32|ws2_32'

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
# What a broken file continued holds: its first part differs from the
# server's, so that a download from the start shows.
broken() { head -c 30000 /dev/zero | tr '\0' x; }
{ broken; tail -c +30001 "$work/site/big.txt"; } >"$work/continued.txt"

# What each case leaves in its folder, once it has.
has_file() { cmp -s "$work/site/file.txt" "$1/file.txt"; }
has_tree() { [[ $(listing "$1") == "tree tree/a.txt tree/sub tree/sub/c.txt " ]]; }
has_continued() { cmp -s "$work/continued.txt" "$1/big.txt"; }
has_log() { has_file "$1" && grep -qs 'file.txt' "$1/wget.log"; }
# The log's fields are percent-encoded; this login's Base64 has no padding.
login_arrived() {
  has_file "$1" && grep -q "Basic%20$(base64 <"$work/login")" "$work/login.log"
}

# composed PROGRAM CASE URL FOLDER [LOGIN PASSWORD]: the case's options
# composed and handed to that wget.exe as korvel.exe does; its exit code.
composed() {
  local program=$1 case=$2 url=$3 folder=$4
  shift 4
  (cd "$work" && windows "$wget_exe_run" "$(windows_path "$program")" \
    "$case" "$url" "$(windows_path "$folder")" "$@") >&2
}
# download HOW OUTCOME CASE URL FOLDER [LOGIN PASSWORD]: the case's download
# into a new folder, started HOW: composed for the installed wget.exe or
# for the portable one (installed, portable), or by «Старт» (pressed);
# fails unless the folder then shows the OUTCOME.
download() {
  local how=$1 outcome=$2 case=$3 url=$4 folder=$5
  mkdir -p "$folder"
  [[ $case != continue ]] || broken >"$folder/big.txt"
  if [[ $how == pressed ]]; then
    pressed "$outcome" "${@:3}"
    return
  fi
  local program=$installed/wget.exe
  [[ $how != portable ]] || program=$portable/wget.exe
  composed "$program" "${@:3}" || fail "$case from $url: wget.exe ended with $?"
  "$outcome" "$folder" || fail "$case from $url: not $outcome: $(listing "$folder")"
}

serve http
http=http://127.0.0.1:$port
serve login --auth-file "$work/login"
http_login=http://127.0.0.1:$port

# The cases, by each way of starting, from a site.
downloads() { # HOW SITE FOLDER
  local how=$1 site=$2 folder=$3
  download "$how" has_file file "$site/file.txt" "$folder/file"
  download "$how" has_tree recursive "$site/tree/" "$folder/tree"
  download "$how" has_continued continue "$site/big.txt" "$folder/continue"
  download "$how" has_log log "$site/file.txt" "$folder/Загрузки"
}
downloads installed "$http" "$work/composed"
download installed login_arrived login "$http_login/file.txt" \
  "$work/composed/login" korvel 's3cret pass'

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
composed "$installed/wget.exe" file "$https/file.txt" "$work/refused" || status=$?
((status == 5)) || fail "an unknown authority: wget.exe ended with $status, not 5"
[[ ! -e $work/refused/file.txt ]] || fail "a file from an unknown authority"
cat "$work/ca.crt" >>"$portable/ca-certificates.crt"
downloads portable "$https" "$work/composed-https"

# «Старт» in the installed korvel.exe. Wine draws on the test's display
# once every program of the prefix has ended, its desktop's too.
wineserver -k 2>/dev/null || true
drawn=yes
windows reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11 /f >/dev/null
wineserver -k 2>/dev/null || true
# shellcheck source=scripts/x-session.sh
source "$scripts/x-session.sh"
# shellcheck source=scripts/wine-prefix.sh
source "$scripts/wine-prefix.sh"
# shellcheck source=scripts/wine-session.sh
source "$scripts/wine-session.sh"
x_session_start
russian=("${unproxied[@]}" LC_ALL=ru_RU.UTF-8)
wine_places_read "$window_places_exe"
korvel_exe="$(windows_path "$installed")\\korvel.exe"

# The options of a case as the user saved them: «Записывать комм. строку»
# off, so that the command's log is not written into the Downloads folder.
settings_of() { # CASE
  printf '%s\n' '[options]' save_options=1 save_command=0
  case $1 in
    recursive)
      printf '%s\n' downfile=0 downdir=1 include_subdirs=1 no_local_subdirs=0 \
        no_sitename_dirs=1 only_types=1 string_only_types=txt ;;
    login) printf '%s\n' enable_http_passw=1 http_login=korvel ;;
    continue) printf '%s\n' continue_exist=1 ;;
    log) printf '%s\n' save_log=1 log_dir=downloaddir ;;
  esac
}
in_code_page() { sed 's/$/\r/' | iconv -f UTF-8 -t CP1251; }
korvel_ended() { ! pgrep -f -- "${korvel_exe//\\/.}" >/dev/null; }
# The requests the servers have had.
requests() { cat "$work"/*.log | wc -l; }
asked_since() { (($(requests) > $1)); }
closed() {
  korvel_ended || {
    wine_click SpeedButton3 2>/dev/null # Закрыть
    wine_wait_until 10 korvel_ended
  }
}
# pressed OUTCOME CASE URL FOLDER [LOGIN PASSWORD]: the case's options saved
# beside the installed program, with the folder it last downloaded into; then
# the program started by its Start-menu entry, the address typed (and the
# password, which is only saved sealed), «Старт» pressed, the download
# awaited and «Закрыть» pressed.
pressed() {
  local outcome=$1 case=$2 url=$3 folder=$4
  settings_of "$case" | in_code_page >"$installed/korvel.ini"
  windows_path "$folder" | in_code_page >"$installed/dircache.vss"
  wine_korvel_start start /unix "$entry" || fail "$case: no window"
  wine_type_into UrlEdit "$url"
  if [[ $case == login ]]; then
    wine_click TabPage2 # HTTP, FTP
    wine_type_into MaskEdit2 "$6"
  fi
  local before
  before=$(requests)
  wine_click SpeedButton1 # Старт
  # Clicked again when no request comes: a click may be lost as Wine's
  # notification area changes (see Закрыть below).
  wine_wait_until 20 asked_since "$before" || wine_click SpeedButton1
  wine_wait_until 60 "$outcome" "$folder" || {
    tail -n 5 "$work"/*.log >&2
    fail "$case from $url by «Старт»: not $outcome: $(listing "$folder")"
  }
  # A click that comes while the notification of the download's end
  # appears is lost: «Закрыть» is clicked until the program has ended.
  wine_wait_until 60 closed || fail "korvel.exe did not end"
}

downloads pressed "$http" "$work/pressed"
download pressed login_arrived login "$http_login/file.txt" \
  "$work/pressed/login" korvel 's3cret pass'
cp "$installed/ca-certificates.crt" "$work/bundle"
cat "$work/ca.crt" >>"$installed/ca-certificates.crt"
downloads pressed "$https" "$work/pressed-https"
cp "$work/bundle" "$installed/ca-certificates.crt"
rm -f "$installed"/{korvel.ini,dircache.vss,urlcache.vss}
echo "wget.exe: $(head -n 1 <<<"$version"), downloads as composed and by «Старт»"
