#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the wget.exe that the Windows program brings beside korvel.exe:
#   scripts/windows-wget.sh
# prints the folder that holds it, ready to be carried as it is:
#   wget.exe          wget 1.21.3, OpenSSL and zlib linked in statically,
#                     cross-built with Debian's MinGW-w64 (only system DLLs)
#   wget.ini          wget's own start-up file, read from wget.exe's folder
#                     when the user has no .wgetrc: the CA bundle beside it
#   ca-certificates.crt  the certificate authorities of Debian's
#                     ca-certificates, which OpenSSL checks servers against
#   wget-licences/    the licences of the three and of the CA bundle
# and, beside that folder, source.tar: the Debian source packages, this
# script and the patches it applies to wget's sources, exactly what the
# build was made of.
#
# The sources are Debian's source packages, fetched by apt-get through a
# source list of this script's own (the system's lists are left alone) and
# verified as apt verifies packages: the archive's InRelease is checked
# against debian-archive-keyring, the Sources index against InRelease, and
# every file of a source package (.dsc and tarballs) against the Sources
# index; an unsigned or unverifiable archive is an error, not a warning.
# dpkg-source then checks the tarballs against the .dsc once more. The
# patches of packaging/windows/wget-patches/ (each says what it mends;
# wget-patches/ in source.tar) are applied to wget's sources after Debian's.
#
# The build is kept in ${XDG_CACHE_HOME:-~/.cache}/korvel/ in a folder named
# after the source versions and the build's own version, so it is made
# once; a later run only refreshes the signed lists and finds it there.
set -euo pipefail

readonly host=x86_64-w64-mingw32
readonly packages=(wget openssl zlib)
readonly script=$(realpath "$0")
readonly patches=$(realpath "$(dirname "$script")/../packaging/windows/wget-patches")
readonly cache=${XDG_CACHE_HOME:-$HOME/.cache}/korvel
readonly keyring=/usr/share/keyrings/debian-archive-keyring.gpg
readonly archive=http://deb.debian.org/debian
readonly suite=bookworm
# Names the way the sources are built: a change to the build below or to its
# patches that changes wget.exe counts one up, so that the cache is made anew.
readonly recipe=2

log() { echo "windows-wget: $*" >&2; }

# apt-get and apt-cache, on the source list and lists of this script only.
apt_private=()
set_up_apt() {
  local apt=$cache/apt
  mkdir -p "$apt/lists/partial" "$apt/parts" "$apt/cache/archives/partial"
  echo "deb-src [signed-by=$keyring] $archive $suite main" >"$apt/sources.list"
  apt_private=(
    -o "Dir::Etc::SourceList=$apt/sources.list"
    -o "Dir::Etc::SourceParts=$apt/parts"
    -o "Dir::State::Lists=$apt/lists"
    -o "Dir::Cache=$apt/cache"
    -o "APT::Sandbox::User=$(id -un)"
    -o Acquire::AllowInsecureRepositories=false
    -o Acquire::AllowDowngradeToInsecureRepositories=false
    -o APT::Get::AllowUnauthenticated=false
    -q
  )
  # A run without the archive builds from the lists of an earlier run
  # (verified then); without those it fails here.
  if ! apt-get "${apt_private[@]}" update >&2; then
    log "could not refresh the archive's lists, using those of an earlier run"
  fi
  # apt-get update leaves a list it could not verify out, but says so only
  # in a warning: the signed index must be there.
  compgen -G "$apt/lists/*_${suite}_InRelease" >/dev/null ||
    { log "no signed index of $suite"; exit 1; }
}

source_version() {
  apt-cache "${apt_private[@]}" showsrc "$1" |
    sed -n 's/^Version: //p' | sort -V | tail -n 1
}

