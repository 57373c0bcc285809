// SPDX-License-Identifier: GPL-3.0-or-later
// A window of the form model: it owns its controls, tells observers about
// every change and knows when it is applying its design-time state.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "controls/control.h"

namespace korvel::controls {

// The window's frame: fixed with a minimise button, resizable, or a fixed
// dialog frame with only a close box.
enum class Border { kSingle, kSizeable, kDialog };

// What the user dropped on a window, in the forms the desktop offered it:
// a list of URIs (text/uri-list) and plain text, either or both.
struct Dropped {
  std::optional<std::string> uri_list;
  std::optional<std::string> text;
};

class Form : public Control {
 public:
  using Observer = std::function<void(Control&, Property)>;
  using ObserverId = std::size_t;

  explicit Form(std::string name);

  // Creates a control owned by this form inside the given container (the
  // form itself when none is given).
  template <class T, class... Args>
  T& Add(std::string name, Control* parent, Args&&... args) {
    auto control =
        std::make_unique<T>(this, parent ? parent : this, std::move(name),
                            std::forward<Args>(args)...);
    T& added = *control;
    Register(std::move(control));
    return added;
  }

  Control* Find(const std::string& name) const;
  // The control of that name and type; throws std::logic_error when there is
  // none, as that is a fault of the program, not of its input.
  template <class T>
  T& Get(const std::string& name) const {
    auto* found = dynamic_cast<T*>(Find(name));
    if (!found) throw std::logic_error("no control " + name);
    return *found;
  }
  // Every control in creation order, the form excluded.
  const std::vector<std::unique_ptr<Control>>& controls() const {
    return controls_;
  }

  // The window's hint switch, followed by every control without its own.
  bool show_hint() const { return show_hint_; }
  void SetShowHint(bool on);

  Border border() const { return border_; }
  void SetBorder(Border border) { border_ = border; }
  // Centred on the screen when shown, instead of at top and left.
  bool centred() const { return centred_; }
  void SetCentred(bool centred) { centred_ = centred; }

  // The outer window's top and left edges on the screen.
  int top() const { return top_; }
  int left() const { return left_; }
  void MoveTo(int top, int left);

  // While a design scope is alive, no click handler runs: the controls take
  // their design-time state without running any rule.
  class DesignScope {
   public:
    explicit DesignScope(Form& form) : form_(form) { ++form_.designing_; }
    ~DesignScope() { --form_.designing_; }
    DesignScope(const DesignScope&) = delete;
    DesignScope& operator=(const DesignScope&) = delete;

   private:
    Form& form_;
  };
  bool applying_design() const { return designing_ > 0; }

  ObserverId AddObserver(Observer observer);
  void RemoveObserver(ObserverId id);
  void NotifyObservers(Control& control, Property property);
  // Runs `action` each time the window hides; the program's main window
  // ends the program so. Returns the observer, for RemoveObserver.
  ObserverId WhenHidden(std::function<void()> action);

  // Window events. on_show runs each time the window becomes visible; the
  // close query decides whether a close request closes the window. Showing a
  // window that is already shown brings it to the front.
  void SetOnShow(std::function<void()> handler) {
    on_show_ = std::move(handler);
  }
  void SetCloseQuery(std::function<bool()> query) {
    close_query_ = std::move(query);
  }
  void Show();
  void Hide();
  // A close request from a button, a menu item, the close box or the
  // session: runs the close query and hides the window when it agrees.
  // Returns whether the window closed.
  bool Close();

  // A window that takes drops takes them anywhere on it, its controls
  // included, and hands each to the handler. Set before a view shows the
  // form.
  using DropHandler = std::function<void(const Dropped&)>;
  void SetOnDrop(DropHandler handler) { on_drop_ = std::move(handler); }
  bool takes_drops() const { return static_cast<bool>(on_drop_); }
  void Drop(const Dropped& dropped) {
    if (on_drop_) on_drop_(dropped);
  }

  // Shows the window modally and returns how it was closed: by a button
  // with a modal result, or kCancel for the close box. The runner, which a
  // view installs, shows the window and returns once it is hidden.
  using ModalRunner = std::function<void(Form&)>;
  void SetModalRunner(ModalRunner runner) { modal_runner_ = std::move(runner); }
  ModalResult ShowModal();
  // Ends a modal showing with that result.
  void EndModal(ModalResult result);

 private:
  void Register(std::unique_ptr<Control> control);

  std::vector<std::unique_ptr<Control>> controls_;
  std::map<std::string, Control*, std::less<>> by_name_;
  std::map<ObserverId, Observer> observers_;
  ObserverId next_observer_ = 0;
  bool show_hint_ = true;
  Border border_ = Border::kSingle;
  bool centred_ = false;
  int top_ = 0;
  int left_ = 0;
  int designing_ = 0;
  std::function<void()> on_show_;
  std::function<bool()> close_query_;
  DropHandler on_drop_;
  ModalRunner modal_runner_;
  ModalResult modal_result_ = ModalResult::kNone;
};

}  // namespace korvel::controls
