# SPDX-License-Identifier: GPL-3.0-or-later
# What every package of Korvel says about it, the Debian package and the
# Windows installer and ZIP alike.
set(CPACK_PACKAGE_NAME korvel)
set(CPACK_PACKAGE_VENDOR "The Korvel developers")
set(CPACK_PACKAGE_CONTACT "The Korvel developers <authors@korvel.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop front-end for GNU Wget")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://korvel.example.org/")
set(CPACK_STRIP_FILES ON)
