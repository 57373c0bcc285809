// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window_cases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controls/choice.h"
#include "controls/notebook.h"
#include "controls/spin_edit.h"
#include "controls/text.h"
#include "doubles.h"
#include "platform/folders.h"
#include "platform/seal.h"
#include "platform/wget_starter.h"
#include "test_support.h"
#include "ui/shell.h"

namespace korvel::testing {
namespace {

namespace fs = std::filesystem;
using controls::Control;
using controls::Kind;
using Pages = controls::FormRenderer::Pages;

// Answers that Wget2 runs, which greys what it lacks, and counts the
// questions, each of which would run the downloader; nothing starts.
class AskedWget final : public platform::WgetStarter {
 public:
  platform::DownloaderFound Downloader() const override {
    ++asked;
    return {platform::Downloader::kWget2, "wget2", "/usr/bin/wget2"};
  }
  std::optional<platform::WgetRefusal> Refusal(
      const platform::DownloaderFound&,
      const platform::WgetArguments&) const override {
    return platform::WgetRefusal::kNoWget;
  }
  platform::Status Start(const platform::DownloaderFound&,
                         const platform::WgetArguments&,
                         platform::ShowMode) override {
    return {};
  }
  void ClearLeftovers() override {}

  // Mutable because Downloader() is const in the interface and still has to count.
  mutable int asked = 0;
};

// The program's start in a folder of its own: the shell reads the files
// there, its main window shown by the renderer.
class Start {
 public:
  // The members are built in the order of their declaration, not of this list. The services are
  // declared before shell_ and so exist when it is made, and probe_, declared last, is the first
  // to be destroyed, while the form it looks at is still there.
  Start(const fs::path& folder, const fs::path& key, ShowForm show, Pages pages)
      : sealer_(key),
        folders_(platform::SystemFolders()),
        files_{folder / "korvel.ini", folder / "urlcache.vss",
               folder / "dircache.vss", true},
        shell_(ui::ShellServices{messages_, launcher_, clipboard_, picker_,
                                 wget_, sealer_, *folders_, files_}) {
    // The renderer is attached before FormCreate and Show, so it sees the form change as the
    // program starts up.
    probe_ = show(
        form(), [] {}, pages);
    shell_.FormCreate(std::nullopt);
    form().Show();
  }

  controls::Form& form() { return shell_.main_window().form(); }
  ViewProbe& probe() { return *probe_; }
  const platform::ProgramFiles& files() const { return files_; }
  int downloader_asked() const { return wget_.asked; }
  const RecordingMessageBoxes& messages() const { return messages_; }

