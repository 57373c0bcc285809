// SPDX-License-Identifier: GPL-3.0-or-later
// The form model: plain C++ controls that own every value a window shows.
// A view mirrors them; all behaviour runs on them, with or without a display.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvel::controls {

class Form;
class PopupMenu;

// How a modal window was closed.
enum class ModalResult { kNone, kOk, kCancel };

// The three background colours the windows use, by their toolkit names.
enum class Colour { clWindow, clActiveBorder, clBtnFace };

enum class TextColour { kBlack, kNavy, kBlue, kButtonText };

struct Font {
  std::string name = "Arial";
  int height = 13;  // character height in pixels
  bool bold = false;
  bool italic = false;
  bool underline = false;
  TextColour colour = TextColour::kBlack;

  friend bool operator==(const Font&, const Font&) = default;
};

// Left, top, width and height in pixels, relative to the parent's client area.
struct Place {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  friend bool operator==(const Place&, const Place&) = default;
};

enum class Kind {
  kForm,
  kTabbedNotebook,
  kPage,
  kGroupBox,
  kPanel,
  kLabel,
  kCheckBox,
  kRadioButton,
  kSpinEdit,
  kEdit,
  kPasswordEdit,
  kComboBox,
  kPushButton,
  kBitBtn,
  kSpeedButton,
  kImage,
  kMainMenu,
  kMenuItem,
  kPopupMenu,
  kDirectoryList,
  kDriveList,
};

// What changed on a control; observers receive it with the control.
enum class Property {
  kCaption,
  kText,
  kChecked,
  kEnabled,
  kColour,
  kHint,
  kHintSwitch,
  kItems,
  kPlace,
  kFont,
  kVisible,
  kPosition,
  kPage,
  kSelection,
  kActivate,  // a shown window is asked to come to the front
};

class Control {
 public:
  using Handler = std::function<void()>;

  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  Form& form() const { return *form_; }

  // The container the control sits in; the form itself has none.
  Control* parent() const { return parent_; }
  const std::vector<Control*>& children() const { return children_; }
  void SetParent(Control& parent);

  const std::string& caption() const { return caption_; }
  void SetCaption(std::string caption);

  const Place& place() const { return place_; }
  void SetPlace(Place place);

  // The font in effect: the control's own, or else its parent's.
  const Font& font() const;
  bool has_own_font() const { return font_.has_value(); }
  void SetFont(Font font);

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  Colour colour() const { return colour_; }
  void SetColour(Colour colour);

  bool visible() const { return visible_; }
  void SetVisible(bool visible);

  const std::string& hint() const { return hint_; }
  void SetHint(std::string hint);

  // A control follows its form's hint switch unless it has a switch of its
  // own; HintShown() tells whether hovering it shows its hint now.
  bool follows_form_hint_switch() const { return !own_hint_switch_; }
  void SetOwnHintSwitch(bool on);
  bool HintShown() const;

  // Position in the keyboard focus order among the siblings; -1 takes no
  // focus.
  int tab_order() const { return tab_order_; }
  void SetTabOrder(int order) { tab_order_ = order; }

  // The handler run by Click() and by the state changes of check boxes and
  // radio buttons.
  void SetOnClick(Handler handler) { on_click_ = std::move(handler); }
  bool has_click_handler() const { return static_cast<bool>(on_click_); }

  // A user's click, or a click from code.
  virtual void Click() { RunClickHandler(); }

  // The menu that a right click on the control opens (or the menu key
  // while it has the focus); none when it has none. Set with the design,
  // before a view shows the form.
  PopupMenu* popup_menu() const { return popup_menu_; }
  void SetPopupMenu(PopupMenu* menu) { popup_menu_ = menu; }

 protected:
  Control(Form* form, Control* parent, std::string name, Kind kind);

  void Notify(Property property);
  // Runs the click handler unless the form is applying its design state.
  void RunClickHandler();

 private:
  Form* form_;
  Control* parent_ = nullptr;
  std::vector<Control*> children_;
  std::string name_;
  Kind kind_;
  std::string caption_;
  Place place_;
  std::optional<Font> font_;
  bool enabled_ = true;
  Colour colour_ = Colour::clWindow;
  bool visible_ = true;
  std::string hint_;
  std::optional<bool> own_hint_switch_;
  int tab_order_ = -1;
  Handler on_click_;
  PopupMenu* popup_menu_ = nullptr;
};

// A container with no behaviour of its own: page, group box, panel.
class Container : public Control {
 public:
  Container(Form* form, Control* parent, std::string name, Kind kind)
      : Control(form, parent, std::move(name), kind) {}
};

class Label : public Control {
 public:
  Label(Form* form, Control* parent, std::string name)
      : Control(form, parent, std::move(name), Kind::kLabel) {}

  // A link label opens its target when clicked; the target is for the view's
  // look (hand pointer) and for the handler.
  const std::string& link() const { return link_; }
  void SetLink(std::string link) { link_ = std::move(link); }

 private:
  std::string link_;
};

// Push button, picture button, flat button: a click runs the handler.
class Button : public Control {
 public:
  Button(Form* form, Control* parent, std::string name, Kind kind)
      : Control(form, parent, std::move(name), kind) {}

  // The button that Enter presses, and the one that Esc presses.
  bool is_default() const { return is_default_; }
  void SetDefault(bool on) { is_default_ = on; }
  bool is_cancel() const { return is_cancel_; }
  void SetCancel(bool on) { is_cancel_ = on; }

  // Name of a picture resource, empty for none.
  const std::string& picture() const { return picture_; }
  void SetPicture(std::string picture) { picture_ = std::move(picture); }

  // A button with a modal result closes its modal window with that result
  // after its handler ran.
  void SetModalResult(ModalResult result) { modal_result_ = result; }
  ModalResult modal_result() const { return modal_result_; }

  // A disabled button ignores clicks.
  void Click() override;

 private:
  bool is_default_ = false;
  bool is_cancel_ = false;
  std::string picture_;
  ModalResult modal_result_ = ModalResult::kNone;
};

class Image : public Control {
 public:
  Image(Form* form, Control* parent, std::string name)
      : Control(form, parent, std::move(name), Kind::kImage) {}

  const std::string& picture() const { return picture_; }
  void SetPicture(std::string picture) { picture_ = std::move(picture); }

 private:
  std::string picture_;
};

class MenuItem : public Control {
 public:
  MenuItem(Form* form, Control* parent, std::string name)
      : Control(form, parent, std::move(name), Kind::kMenuItem) {}
};

// A menu that is no part of the window until a control opens it: its items
// are its children. It stands among the children of the control it belongs
// to, which renderers build no windows for; other controls may open it too
// (SetPopupMenu).
class PopupMenu : public Control {
 public:
  PopupMenu(Form* form, Control* parent, std::string name)
      : Control(form, parent, std::move(name), Kind::kPopupMenu) {}
};

}  // namespace korvel::controls