# Downloads the source packages into $1 (apt verifies every file against
# the signed index) and unpacks each into $1/<package> with its Debian
# patches applied, and wget's with this build's patches too.
fetch_sources() {
  local into=$1 package version patch
  rm -rf "$into"
  mkdir -p "$into"
  for package in "${packages[@]}"; do
    version=${versions[$package]}
    (cd "$into" && apt-get "${apt_private[@]}" source --download-only \
      "$package=$version" >&2)
    dpkg-source --no-copy -x "$into/${package}_${version#*:}.dsc" \
      "$into/$package" >&2
  done
  for patch in "$patches"/*.patch; do
    patch --batch --forward --fuzz=0 -p1 --directory="$into/wget" <"$patch" >&2
  done
}

build_zlib() {
  local src=$1 name objects=()
  for name in adler32 crc32 deflate infback inffast inflate inftrees trees \
    zutil compress uncompr gzclose gzlib gzread gzwrite; do
    "$host-gcc" -O2 -c "$src/$name.c" -o "$src/$name.o"
    objects+=("$src/$name.o")
  done
  "$host-ar" rcs "$src/libz.a" "${objects[@]}"
}

# Only the libraries, used from the source tree: no shared ones, no openssl
# program, no tests, no documentation, no engines or loadable modules. The
# folders compiled in are Windows' own, as OpenSSL's Windows builds have
# them (writable only by administrators), never this machine's.
build_openssl() {
  local src=$1
  (cd "$src" &&
    ./Configure mingw64 no-shared no-tests no-module no-engine no-dso \
      --cross-compile-prefix="$host-" --prefix="C:/Program Files/OpenSSL" \
      --openssldir="C:/Program Files/Common Files/SSL" &&
    # Configure takes a folder with a drive letter for a relative one here.
    sed -i 's|^OPENSSLDIR=.*|OPENSSLDIR=C:/Program Files/Common Files/SSL|' \
      Makefile &&
    nice make -j2 build_libs) >&2
}

# IRI and IDN need iconv and libidn2, which MinGW-w64 does not carry and
# which are not built here: the program works on the bytes of URLs as given.
# The system start-up file (SYSTEM_WGETRC, a path under /usr/local) is left
# out: on Windows it names a folder that any user can make at the top of a
# drive.
configure_wget() {
  local src=$1 zlib=$2 openssl=$3
  (cd "$src" &&
    ./configure --host="$host" --prefix=/ --disable-nls --disable-iri \
      --disable-pcre --disable-pcre2 --without-libpsl --without-libuuid \
      --without-metalink --without-cares --with-ssl=openssl --with-zlib \
      CPPFLAGS="-I$zlib -I$openssl/include -USYSTEM_WGETRC" \
      LDFLAGS="-L$zlib -L$openssl -static -s" \
      LIBS="-lcrypt32 -lws2_32 -lgdi32 -luser32 -ladvapi32 -lbcrypt" \
      OPENSSL_CFLAGS="-I$openssl/include" \
      OPENSSL_LIBS="-L$openssl -lssl -lcrypto") >&2
}

build_wget() {
  local src=$1 out=$2
  (nice make -j2 -C "$src/lib" && nice make -j2 -C "$src/src" wget.exe) >&2
  cp "$src/src/wget.exe" "$out/"
}

# The licences: each package's upstream licence and Debian's copyright file.
copy_licences() {
  local sources=$1 licences=$2/wget-licences
  mkdir -p "$licences"
  cp "$sources/wget/COPYING" "$licences/wget-COPYING.txt"
  cp "$sources/wget/debian/copyright" "$licences/wget-copyright.txt"
  cp "$sources/openssl/LICENSE.txt" "$licences/openssl-LICENSE.txt"
  cp "$sources/openssl/debian/copyright" "$licences/openssl-copyright.txt"
  cp "$sources/zlib/LICENSE" "$licences/zlib-LICENSE.txt"
  cp "$sources/zlib/debian/copyright" "$licences/zlib-copyright.txt"
}

# The CA bundle of Debian's ca-certificates as packaged (not the system's
# /etc/ssl/certs, which may hold certificates added on this machine).
write_ca_bundle() {
  local out=$1 crt
  : >"$out/ca-certificates.crt"
  for crt in /usr/share/ca-certificates/mozilla/*.crt; do
    cat "$crt" >>"$out/ca-certificates.crt"
  done
  [[ -s $out/ca-certificates.crt ]] ||
    { log "no certificates in /usr/share/ca-certificates/mozilla"; exit 1; }
  cp /usr/share/doc/ca-certificates/copyright \
    "$out/wget-licences/ca-certificates-copyright.txt"
  # A relative ca_certificate would be read against the folder wget is
  # started in; "~" is the folder of wget.exe itself on Windows, where HOME
  # is not set.
  printf '%s\r\n' \
    "# wget's start-up file, read from the folder of wget.exe when the user" \
    "# has no .wgetrc of their own: check servers' certificates against the" \
    "# certificate authorities of the bundle beside it." \
    "check_certificate = on" \
    "ca_certificate = ~/ca-certificates.crt" >"$out/wget.ini"
}

# step MARK COMMAND...: runs the command unless the mark says it ran.
step() {
  local mark=$1
  shift
  [[ -e $mark ]] && return
  "$@"
  touch "$mark"
}

main() {
  set_up_apt
  declare -gA versions
  local package key=wget
  for package in "${packages[@]}"; do
    versions[$package]=$(source_version "$package")
    [[ -n ${versions[$package]} ]] ||
      { log "no source package $package in $suite"; exit 1; }
    key+="-${package}_${versions[$package]#*:}"
  done
  key=${key#wget-}-r$recipe
  local dir=$cache/$key
  if [[ -f $dir/done ]]; then
    echo "$dir/out"
    return
  fi
  log "building $key (its output in $dir/build.log)"
  local started=$SECONDS
  mkdir -p "$dir/out"
  # The build's output goes to its log, shown in part when it fails.
  exec 3>&2 2>>"$dir/build.log"
  trap 'if (($? != 0)); then tail -n 60 "'"$dir"'/build.log" >&3; fi' EXIT
  # A run that failed leaves the steps it finished, which the next one
  # skips: OpenSSL is the long one.
  local sources=$dir/sources
  step "$dir/fetched" fetch_sources "$sources"
  step "$dir/zlib-built" build_zlib "$sources/zlib"
  step "$dir/openssl-built" build_openssl "$sources/openssl"
  step "$dir/wget-configured" configure_wget "$sources/wget" "$sources/zlib" \
    "$sources/openssl"
  build_wget "$sources/wget" "$dir/out"
  copy_licences "$sources" "$dir/out"
  write_ca_bundle "$dir/out"
  # The corresponding source: the Debian source packages as fetched, and
  # this script and its patches, which are how they were built.
  cp "$script" "$sources/"
  cp -rT "$patches" "$sources/${patches##*/}"
  (cd "$sources" && tar --sort=name --owner=0 --group=0 --numeric-owner \
    -cf "$dir/source.tar" --transform "s,^,wget-exe-source/," \
    -- *.dsc *.tar.* "${script##*/}" "${patches##*/}")
  rm -rf "$sources" "$dir"/*-built "$dir/fetched" "$dir/wget-configured"
  exec 2>&3 3>&-
  trap - EXIT
  touch "$dir/done"
  log "built in $((SECONDS - started)) s"
  echo "$dir/out"
}

main "$@"
