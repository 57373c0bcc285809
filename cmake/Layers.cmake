# SPDX-License-Identifier: GPL-3.0-or-later
# The layers of src/ and what each may include: the one statement of the
# rules. The layering test (CheckLayers.cmake) holds every source to them,
# and korvel_add_library (KorvelCommon.cmake) every library's link list.

# Lowest first. A layer may include itself and the layers listed for it.
set(KORVEL_LAYERS
    platform
    controls
    core
    settings
    ui
    view
    winview
    app
    wgetlauncher)
set(KORVEL_LAYER_platform_MAY_INCLUDE "")
set(KORVEL_LAYER_controls_MAY_INCLUDE "")
set(KORVEL_LAYER_core_MAY_INCLUDE controls platform)
set(KORVEL_LAYER_settings_MAY_INCLUDE core controls platform)
set(KORVEL_LAYER_ui_MAY_INCLUDE settings core controls platform)
set(KORVEL_LAYER_view_MAY_INCLUDE ui controls platform)
set(KORVEL_LAYER_winview_MAY_INCLUDE ui controls platform)
set(KORVEL_LAYER_app_MAY_INCLUDE view winview ui settings core controls platform)
set(KORVEL_LAYER_wgetlauncher_MAY_INCLUDE platform)

# Only these include Qt.
set(KORVEL_QT_LAYERS view app)

# Each operating system's own headers belong in its folder of platform/,
# platform/posix or platform/win32; the rest of platform/ is portable and
# includes neither. A layer above it reaches the system through platform's
# interfaces, so that a second system needs a second folder there and
# nothing else. The deliberate exceptions, each a layer or a file under
# src/, are listed here once: korvel-wget is a POSIX program through and
# through, the signals of the Qt program are POSIX's, the Win32 renderer
# draws with Windows itself, and the Windows program is entered at wWinMain.
set(KORVEL_POSIX_HEADERS
    "unistd\\.h|fcntl\\.h|sys/.*|csignal|signal\\.h|cerrno|errno\\.h|pwd\\.h|grp\\.h|dirent\\.h|spawn\\.h|poll\\.h|termios\\.h|dlfcn\\.h|pthread\\.h|sched\\.h|netinet/.*|arpa/.*|netdb\\.h|syslog\\.h|utmp\\.h"
)
set(KORVEL_POSIX_PLACES platform/posix wgetlauncher app/posix_signals.cpp)
set(KORVEL_WINDOWS_HEADERS
    "windows\\.h|windowsx\\.h|winbase\\.h|windef\\.h|winuser\\.h|wingdi\\.h|winerror\\.h|winreg\\.h|wincrypt\\.h|dpapi\\.h|commctrl\\.h|commdlg\\.h|shellapi\\.h|shlobj\\.h|shlwapi\\.h|objbase\\.h|ole2\\.h|io\\.h|direct\\.h|process\\.h"
)
set(KORVEL_WINDOWS_PLACES platform/win32 winview app/win32_main.cpp
                          app/win32_program.cpp)
