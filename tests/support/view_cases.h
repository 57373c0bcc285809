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
#include "demo_form.h"
#include "view_probe.h"

namespace korvel::testing {

// The demo window of demo_form.h, shown by the renderer.
class ViewCasesTest : public ::testing::TestWithParam<Renderer> {
 protected:
  ViewCasesTest();

  // Types into the spin box as a user does after selecting its text.
  void TypeIntoSpin(const char* text);
  ViewProbe& probe() { return *probe_; }

  controls::Form form_{"Demo"};
  DemoControls demo_;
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

// A window with a folder list, a drive list and a default button, as the
// folder chooser has.
class ListCasesTest : public ::testing::TestWithParam<Renderer> {
 protected:
  ListCasesTest();

  controls::Form form_{"Lists"};
  std::unique_ptr<ViewProbe> probe_;
  std::vector<std::size_t> opened_;
  int drive_changes_ = 0;
  int accepted_ = 0;
};

// Names the instantiations after their renderer.
std::string RendererName(const ::testing::TestParamInfo<Renderer>& info);

}  // namespace korvel::testing
