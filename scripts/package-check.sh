#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a built tree and checks it as a user meets
# it: its dependencies, its files, the desktop entry, the AppStream data and
# the manual page through their validators, the desktop's choice of Korvel
# for ftp:// links in a clean home, and the packaged program under Xvfb with
# a clean home of its own, started by the desktop entry's command in the
# home folder: it opens with an ftp:// address and starts nothing until
# Старт, which downloads «[текущая]» into ~/Downloads, not the home folder;
# it finds its help text, and on SIGTERM leaves its files in the XDG
# places, nothing beside itself.
#
# Usage: scripts/package-check.sh [BUILD_FOLDER]      (default: build)
#
# The package goes into the system (apt-get install, removed again at the
# end) only as root with KORVEL_PACKAGE_INSTALL=1, or on CI (CI set, not
# "false"): a throwaway machine. Anywhere else it is unpacked into a
# temporary folder and the program runs from there, so a developer's system
# is never touched. The tools come from scripts/setup.sh.
set -euo pipefail
source_folder=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source_folder/build}" && pwd)
source "$source_folder/scripts/x-session.sh"

work=$(mktemp -d)
installed_here=""
cleanup() {
  x_session_stop
  if [[ -n $installed_here ]]; then
    env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q korvel >/dev/null ||
      true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in cpack dpkg-deb dpkg-shlibdeps file desktop-file-validate \
  update-desktop-database xdg-mime appstreamcli groff man Xvfb xdotool; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/setup.sh"
done

install_into_system() {
  [[ $(id -u) -eq 0 ]] || return 1
  [[ ${KORVEL_PACKAGE_INSTALL:-} == 1 ]] && return 0
  [[ -n ${CI:-} && ${CI:-} != false && ${CI:-} != 0 ]]
}

# The package.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" \
  >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack"; }
debs=("$work"/package/korvel_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "no single korvel_*.deb"
deb=${debs[0]}
echo "built $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libsodium23 libdbus-1-3 wget xdg-utils; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "Depends lacks $package: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ $recommends == *x-terminal-emulator* ]] ||
  fail "Recommends names no terminal"
[[ $recommends == *qt6-translations-l10n* ]] ||
  fail "Recommends lacks Qt's translations"

