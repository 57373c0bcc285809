// SPDX-License-Identifier: GPL-3.0-or-later
// Which of the main window's inputs are live, decided here: the state the
// window is designed in, the click rules by which options enable, grey and
// clear one another, what a line of korvel.ini adds to them, and the
// command log's name at window creation. The rules run on every real
// change, from a click or from code. The factory reset's steps are
// factory_defaults.cpp's.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "controls/choice.h"
#include "controls/text.h"
#include "core/option_set.h"
#include "platform/downloader.h"
#include "ui/main_window_controls.h"

namespace korvel::ui {

class LiveInputs {
 public:
  // Puts the window in its design-time state, then attaches each rule to
  // its control; no rule runs. The window must outlive this.
  LiveInputs(core::OptionSet& options, const MainWindowControls& controls);
  LiveInputs(const LiveInputs&) = delete;
  LiveInputs& operator=(const LiveInputs&) = delete;

  // What a flag or choice line of korvel.ini does beyond setting its field,
  // after the field's own rule, whether or not the line changed it.
  void AfterSettingsLine(core::Field field, bool on);

  // While the downloader lacks an option, its check box is greyed and its
  // hint says why; for the other downloader it is live and hints nothing,
  // as designed. Its state is kept either way: the composer leaves the
  // option out for the downloader that lacks it.
  void ShowDownloader(platform::Downloader downloader);
  // Whether a check box that a downloader may lack is on the shown page,
  // where the user would see what ShowDownloader made of it.
  bool DownloaderOptionsShown() const;

  // At window creation, after the settings: the command log's name is live
  // while its check box is checked, as the rule of "комм. строку" makes it.
  void AlignCommandLogName();

 private:
  // Inputs that are live while their check box is checked, greyed otherwise,
  // in the order given; a label is only enabled or disabled.
  struct Tie {
    controls::CheckBox& box;
    std::vector<controls::Control*> inputs;
  };
  // Controls that a check box only enables or disables, without colour.
  struct Switch {
    controls::CheckBox& box;
    std::vector<controls::Control*> targets;
    bool enabled_when_checked;
  };
  // Which type lists the folder options make live.
  enum class TypeLists { kWhoseBoxIsChecked, kBoth };

  static std::vector<Tie> TiesOf(core::OptionSet& options,
                                 const MainWindowControls& controls);
  static std::vector<Switch> SwitchesOf(core::OptionSet& options);
  void ApplyDesignState();
  void Attach(controls::Control& control, std::function<void()> rule);
  void RunRuleOf(const controls::Control& control);
  void ChooseFileMode();
  void OpenFolderOptions(TypeLists lists);
  void ChooseTypeList(controls::CheckBox& box, controls::Edit& list,
                      controls::CheckBox& other_box,
                      controls::Edit& other_list);
  static void TakeTypeList(controls::Edit& list, controls::CheckBox& other_box,
                           controls::Edit& other_list,
                           void (*switch_off)(controls::Control&));

  core::OptionSet& options_;
  const MainWindowControls& controls_;
  std::vector<Tie> ties_;
  std::vector<Switch> switches_;
  std::map<const controls::Control*, std::function<void()>> rules_;
};

}  // namespace korvel::ui
