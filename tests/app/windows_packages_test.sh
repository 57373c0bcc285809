#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows packages as a user meets them, under Wine in a throw-away copy
# of the tests' prefix: CPack makes the installer and the portable ZIP; the
# installer, run silently, puts the program and its help texts into the
# user's programs folder, a Start-menu entry and an uninstall entry for that
# user alone; the program starts from there, keeps its files beside itself
# and ends when asked to close; the uninstaller takes away what was
# installed and leaves the user's files. The installer registers korvel.exe
# for ftp:// links, without taking the default away; the registered command
# brings a link into the URL field; the uninstaller removes exactly that.
#
#   windows_packages_test.sh BUILD_DIR SOURCE_DIR OBJDUMP ANSWER_DIALOGS \
#                            WINDOW_TEXTS WGET_EXE_RUN WGET_DIR WINDOW_PLACES
# WGET_DIR is the folder of the wget.exe the packages carry, or empty.
set -euo pipefail
build=$1
source=$2
objdump=$3
answer_dialogs=$4
window_texts=$5
wget_exe_run=$6
wget_dir=$7
window_places=$8
# shellcheck source=tests/support/windows_test_helpers.sh
source "$source/tests/support/windows_test_helpers.sh" "$build/locale"

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
program_pid=""
cleanup() {
  if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# A folder of the user's, by its environment variable, as a path here.
user_folder() {
  winepath -u "$(windows cmd /c echo "%$1%" | tr -d '\r')" 2>/dev/null
}
registered() { windows reg query "$1" >/dev/null 2>&1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >/dev/null
installer=$(echo "$work"/packages/korvel-*-windows-x64.exe)
zip=$(echo "$work"/packages/korvel-*-windows-x64.zip)
[[ -f $installer && -f $zip ]] || fail "cpack made no installer or ZIP"
# Wine grants every request; Windows would show the UAC prompt for any
# other level.
grep -aq 'requestedExecutionLevel level="asInvoker"' "$installer" ||
  fail "the installer asks for more than the user's own rights"

cp -a "$build/wine-prefix" "$WINEPREFIX"
windows "$installer" /S || fail "the installer failed ($?)"
folder="$(user_folder LOCALAPPDATA)/Programs/Korvel"
entry="$(user_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/Korvel.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvel'

# What landed: the ZIP's files and the uninstaller.
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
portable=$(echo "$work"/zip/korvel-*-windows-x64)
carried() {
  { printf '%s\n' korvel.exe readme.txt wget.txt "$@"
    [[ -z $wget_dir ]] || find "$wget_dir" -mindepth 1 -printf '%P\n'
  } | LC_ALL=C sort | tr '\n' ' '
}
[[ $(listing "$folder") == "$(carried Uninstall.exe)" ]] ||
  fail "installed: $(listing "$folder")"
[[ $(listing "$portable") == "$(carried)" ]] ||
  fail "in the ZIP: $(listing "$portable")"
for name in $(carried); do
  [[ -d $folder/$name ]] || cmp "$folder/$name" "$portable/$name" ||
    fail "$name differs in the ZIP"
done
# The Windows help texts as Notepad reads them: code page 1251, CR LF.
for name in readme.txt wget.txt; do
  sed 's/$/\r/' "$source/packaging/windows/$name" | iconv -f UTF-8 -t CP1251 |
    cmp - "$folder/$name" || fail "$name is not the source in code page 1251"
done
# They speak of Windows: where wget.exe goes, where the files are, that
# wget.exe has the passwords on its command line, and what Wget2 changes.
help_text() {
  local name
  for name; do iconv -f CP1251 -t UTF-8 "$folder/$name"; done | tr -d '\r'
}
readme=$(help_text readme.txt)
for phrase in 'рядом с korvel.exe' '%APPDATA%\Korvel' 'в его командной строке' \
  'ищет wget2.exe' 'У Wget2 нет FTP'; do
  grep -qF "$phrase" <<<"$readme" || fail "readme.txt does not say: $phrase"
done
grep -qF 'wget.exe --help' <<<"$(help_text wget.txt)" ||
  fail "wget.txt names no wget.exe --help"
if grep -E '~/|seal\.key|man wget|пакет wget' <<<"$(help_text readme.txt wget.txt)"; then
  fail "the Windows help texts speak of Linux"
fi
# One self-contained program: the C++ runtime inside, system DLLs only, and
# not those it loads on first use (comdlg32, crypt32), which would cost
# every start-up.
imports_only "$objdump" "$folder/korvel.exe" \
  'advapi32|comctl32|gdi32|kernel32|msvcrt|ole32|oleaut32|shell32|shlwapi|user32|uxtheme'

[[ -f $entry ]] || fail "no Start-menu entry"
grep -aqF 'Programs\Korvel\korvel.exe' "$entry" ||
  fail "the Start-menu entry does not start the installed korvel.exe"
# It starts Korvel in the user's Downloads folder, where «[текущая]» then
# downloads, not beside korvel.exe.
start_folder=$(python3 "$source/tests/app/shortcut_working_folder.py" "$entry")
[[ $start_folder == 'C:\users\'*'\Downloads' ]] ||
  fail "the Start-menu entry starts Korvel in '$start_folder'"
registered "$key" || fail "no uninstall entry for the user"
! registered "${key/HKCU/HKLM}" || fail "an uninstall entry for the machine"
# The installer and the list of installed programs name the version the
# about box shows.
shown=$(sed -n 's/.*"Korvel v\.\([^"]*\)".*/\1/p' "$source/src/ui/about_box.cpp")
[[ -n $shown ]] || fail "no version in the about box"
registry_value() {
  windows reg query "$key" /v "$1" | tr -d '\r' | sed -n "s/^ *$1 *REG_SZ *//p"
}
[[ $(registry_value DisplayVersion) == "$shown" ]] ||
  fail "installed programs show version '$(registry_value DisplayVersion)'"
grep -qxF "BrandingText \"Korvel $shown\"" "$work"/packages/_CPack_Packages/*/NSIS/project.nsi ||
  fail "the installer's branding line does not name Korvel $shown"

if [[ -n $wget_dir ]]; then
  LOCPATH="$build/locale" "$source/tests/app/windows_wget_test.sh" \
    "$folder" "$portable" "$wget_exe_run" "$objdump" "$entry" "$window_places"
fi

# ftp:// links: the class and the capability for the user, the default left
# alone.
ftp_class='HKCU\Software\Classes\Korvel.Url.ftp'
capabilities='HKCU\Software\Korvel\Capabilities'
# A value of a key (NAME empty: its default), as reg prints it; the name of
# the default is in the console's code page.
value() { # KEY NAME
  local name=(/v "$2")
  [[ -n $2 ]] || name=(/ve)
  windows reg query "$1" "${name[@]}" 2>/dev/null | tr -d '\r' |
    LC_ALL=C sed -n 's/^ *\(([^)]*)\|[^ ]*\) *REG_[A-Z_]* *//p'
}
command=$(value "$ftp_class\shell\open\command" "")
[[ $command == "\"$(windows_path "$folder")\\korvel.exe\" \"%1\"" ]] ||
  fail "the ftp class's command: $command"
[[ $(value "$capabilities\URLAssociations" ftp) == Korvel.Url.ftp ]] ||
  fail "no ftp in the capabilities"
[[ $(value 'HKCU\Software\RegisteredApplications' Korvel) == \
  'Software\Korvel\Capabilities' ]] || fail "not among the registered applications"
! registered 'HKCU\Software\Classes\ftp\shell' ||
  fail "the installer took the ftp default"

# The registered command, as the shell runs it for a link: the link is the
# URL text of the window that opens. Then the program is asked to close as
# the desktop asks it, until it has ended: a request that comes before its
# window only closes a window that is not the program's.
link='ftp://ftp.example.org/pub/файл 1.iso'
eval "set -- ${command//%1/$link}"
windows "$@" &
program_pid=$!
texts=$(windows "$window_texts" "Korvel v.") || fail "no window for the link"
texts=${texts//$'\r'/}
grep -qxF "$link" <<<"$texts" || fail "the link is not the URL: $texts"
for _ in $(seq 120); do
  kill -0 "$program_pid" 2>/dev/null || break
  windows taskkill /im korvel.exe >/dev/null 2>&1 || true
  sleep 0.5
done
kill -0 "$program_pid" 2>/dev/null && fail "korvel.exe did not close"
wait "$program_pid" || fail "korvel.exe ended with $?"
program_pid=""
[[ -f $folder/korvel.ini ]] ||
  fail "korvel.exe kept no korvel.ini beside itself"

# Installed again: over the same copy, the user's files kept.
windows "$installer" /S || fail "the second installer failed ($?)"
[[ $(listing "$folder") == "$(carried Uninstall.exe dircache.vss korvel.ini urlcache.vss)" ]] ||
  fail "installed over: $(listing "$folder")"
# Installed into another folder: it takes the first copy's place, with the
# user's files, and one uninstall entry for it.
windows "$installer" /S '/D=C:\Korvel2' || fail "the installer into C:\Korvel2 failed ($?)"
timeout 120 wineserver -w || fail "the earlier copy's uninstaller did not end"
moved="$WINEPREFIX/drive_c/Korvel2"
[[ ! -e $folder ]] || fail "left of the earlier copy: $(listing "$folder")"
[[ $(listing "$moved") == "$(carried Uninstall.exe dircache.vss korvel.ini urlcache.vss)" ]] ||
  fail "installed elsewhere: $(listing "$moved")"
[[ $(registry_value InstallLocation) == 'C:\Korvel2' ]] ||
  fail "the uninstall entry names '$(registry_value InstallLocation)'"
grep -aqF 'Korvel2\korvel.exe' "$entry" ||
  fail "the Start-menu entry does not start the copy installed last"
folder=$moved

# Uninstalled silently: the settings and histories stay.
windows "$folder/Uninstall.exe" /S || fail "the uninstaller failed ($?)"
# The uninstaller runs on from a copy of itself: wait for every process.
timeout 120 wineserver -w || fail "the uninstaller did not end"
[[ $(listing "$folder") == "dircache.vss korvel.ini urlcache.vss " ]] ||
  fail "left after uninstalling: $(listing "$folder")"
[[ ! -e $entry ]] || fail "the Start-menu entry is left"
! registered "$key" || fail "the uninstall entry is left"
for left in "$ftp_class" 'HKCU\Software\Korvel'; do
  ! registered "$left" || fail "$left is left"
done
[[ -z $(value 'HKCU\Software\RegisteredApplications' Korvel) ]] ||
  fail "Korvel is left among the registered applications"

# Installed there again and uninstalled by a user who says yes to removing
# the settings and histories: those beside the program and those in the
# user's application data go too.
windows "$installer" /S '/D=C:\Korvel2' || fail "the third installer failed ($?)"
data="$(user_folder APPDATA)/Korvel"
mkdir -p "$data" && touch "$data/korvel.ini" "$data/urlcache.vss"
windows "$folder/Uninstall.exe" &
answers=$(windows "$answer_dialogs" | tr -d '\r') || fail "the uninstaller showed no window"
timeout 120 wineserver -w || fail "the uninstaller did not end"
[[ $answers == yes ]] || fail "the uninstaller's questions: '$answers'"
[[ ! -e $folder ]] || fail "left after uninstalling with yes: $(listing "$folder")"
[[ ! -e $data ]] || fail "left in the application data: $(listing "$data")"
echo "installed, started, closed, installed again and uninstalled: $(basename "$installer")"
