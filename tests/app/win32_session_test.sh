#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A user's first two sessions with korvel.exe under Xvfb and Wine, as on a
# Russian Windows, by mouse and keyboard. The first starts with an address
# on the command line, changes options on four pages (each clicked where the
# renderer puts it), types a folder with Cyrillic letters, presses "Старт"
# with the recording wget.exe beside the program, and "Закрыть". The files
# left beside the program and the command log are compared byte for byte, in
# code page 1251 with CR LF, and so is the command line wget.exe was given.
# The current folder holds a wget.exe and a wget.bat of a download's, which
# never run.
# The second session presses "Старт" and "Закрыть" again: the same command
# line and the same files show that every option came back into the window.
# Usage: win32_session_test.sh KORVEL_EXE WGET_EXE WINDOW_PLACES_EXE FIXTURES
#                            WINE_PREFIX
set -euo pipefail
korvel_exe=$(realpath "$1")
wget_exe=$(realpath "$2")
window_places_exe=$(realpath "$3")
expected=$(realpath "$4")
WINEPREFIX=$(realpath -m "$5")
export WINEPREFIX
scripts=$(realpath "$(dirname "$0")/../../scripts")
# shellcheck source=scripts/x-session.sh
source "$scripts/x-session.sh"
# shellcheck source=scripts/wine-prefix.sh
source "$scripts/wine-prefix.sh"
# shellcheck source=scripts/wine-session.sh
source "$scripts/wine-session.sh"

work=$(mktemp -d)
cleanup() {
  wineserver -k 2>/dev/null || true
  x_session_stop
  rm -rf "$work"
}
trap cleanup EXIT
# A portable copy: its files are written beside it.
program=$work/Korvel
mkdir -p "$program" "$work/cwd"
cp "$korvel_exe" "$wget_exe" "$program/"
cp "$wget_exe" "$work/cwd/"
printf 'echo planted > planted.txt\r\n' >"$work/cwd/wget.bat"
cd "$work/cwd"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# same EXPECTED ACTUAL ENCODING MESSAGE: compares two files byte for byte;
# when they differ, shows how, in UTF-8 with the line ends marked, and fails.
same() {
  cat "$1" >"$work/expected"
  cat "$2" >"$work/actual"
  cmp -s "$work/expected" "$work/actual" && return
  diff <(iconv -f "$3" -t UTF-8 "$work/expected" | cat -A) \
    <(iconv -f "$3" -t UTF-8 "$work/actual" | cat -A) >&2 || true
  fail "$4"
}

x_session_start
wine_prefix_make
wine_places_read "$window_places_exe"

runs=$program/wget-runs.txt
run_count() {
  if [[ -e $runs ]]; then grep -c -- '^--'$'\r''$' "$runs"; else echo 0; fi
}
has_runs() { (($(run_count) >= $1)); }

start_and_close() {
  local before
  before=$(run_count)
  wine_click SpeedButton1 # Старт
  wine_wait_until 60 has_runs $((before + 1)) || fail "wget.exe was not started"
  wine_click SpeedButton3 # Закрыть
  wine_korvel_wait_end || fail "korvel.exe ended with $?"
}

# The folders of this run written as the fixtures write them.
work_windows=$(winepath -w "$work" | tr -d '\r')
recorded_runs() {
  sed "s|${work_windows//\\/\\\\}|WORK|g" "$runs"
}

without_passwords() {
  grep -av -e '^http_passw=' -e '^proxy_passw=' "$1"
}

check_files() {
  local name
  for name in urlcache.vss dircache.vss; do
    same "$expected/$name" "$program/$name" CP1251 "$name differs"
  done
  same "$expected/option.log" "$work/cwd/option.log" CP1251 \
    "option.log differs"
  same "$expected/korvel.ini" <(without_passwords "$program/korvel.ini") \
    CP1251 "korvel.ini differs"
  local key
  for key in http_passw proxy_passw; do
    grep -aq "^$key=sealed:dpapi:[A-Za-z0-9+/]*=*"$'\r'"\$" \
      "$program/korvel.ini" || fail "$key is not sealed"
  done
  ! grep -aq 's3cret' "$program/korvel.ini" || fail "a password in the clear"
}

url=http://127.0.0.1:9/files/

# First session: no files at all.
wine_korvel_start "$program/korvel.exe" "$url" || fail "no window"
wine_click TabPage1                      # Главная
wine_click RadioButton2                  # Папку
wine_click CheckBox5                     # Параметры прокси по умолчанию: off
wine_click TabPage2                      # HTTP, FTP
wine_click CheckBox13                    # Логин/пароль
wine_type_into Edit3 korvel
wine_type_into MaskEdit2 's3cret pass'
wine_click CheckBox18                    # Пассивное соединение
wine_click TabPage3                      # Дополнительно
wine_click CheckBox3                     # Количество попыток
wine_type_into SpinEdit2 7
wine_click TabPage4                      # Для маньяков
wine_click CheckBox14                    # User-Agent
wine_type_into Edit4 Korvel-Test/1.0
wine_click CheckBox25                    # Записывать комм. строку
wine_click CheckBox12                    # Конвертировать абсолютные ссылки
# The folder's letters come from a Russian keyboard, the last keys typed:
# Wine turns a key into its character only when the program reads it, with
# the keyboard layout of that moment. So the layout changes once the program
# has read every key before, and stays Russian.
wine_click_drawn TabPage1
setxkbmap ru
wine_type_into ComboBox1 'Мои загрузки'  # В папку
start_and_close
same "$expected/wget-runs.txt" <(recorded_runs) UTF-8 \
  "wget.exe was started otherwise"
check_files
cp "$program/korvel.ini" "$work/first.ini"

# Second session: the same address, Старт, Закрыть.
wine_korvel_start "$program/korvel.exe" "$url" || fail "no window"
start_and_close
same <(cat "$expected/wget-runs.txt" "$expected/wget-runs.txt") \
  <(recorded_runs) UTF-8 "the second start started wget.exe otherwise"
check_files
same <(without_passwords "$work/first.ini") \
  <(without_passwords "$program/korvel.ini") CP1251 "korvel.ini changed"
echo "PASS"
