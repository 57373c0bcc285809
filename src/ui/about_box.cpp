// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_box.h"

#include <string>
#include <vector>

#include "controls/control.h"
#include "ui/web_addresses.h"

namespace korvel::ui {
namespace {

using controls::Font;
using controls::Kind;
using controls::Place;
using controls::TextColour;

// One label of the box. The caption and link are views that own nothing, so they must point at
// text that outlives the table, as string literals do. An empty link, the default, makes a plain
// label with no click handler.
struct LabelRow {
  const char* name;
  Place place;
  std::string_view caption;
  Font font;
  std::string_view link = "";
};

const Font kLinkFont{.name = "Times New Roman",
                     .height = 13,
                     .italic = true,
                     .underline = true,
                     .colour = TextColour::kBlue};

// The table is built on the first call and shared by later ones, so the returned reference stays
// valid. Labels are added to the form in row order.
const std::vector<LabelRow>& Labels() {
  static const std::vector<LabelRow> labels = {
      {"ProductName",
       {80, 18, 169, 23},
       "Korvel v.1.0b",
       Font{.name = "Comic Sans MS",
            .height = 16,
            .bold = true,
            .colour = TextColour::kNavy}},
      {"Label4",
       {96, 42, 131, 16},
       "for WinNT/2000/XP",
       Font{.name = "MS Sans Serif",
            .height = 13,
            .bold = true,
            .colour = TextColour::kNavy}},
      // The credit line: a sign, then the words in the box's own font.
      {"Label1",
       {16, 70, 11, 20},
       "©",
       Font{.name = "MS Sans Serif", .height = 16}},
      {"Label5",
       {36, 72, 232, 16},
       "2001–2026, разработчики Korvel",
       Font{.name = "System", .height = 13}},
      {"Label2",
       {20, 96, 120, 15},
       "korvel.example.org",
       kLinkFont,
       kAuthorSite},
      {"Label3", {164, 96, 96, 15}, "www.example.org", kLinkFont, kSecondSite},
      {"Comments",
       {80, 117, 153, 17},
       "Freeware beta version",
       Font{.name = "MS Sans Serif", .height = 11, .bold = true}},
  };
  return labels;
}

}  // namespace

AboutBox::AboutBox(LinkOpener open_link) : form_("AboutBox") {
  // Lives until the constructor returns, so the whole layout below is made inside the design
  // scope.
  const controls::Form::DesignScope design(form_);
  form_.SetCaption("О программе");
  form_.SetPlace(Place{0, 0, 295, 195});
  form_.SetBorder(controls::Border::kDialog);
  form_.SetCentred(true);
  form_.SetFont(Font{.name = "System", .height = 13});

  // A null parent puts the panel on the form itself. The icon and labels name the panel as parent,
  // so their places have to fit its 281 by 145: the lowest row ends at 117 + 17 = 134.
  auto& panel = form_.Add<controls::Container>("Panel1", nullptr, Kind::kPanel);
  panel.SetPlace(Place{8, 8, 281, 145});
  auto& icon = form_.Add<controls::Image>("ProgramIcon", &panel);
  icon.SetPlace(Place{24, 16, 32, 32});
  icon.SetPicture("icon");
  for (const LabelRow& row : Labels()) {
    auto& label = form_.Add<controls::Label>(row.name, &panel);
    label.SetPlace(row.place);
    label.SetCaption(std::string(row.caption));
    label.SetFont(row.font);
    if (!row.link.empty()) {
      label.SetLink(std::string(row.link));
      // The handler holds its own copies of the opener and the address, because the open_link
      // parameter is gone once the constructor returns.
      label.SetOnClick(
          [open_link, link = std::string(row.link)] { open_link(link); });
    }
  }

  auto& ok = form_.Add<controls::Button>("OKButton", nullptr, Kind::kBitBtn);
  ok.SetPlace(Place{111, 162, 77, 27});
  ok.SetCaption("OK");
  ok.SetPicture("ok");
  ok.SetDefault(true);
  ok.SetFont(Font{.name = "MS Sans Serif", .height = 11, .bold = true});
  ok.SetTabOrder(0);
  // Hiding keeps the form and its controls, so a later Show brings back the same box. Capturing
  // this is sound because the box cannot be copied or moved.
  ok.SetOnClick([this] { form_.Hide(); });
}

}  // namespace korvel::ui
