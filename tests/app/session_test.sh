#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A user's first two sessions with the real program under Xvfb, by mouse and
# keyboard: options changed on four pages, Start with a recording wget and no
# terminal on PATH, "Закрыть"; then the files left in the XDG places, byte for
# byte. The second session, started with the same address, presses Start and
# closes again: the same wget arguments and the same files show that every
# option came back into the window.
# Usage: session_test.sh KORVEL FIXTURES
set -euo pipefail
korvel=$1
expected=$2
source "$(dirname "$0")/../../scripts/x-session.sh"

work=$(mktemp -d)
trap 'x_session_stop; rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home" "$work/cwd" "$work/run"
chmod 700 "$work/run"
recorder "$work/wget.args" >"$work/bin/wget"
chmod +x "$work/bin/wget"
[[ ! -e $(dirname "$korvel")/korvel.ini ]] ||
  { echo "a korvel.ini beside $korvel would be used instead" >&2; exit 1; }
cd "$work/cwd"
x_session_start

url=http://127.0.0.1:9/files/
config=$work/home/.config/korvel
state=$work/home/.local/state/korvel

# Only the recording wget is on PATH: no terminal window opens and wget is
# started directly. No XDG variable is set, so the default places are used.
run_korvel() {
  korvel_start env -i DISPLAY="$DISPLAY" HOME="$work/home" PATH="$work/bin" \
    LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/run" "$korvel" "$@"
}

start_and_close() {
  local records_before
  records_before=$(grep -c -- '^--$' "$work/wget.args" 2>/dev/null || true)
  click 70 246  # Старт
  for _ in $(seq 50); do
    (($(grep -c -- '^--$' "$work/wget.args" 2>/dev/null || true) > \
      records_before)) && break
    sleep 0.1
  done
  click 356 246  # Закрыть
  korvel_wait_end
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# wget's recorded arguments; the startup file is korvel-wget's descriptor,
# named with korvel-wget's process number, which the fixture writes as PID.
wget_args() {
  sed 's#^--config=/proc/[0-9]*/fd/#--config=/proc/PID/fd/#' "$work/wget.args"
}

# The file's bytes, the sealed password lines left out.
without_passwords() {
  grep -av -e '^http_passw=' -e '^proxy_passw=' "$1"
}

check_files() {
  cmp "$expected/urlcache.vss" "$state/urlcache.vss" ||
    fail "urlcache.vss differs"
  cmp "$expected/dircache.vss" "$state/dircache.vss" ||
    fail "dircache.vss differs"
  cmp "$expected/option.log" "$work/cwd/option.log" || fail "option.log differs"
  cmp "$expected/korvel.ini" <(without_passwords "$config/korvel.ini") ||
    fail "korvel.ini differs"
  for key in http_passw proxy_passw; do
    grep -aq "^$key=sealed:v2:[A-Za-z0-9+/]*=*"$'\r'"\$" "$config/korvel.ini" ||
      fail "$key is not sealed"
  done
  ! grep -aq 's3cret' "$config/korvel.ini" || fail "a password in the clear"
  [[ $(stat -c %a "$work/home/.local/share/korvel/seal.key") == 600 ]] ||
    fail "the seal key is readable by others"
}

# First session: no files at all.
run_korvel
show_page 1                      # Главная
click 27 85                      # Папку
click 287 55                     # Параметры прокси по умолчанию: off
type_into 150 165 downloads      # В папку
show_page 2                      # HTTP, FTP
click 23 57                      # Логин/пароль
type_into 230 55 korvel
type_into 340 55 's3cret pass'
click 25 108                     # Пассивное соединение
show_page 3                      # Дополнительно
click 30 63                      # Количество попыток
type_into 240 62 7
show_page 4                      # Для маньяков
click 315 50                     # User-Agent
type_into 350 78 Korvel-Test/1.0
click 314 117                    # Записывать комм. строку
click 31 129                     # Конвертировать абсолютные ссылки
type_into 200 212 "$url"         # URL:
start_and_close
cmp "$expected/wget.args" <(wget_args) || fail "wget's arguments differ"
check_files
cp "$config/korvel.ini" "$work/first.ini"

# Second session: the same address from the command line, Start, Закрыть.
run_korvel "$url"
start_and_close
cmp <(cat "$expected/wget.args" "$expected/wget.args") <(wget_args) ||
  fail "the second start gave other arguments"
check_files
# The sealed passwords too, byte for byte: the one Start unsealed and the
# one never needed.
cmp "$work/first.ini" "$config/korvel.ini" || fail "korvel.ini changed"
[[ ! -e $(dirname "$korvel")/korvel.ini ]] || fail "korvel.ini beside the program"
echo "PASS"
