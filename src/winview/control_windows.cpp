// SPDX-License-Identifier: GPL-3.0-or-later
#include "winview/control_windows.h"

#include <stdexcept>

#include "winview/control_families.h"

namespace korvel::winview {
namespace {

using controls::Kind;

// The reference form of dynamic_cast throws std::bad_cast when the control is not a T, so a kind()
// that disagrees with the control's class stops here and no maker gets the wrong model.
template <class T>
T& As(controls::Control& control) {
  return dynamic_cast<T&>(control);
}

}  // namespace

std::unique_ptr<ControlWindow> CreateControlWindow(controls::Control& control,
                                                   const Site& site) {
  switch (control.kind()) {
    case Kind::kCheckBox:
      return MakeCheckBoxWindow(As<controls::CheckBox>(control), site);
    case Kind::kRadioButton:
      return MakeRadioButtonWindow(As<controls::RadioButton>(control), site);
    case Kind::kLabel:
      return MakeLabelWindow(As<controls::Label>(control), site);
    case Kind::kImage:
      return MakeImageWindow(As<controls::Image>(control), site);
    case Kind::kPushButton:
      return MakePushButtonWindow(As<controls::Button>(control), site);
    // The three button kinds share one model class, so the cast cannot tell them apart; the kind
    // alone picks the window.
    case Kind::kBitBtn:
      return MakePictureButtonWindow(As<controls::Button>(control), site);
    case Kind::kSpeedButton:
      return MakeSpeedButtonWindow(As<controls::Button>(control), site);
    // Both kinds get the same window class, which reads kind() again to add ES_PASSWORD.
    case Kind::kEdit:
    case Kind::kPasswordEdit:
      return MakeEditWindow(As<controls::Edit>(control), site);
    case Kind::kSpinEdit:
      return MakeSpinEditWindow(As<controls::SpinEdit>(control), site);
    case Kind::kComboBox:
      return MakeComboBoxWindow(As<controls::ComboBox>(control), site);
    case Kind::kDriveList:
      return MakeDriveListWindow(As<controls::DriveList>(control), site);
    case Kind::kDirectoryList:
      return MakeFolderListWindow(As<controls::FolderList>(control), site);
    // FormWindow::Make handles notebooks, pages, group boxes and panels itself and sends other
    // kinds here, so a new kind without a case throws while its form is built.
    default:
      throw std::logic_error(control.name() + " is no simple control");
  }
}

}  // namespace korvel::winview
