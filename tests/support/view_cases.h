// SPDX-License-Identifier: GPL-3.0-or-later
// The cases every renderer of the form model passes, through its probe. A
// renderer's test program instantiates them with its way to show a form:
//   INSTANTIATE_TEST_SUITE_P(Win32, ViewCasesTest,
//                            ::testing::Values(Renderer{"Win32", &Show}),
//                            RendererName);
// and the same for ModalDialogTest and ListCasesTest.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/choice.h"
#include "controls/form.h"
#include "controls/lists.h"
#include "controls/spin_edit.h"
#include "controls/text.h"
#include "view_probe.h"

namespace korvel::testing {

// A small window with one control of every kind the cases need, and a
// record of the handlers the user's input runs.
class ViewCasesTest : public ::testing::TestWithParam<Renderer> {
 protected:
  ViewCasesTest();

  void BuildDemoForm();
  void Record(controls::Control& control);
  // Types into the spin box as a user does after selecting its text.
  void TypeIntoSpin(const char* text);
  ViewProbe& probe() { return *probe_; }

  controls::Form form_{"Demo"};
  controls::RadioButton* radio1_;
  controls::RadioButton* radio2_;
  controls::CheckBox* box_;
  controls::SpinEdit* spin_;
  controls::ComboBox* combo_;
  std::unique_ptr<ViewProbe> probe_;
  std::vector<std::string> runs_;
  int beeps_ = 0;
};

// A dialog with a default and a cancel button, shown modally from the demo
// window's bar.
class ModalDialogTest : public ViewCasesTest {
 protected:
  ModalDialogTest();

  // Presses the bar; once the dialog shows, `steps` work it.
  void RunDialog(std::function<void(ViewProbe& dialog)> steps);

  controls::Form dialog_{"Dialog"};
  std::unique_ptr<ViewProbe> dialog_probe_;
  std::function<void(ViewProbe& dialog)> steps_;
  std::vector<controls::ModalResult> results_;
  std::vector<std::string> dialog_runs_;
  bool main_enabled_while_shown_ = true;
};

// A window with a folder list and a drive list, as the folder chooser has.
class ListCasesTest : public ::testing::TestWithParam<Renderer> {
 protected:
  ListCasesTest();

  controls::Form form_{"Lists"};
  std::unique_ptr<ViewProbe> probe_;
  std::vector<std::size_t> opened_;
  int drive_changes_ = 0;
};

// Names the instantiations after their renderer.
std::string RendererName(const ::testing::TestParamInfo<Renderer>& info);

}  // namespace korvel::testing
