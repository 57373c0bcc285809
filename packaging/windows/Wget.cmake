# SPDX-License-Identifier: GPL-3.0-or-later
# The wget.exe that the packages carry beside korvel.exe, built from Debian's
# source packages by scripts/windows-wget.sh, which scripts/windows.sh runs
# and names the folder of here. That folder holds wget.exe, its start-up
# file wget.ini, the CA bundle wget.ini names and the licences; beside it,
# source.tar holds the sources it was built from, which goes beside the
# installer as the packages' corresponding source.
set(KORVEL_WGET_DIR
    ""
    CACHE PATH "The folder of the wget.exe the packages carry (empty: none)")
if(NOT KORVEL_WGET_DIR)
  return()
endif()
foreach(name wget.exe wget.ini ca-certificates.crt wget-licences
             ../source.tar)
  if(NOT EXISTS ${KORVEL_WGET_DIR}/${name})
    message(FATAL_ERROR "KORVEL_WGET_DIR: no ${name} in ${KORVEL_WGET_DIR}")
  endif()
endforeach()
install(FILES ${KORVEL_WGET_DIR}/wget.exe ${KORVEL_WGET_DIR}/wget.ini
              ${KORVEL_WGET_DIR}/ca-certificates.crt DESTINATION .)
install(DIRECTORY ${KORVEL_WGET_DIR}/wget-licences DESTINATION .)
configure_file(
  ${KORVEL_WGET_DIR}/../source.tar
  ${PROJECT_BINARY_DIR}/korvel-${PROJECT_VERSION}-windows-x64-wget-source.tar
  COPYONLY)