# Its files: in the system, or unpacked into a folder.
if install_into_system; then
  if dpkg-query -W -f='${Status}' korvel 2>/dev/null | grep -q "ok installed"; then
    fail "korvel is installed already; this check would replace it"
  fi
  install=(env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb")
  installed_here=1
  if ! "${install[@]}" >"$work/apt.log" 2>&1; then
    # A fresh machine may have no package lists yet.
    env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null
    "${install[@]}" >"$work/apt.log" 2>&1 ||
      { cat "$work/apt.log" >&2; fail "apt-get install"; }
  fi
  root=""
  echo "installed with apt-get"
else
  root=$work/root
  dpkg-deb -x "$deb" "$root"
  echo "unpacked into a temporary folder (not installing into the system)"
fi

id=org.example.Korvel
for file in usr/bin/korvel usr/libexec/korvel/korvel-wget \
  usr/share/korvel/readme.txt \
  usr/share/korvel/wget.txt usr/share/applications/$id.desktop \
  usr/share/doc/korvel/copyright \
  usr/share/metainfo/$id.metainfo.xml usr/share/man/man1/korvel.1.gz \
  usr/share/icons/hicolor/scalable/apps/$id.svg \
  usr/share/icons/hicolor/{16x16,32x32,48x48}/apps/$id.png; do
  [[ -f $root/$file ]] || fail "/$file is missing"
done

validate() {
  "$@" >"$work/validate.log" 2>&1 || { cat "$work/validate.log" >&2; fail "$*"; }
}
validate desktop-file-validate "$root/usr/share/applications/$id.desktop"
validate appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
manual_warnings=$(LC_ALL=C.UTF-8 MANROFFOPT=-ww MANWIDTH=80 \
  man -l "$root/usr/share/man/man1/korvel.1.gz" 2>&1 >/dev/null)
[[ -z $manual_warnings ]] || fail "the manual page: $manual_warnings"

# ftp:// links: a browser asks the desktop which program takes them. In a
# clean home, with nothing chosen by the user, that is Korvel. An installed
# package had its MIME cache made by dpkg's trigger; an unpacked one gets it
# here.
if [[ -n $root ]]; then
  update-desktop-database "$root/usr/share/applications"
fi
grep -qxF "x-scheme-handler/ftp=$id.desktop;" \
  "$root/usr/share/applications/mimeinfo.cache" ||
  fail "the MIME cache does not name $id.desktop for ftp:// links"
clean=$work/clean
mkdir -p "$clean/home" "$clean/data" "$clean/config"
handler=$(env -i PATH=/usr/bin:/bin HOME="$clean/home" \
  XDG_DATA_HOME="$clean/data" XDG_CONFIG_HOME="$clean/config" \
  XDG_DATA_DIRS="$root/usr/share" xdg-mime query default x-scheme-handler/ftp)
[[ $handler == "$id.desktop" ]] ||
  fail "xdg-mime names '$handler' for ftp:// links"

# The packaged program, started as the desktop starts it for an ftp://
# link: the desktop entry's command, in the home folder. It may start only
# the recording wget (which notes its folder too) and xdg-open below: no
# terminal is on PATH.
home=$work/home
mkdir -p "$work/bin" "$home" "$work/run"
chmod 700 "$work/run"
{
  recorder "$work/wget.args"
  printf 'pwd >%q\n' "$work/wget.folder"
} >"$work/bin/wget"
recorder "$work/opened" >"$work/bin/xdg-open"
chmod +x "$work/bin/wget" "$work/bin/xdg-open"
program=$root/usr/bin/korvel
url=ftp://127.0.0.1:9/korvel-check/file.zip
read -ra command <<<"$(sed -n 's/^Exec=//p' \
  "$root/usr/share/applications/$id.desktop")"
[[ ${command[0]} == korvel ]] || fail "the desktop entry runs ${command[0]}"
command[0]=$program
for i in "${!command[@]}"; do
  [[ ${command[i]} == %u ]] && command[i]=$url
done
cd "$home"
x_session_start
korvel_start env -i DISPLAY="$DISPLAY" HOME="$home" PATH="$work/bin" \
  LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/run" "${command[@]}"

# Справка > Инструкции: the home folder has no readme.txt; the installed one
# opens.
click_menu 15  # Файл
xdotool key Right Right Return
for _ in $(seq 50); do [[ -s $work/opened ]] && break; sleep 0.1; done
[[ $(head -n1 "$work/opened" 2>/dev/null) == "$root/usr/share/korvel/readme.txt" ]] ||
  fail "Инструкции opened $(cat "$work/opened" 2>/dev/null || echo nothing)"

# Старт: the address from the command line goes to wget and the history;
# nothing was started before.
[[ ! -e $work/wget.args ]] || fail "wget ran before Старт"
click 70 246
for _ in $(seq 50); do [[ -s $work/wget.args ]] && break; sleep 0.1; done
grep -qxF "$url" "$work/wget.args" || fail "wget did not get $url"
# «[текущая]» is the download folder of a clean home, made for the purpose.
for _ in $(seq 50); do [[ -s $work/wget.folder ]] && break; sleep 0.1; done
[[ $(cat "$work/wget.folder") == "$home/Downloads" ]] ||
  fail "«[текущая]» downloads into $(cat "$work/wget.folder")"

# SIGTERM closes the window through the close query.
kill -TERM "$korvel_pid"
korvel_wait_end || fail "korvel ended with status $?"
[[ -f $home/.config/korvel/korvel.ini ]] || fail "no ~/.config/korvel/korvel.ini"
[[ $(cat "$home/.local/state/korvel/urlcache.vss") == "$url"$'\r' ]] ||
  fail "~/.local/state/korvel/urlcache.vss does not hold $url"
[[ -f $home/.local/state/korvel/dircache.vss ]] ||
  fail "no ~/.local/state/korvel/dircache.vss"
for name in korvel.ini urlcache.vss dircache.vss; do
  [[ ! -e $root/usr/bin/$name ]] || fail "$name beside the program"
done
leftovers=$(find "$home" -type f ! -path "$home/.config/korvel/*" \
  ! -path "$home/.local/state/korvel/*" ! -path "$home/.local/share/korvel/*")
[[ -z $leftovers ]] || fail "unexpected files: $leftovers"
echo "PASS"
