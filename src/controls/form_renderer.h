// SPDX-License-Identifier: GPL-3.0-or-later
// The walk every renderer takes over a form, whatever its toolkit: it
// builds the window when the form is first shown (or at once), makes what
// stands for each control container by container (of a notebook's pages,
// only the shown one's controls; another page's when it is first shown),
// brings each new one in step with every property of its control, and then
// hands every change the model reports to the form's window or to the
// control's stand-in. A renderer supplies the table from control kind to
// what its toolkit makes for it, and the properties of its form window.
#pragma once

#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "controls/form.h"

namespace korvel::controls {

class FormRenderer {
 public:
  FormRenderer(const FormRenderer&) = delete;
  FormRenderer& operator=(const FormRenderer&) = delete;
  virtual ~FormRenderer();

  Form& form() const { return form_; }

  // Which pages of a notebook have their controls made with the window.
  enum class Pages {
    // The shown page's; another page's when it is first shown, from the
    // model, which holds every value. Nothing the user can reach differs.
    kShown,
    // Every page's, as the comparison with the first does.
    kEvery,
  };

 protected:
  explicit FormRenderer(Form& form) : form_(form) {}

  // Builds the window now, or when the form is first shown with
  // `build_when_shown` (a window that may never open costs nothing until it
  // does), then follows the form's changes and becomes its modal runner.
  // The renderer calls it at the end of its constructor, once its hooks can
  // run.
  void Start(bool build_when_shown, Pages pages);
  // Stops following the form. The renderer calls it first thing in its
  // destructor: tearing its windows down may still change the model.
  void Stop();

  // Whether the window and the controls of its shown pages stand.
  bool built() const { return built_; }

  // Brings a new stand-in in step with every property of its control, in
  // the order that a new one takes them on.
  void MirrorAll(Control& control);
  // Hands a property to the stand-ins of the control's descendants.
  void MirrorDescendants(const Control& control, Property property);

 private:
  // The form's window, empty and hidden.
  virtual void MakeWindow() = 0;
  // What stands for a control of any kind but the form, the menus and menu
  // items, made in the window of the control's container (a page: in its
  // notebook) and registered, not yet in step with the control.
  virtual void Make(Control& control) = 0;
  // The main menu with its items, each in step with its control.
  virtual void MakeMenu(Control& main_menu) = 0;
  // The order in which a container's controls are made; the order of its
  // children by default.
  virtual std::vector<Control*> MakingOrder(const Control& container) const;
  // What the window needs once every control stands (the tab order, drops,
  // hints), before its own properties are shown.
  virtual void FinishWindow() = 0;
  // What the window needs once the controls of a page first shown after it
  // was built stand, as FinishWindow gave the others.
  virtual void FinishPage(const Control& page) = 0;

  // Brings a new stand-in in step with these properties of its control.
  virtual void MirrorNew(Control& control,
                         std::span<const Property> properties) = 0;
  // Brings the stand-in of a control in step with a changed property; false
  // when nothing stands for the control.
  virtual bool MirrorControl(Control& control, Property property) = 0;
  // Brings the form's own window in step with a changed property of the
  // form.
  virtual void MirrorWindow(Property property) = 0;
  // Shows the window modally until the form hides it.
  virtual void RunModal() = 0;

  void Build();
  void Build(Control& control);
  void BuildNotebook(Control& notebook);
  void BuildContainer(Control& container);
  void BuildChildren(const Control& container);
  // Makes the controls of the notebook's shown page unless they stand.
  void BuildShownPage(const Control& notebook);
  void Follow(Control& control, Property property);

  Form& form_;
  Pages pages_ = Pages::kShown;
  bool building_ = false;
  bool built_ = false;
  // The pages whose controls stand.
  std::unordered_set<const Control*> built_pages_;
  std::optional<Form::ObserverId> observer_;
};

}  // namespace korvel::controls
