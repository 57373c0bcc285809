// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows controls that show one control of the form model each.
#pragma once

#include <memory>

#include "controls/control.h"
#include "winview/container_windows.h"
#include "winview/control_window.h"

namespace korvel::winview {

// Creates the windows of a control that is not a container, a notebook or
// a menu.
std::unique_ptr<ControlWindow> CreateControlWindow(controls::Control& control,
                                                   const Site& site);

}  // namespace korvel::winview