 private:
  RecordingMessageBoxes messages_;
  RecordingLauncher launcher_;
  FakeClipboard clipboard_;
  RecordingFilePicker picker_;
  AskedWget wget_;
  TestSealer sealer_;
  std::unique_ptr<platform::Folders> folders_;
  platform::ProgramFiles files_;
  ui::Shell shell_;
  std::unique_ptr<ViewProbe> probe_;
};

// Writes korvel.ini with every option away from its design state, the
// passwords sealed, and both histories, into the folder.
void WriteFullSettings(const fs::path& folder, const fs::path& key) {
  // The same services as in Start, but no renderer is attached: the controls alone carry the state
  // that is written.
  RecordingMessageBoxes messages;
  RecordingLauncher launcher;
  FakeClipboard clipboard;
  RecordingFilePicker picker;
  AskedWget wget;
  TestSealer sealer(key);
  const std::unique_ptr<platform::Folders> folders = platform::SystemFolders();
  ui::Shell shell(
      ui::ShellServices{messages,
                        launcher,
                        clipboard,
                        picker,
                        wget,
                        sealer,
                        *folders,
                        {folder / "korvel.ini", folder / "urlcache.vss",
                         folder / "dircache.vss", true}});
  // Goes through the form's controls by type, so a control added later is changed too without a
  // new line here.
  for (const auto& control : shell.main_window().form().controls()) {
    if (auto* box = dynamic_cast<controls::CheckBox*>(control.get())) {
      box->SetChecked(!box->checked());
    } else if (auto* radio =
                   dynamic_cast<controls::RadioButton*>(control.get())) {
      if (!radio->checked()) radio->SetChecked(true);
    } else if (auto* spin = dynamic_cast<controls::SpinEdit*>(control.get())) {
      // Moves the number away from its design value, for instance from 5 to 12.
      spin->SetValue(spin->Value() + 7);
    } else if (control->kind() == Kind::kEdit ||
               control->kind() == Kind::kPasswordEdit) {
      // The control's name goes into its text, so two fields swapped in writing or reading would
      // show up.
      dynamic_cast<controls::Edit&>(*control).SetText("value of " +
                                                      control->name());
    }
  }
  core::OptionSet& options = shell.main_window().options();
  // Set after the loop, which flips check boxes and could otherwise leave these two off.
  options.save_options.SetChecked(true);
  options.save_links.SetChecked(true);
  options.url.SetItems({"http://example.org/a", "ftp://example.org/b"});
  options.download_folder.SetItems({"/downloads/one", "/downloads/two"});
  // Closing is what writes the three files. They must be complete here, because TwoStarts copies
  // them right afterwards.
  ASSERT_TRUE(shell.FormCloseQuery());
  // A message box would mean that the shell had something to report about the write.
  ASSERT_TRUE(messages.shown.empty());
}

// Everything the probe reads of a control that its kind shows, on one line.
std::string StateOf(const ViewProbe& probe, const Control& control) {
  const std::string& name = control.name();
  std::ostringstream state;
  // The parts appear in a fixed order with a word before each, so a mismatch between two lines can
  // be read straight from the test's output. Truth values print as 0 or 1.
  state << "exists " << probe.Exists(name) << " enabled "
        << probe.Enabled(name);
  if (control.kind() == Kind::kMenuItem) {
    state << " text " << probe.Text(name);
    return state.str();
  }
  // A main menu is compared by existence and enabled state alone; place, font and hint are asked
  // of the other kinds.
  if (control.kind() == Kind::kMainMenu) return state.str();
  const ShownPlace place = probe.Place(name);
  const controls::Font font = probe.FontOf(name);
  state << " shown " << probe.Shown(name) << " place " << place.left << ','
        << place.top << ',' << place.width << ',' << place.height << " font "
        << font.name << ',' << font.height << ',' << font.bold << ','
        << font.italic << ',' << font.underline << " hint " << probe.Hint(name);
  switch (control.kind()) {
    case Kind::kCheckBox:
    case Kind::kRadioButton:
      state << " checked " << probe.Checked(name);
      break;
    case Kind::kComboBox:
      for (const std::string& item : probe.Items(name)) {
        state << " item " << item;
      }
      // A combo box has an edit field as well, so after its items it gets the same masked and
      // background parts as the edits.
      [[fallthrough]];
    case Kind::kEdit:
    case Kind::kPasswordEdit:
    case Kind::kSpinEdit:
      state << " masked " << probe.Masked(name) << " background "
            << probe.Background(name);
      break;
    default:
      break;
  }
  // These three kinds are left out because the probe is not asked for a text of theirs.
  if (control.kind() != Kind::kPanel && control.kind() != Kind::kImage &&
      control.kind() != Kind::kTabbedNotebook) {
    state << " text " << probe.Text(name);
  }
  return state.str();
}

// A popup menu is made when it first opens, whatever is built.
bool InPopupMenu(const Control& control) {
  // Starts at the control itself, so a popup menu counts as well as the items at any depth below
  // it.
  for (const Control* at = &control; at; at = at->parent()) {
    if (at->kind() == Kind::kPopupMenu) return true;
  }
  return false;
}

// The states of the controls the user can see now, or of every control.
std::vector<std::string> States(Start& start, bool every_control) {
  // Keeps the form's own order of controls. Both starts build the same form, so their lists can be
  // compared element by element, and the name at the front of a line tells which control differs.
  std::vector<std::string> states;
  for (const auto& control : start.form().controls()) {
    if (InPopupMenu(*control) ||
        (!every_control && !controls::OnShownPage(*control))) {
      continue;
    }
    states.push_back(control->name() + ": " + StateOf(start.probe(), *control));
  }
  return states;
}

// A file's lines, so that a difference shows line by line, with each
// sealed value unsealed: sealing the same password twice differs.
std::vector<std::string> LinesOf(const fs::path& path,
                                 const platform::Sealer& sealer) {
  std::vector<std::string> lines;
  std::istringstream text(ReadFile(path));
  for (std::string line; std::getline(text, line);) {
    // The first `=` ends the key; any later one belongs to the value.
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos &&
        platform::IsSealed(std::string_view(line).substr(equals + 1))) {
      std::string plain;
      // getline() cuts the \n and leaves the \r, so the value is two characters shorter than what
      // follows the key. For "k=abc\r" the size is 6 and equals is 1, which takes 6 - 1 - 2 = 3
      // characters, "abc". A false result means that unsealing reported no error.
      EXPECT_FALSE(sealer.Unseal(
          line.substr(equals + 1, line.size() - equals - 2), &plain));
      line = line.substr(0, equals + 1) + "(sealed) " + plain;
    }
    lines.push_back(line);
  }
  return lines;
}

// The pages come in the form's order of controls. The tests use their names to click the same page
// in both windows.
std::vector<const Control*> PagesOf(controls::Form& form) {
  std::vector<const Control*> pages;
  for (const auto& control : form.controls()) {
    if (control->kind() == Kind::kPage) pages.push_back(control.get());
  }
  return pages;
}

// Two starts from the same full korvel.ini: one building only the shown
// page, one building every page.
class TwoStarts {
 public:
  // Writes the settings once and copies them, so both starts read identical bytes, sealed values
  // included. Each start gets a folder of its own because closing it writes its files again.
  explicit TwoStarts(ShowForm show) {
    fs::create_directory(temp_ / "written");
    WriteFullSettings(temp_ / "written", key());
    for (const char* folder : {"shown", "every"}) {
      fs::create_directory(temp_ / folder);
      for (const char* file : {"korvel.ini", "urlcache.vss", "dircache.vss"}) {
        fs::copy_file(temp_ / "written" / file, temp_ / folder / file);
      }
    }
    shown_ =
        std::make_unique<Start>(temp_ / "shown", key(), show, Pages::kShown);
    every_ =
        std::make_unique<Start>(temp_ / "every", key(), show, Pages::kEvery);
  }

