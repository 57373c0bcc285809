// SPDX-License-Identifier: GPL-3.0-or-later
// The windows of each family of controls, one file each, for
// CreateControlWindow(): check boxes and radio buttons, statics and
// pictures, buttons, edits and spin boxes, lists and drop-down boxes.
#pragma once

#include <memory>

#include "controls/choice.h"
#include "controls/lists.h"
#include "controls/spin_edit.h"
#include "controls/text.h"
#include "winview/control_window.h"

namespace korvel::winview {

// As with the other factories here, the caller owns the result and works with it through
// ControlWindow alone. The window keeps a reference to the model, which must outlive it.
std::unique_ptr<ControlWindow> MakeCheckBoxWindow(controls::CheckBox& model,
                                                  const Site& site);
std::unique_ptr<ControlWindow> MakeRadioButtonWindow(
    controls::RadioButton& model, const Site& site);
std::unique_ptr<ControlWindow> MakeLabelWindow(controls::Label& model,
                                               const Site& site);
std::unique_ptr<ControlWindow> MakeImageWindow(controls::Image& model,
                                               const Site& site);
// Whether it is the default button is settled when the window is made, from the model's state at
// that moment.
std::unique_ptr<ControlWindow> MakePushButtonWindow(controls::Button& model,
                                                    const Site& site);
// The choice between this and MakePushButtonWindow() is the caller's: the model's picture is not
// checked, and without one just the caption is drawn.
std::unique_ptr<ControlWindow> MakePictureButtonWindow(controls::Button& model,
                                                       const Site& site);
// Has no tab stop whatever the model says, and clicks through its own mouse handling, not through
// BN_CLICKED.
std::unique_ptr<ControlWindow> MakeSpeedButtonWindow(controls::Button& model,
                                                     const Site& site);
std::unique_ptr<ControlWindow> MakeEditWindow(controls::Edit& model,
                                              const Site& site);
std::unique_ptr<ControlWindow> MakeSpinEditWindow(controls::SpinEdit& model,
                                                  const Site& site);
std::unique_ptr<ControlWindow> MakeComboBoxWindow(controls::ComboBox& model,
                                                  const Site& site);
std::unique_ptr<ControlWindow> MakeDriveListWindow(controls::DriveList& model,
                                                   const Site& site);
std::unique_ptr<ControlWindow> MakeFolderListWindow(controls::FolderList& model,
                                                    const Site& site);

}  // namespace korvel::winview