  Start& shown() { return *shown_; }
  Start& every() { return *every_; }
  // One key file for the writer and both starts; with different keys the sealed passwords could
  // not be read back.
  fs::path key() const { return temp_ / "seal.key"; }

 private:
  // Declared before the two starts, so the folder object is destroyed after them.
  TempDir temp_;
  std::unique_ptr<Start> shown_;
  std::unique_ptr<Start> every_;
};

// Compares what the user sees right after the start, then after a click on each page, and at last
// the state of all controls outside popup menus. By then each page has been shown once, so the
// window built page by page should be as complete as the other.
TEST_P(ShownPagesTest, EachPageShowsAtItsFirstShowWhatAWholeBuildShows) {
  TwoStarts starts(GetParam().show);
  const std::vector<const Control*> pages = PagesOf(starts.shown().form());
  ASSERT_EQ(pages.size(), 5u);
  // CheckBox13 tells the two builds apart: missing in one and present in the other. Without this
  // difference the comparisons below would set two whole builds side by side.
  EXPECT_FALSE(starts.shown().probe().Exists("CheckBox13"));
  EXPECT_TRUE(starts.every().probe().Exists("CheckBox13"));
  EXPECT_THAT(States(starts.shown(), false),
              ::testing::ElementsAreArray(States(starts.every(), false)));
  for (const Control* page : pages) {
    SCOPED_TRACE(page->name());
    starts.shown().probe().Click(page->name());
    starts.every().probe().Click(page->name());
    EXPECT_THAT(States(starts.shown(), false),
                ::testing::ElementsAreArray(States(starts.every(), false)));
  }
  EXPECT_THAT(States(starts.shown(), true),
              ::testing::ElementsAreArray(States(starts.every(), true)));
  // The downloader was asked once its options showed, in both alike.
  EXPECT_EQ(starts.shown().downloader_asked(), 1);
  EXPECT_EQ(starts.every().downloader_asked(), 1);
  EXPECT_TRUE(starts.shown().messages().shown.empty());
}

// Follows the focus instead of the controls' state. The pages are clicked one after another in the
// same pair of windows, so a later page is still unbuilt when its turn comes.
TEST_P(ShownPagesTest, TabCrossesPagesNotYetBuiltAsInAWholeBuild) {
  TwoStarts starts(GetParam().show);
  // The first page's controls, the strip below the notebook, the tab row
  // and round again; then each other page's the first time it shows.
  for (const Control* page : PagesOf(starts.shown().form())) {
    SCOPED_TRACE(page->name());
    std::vector<std::string> visited[2];
    int at = 0;
    for (Start* start : {&starts.shown(), &starts.every()}) {
      start->probe().Click(page->name());
      // Each window in turn has the keyboard; the tab row has the focus.
      start->probe().Focus(page->parent()->name());
      // The number of presses is fixed and the same for both windows, so the lists have equal
      // length and a focus that gets stuck shows as a repeated name.
      for (int press = 0; press < 45; ++press) {
        start->probe().Press(Key::kTab);
        visited[at].push_back(start->probe().Focused());
      }
      ++at;
    }
    EXPECT_THAT(visited[0], ::testing::ElementsAreArray(visited[1]));
  }
}

// Closes the windows while the other pages have not been shown, with and without a reset before
// it, and compares the files that both wrote.
TEST_P(ShownPagesTest, ResetAndCloseBeforeAnotherPageShowsWriteEveryPage) {
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "no reset");
    // A new pair for each pass, since the pass before has closed its windows and rewritten its
    // files.
    TwoStarts starts(GetParam().show);
    for (Start* start : {&starts.shown(), &starts.every()}) {
      if (reset) start->probe().Click("Button1");
      start->probe().CloseBox();
      EXPECT_FALSE(start->form().visible());
    }
    // Opens the key file that sealed the passwords, so LinesOf can compare them in plain text.
    const TestSealer sealer(starts.key());
    EXPECT_THAT(LinesOf(starts.shown().files().settings, sealer),
                ::testing::ElementsAreArray(
                    LinesOf(starts.every().files().settings, sealer)));
    EXPECT_THAT(LinesOf(starts.shown().files().url_history, sealer),
                ::testing::ElementsAreArray(
                    LinesOf(starts.every().files().url_history, sealer)));
    // Checked after the close: the page of CheckBox13 was still unbuilt, so its values reached the
    // file without any widgets.
    EXPECT_FALSE(starts.shown().probe().Exists("CheckBox13"));
  }
}

}  // namespace
}  // namespace korvel::testing
