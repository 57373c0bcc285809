// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/form.h"

namespace korvel::controls {

// Keeps a window's controls, names, observers and open state. Register takes ownership of each
// control and indexes the named ones for Find, while NotifyObservers passes changes on to the
// observers. Show, Hide, Close and ShowModal all work through the visible flag: a form starts
// hidden, and on_show_ runs only when Show finds it so.
Form::Form(std::string name)
    : Control(this, nullptr, std::move(name), Kind::kForm) {
  SetVisible(false);
}

void Form::Register(std::unique_ptr<Control> control) {
  const std::string& name = control->name();
  // Unnamed controls are owned too, but Find cannot reach them.
  if (!name.empty()) {
    if (!by_name_.emplace(name, control.get()).second) {
      throw std::logic_error("two controls named " + name);
    }
  }
  controls_.push_back(std::move(control));
}

Control* Form::Find(const std::string& name) const {
  if (name == this->name()) return const_cast<Form*>(this);
  const auto found = by_name_.find(name);
  return found == by_name_.end() ? nullptr : found->second;
}

void Form::SetShowHint(bool on) {
  if (show_hint_ == on) return;
  show_hint_ = on;
  Notify(Property::kHintSwitch);
}

void Form::MoveTo(int top, int left) {
  if (top_ == top && left_ == left) return;
  top_ = top;
  left_ = left;
  Notify(Property::kPosition);
}

Form::ObserverId Form::AddObserver(Observer observer) {
  observers_.emplace(next_observer_, std::move(observer));
  return next_observer_++;
}

void Form::RemoveObserver(ObserverId id) { observers_.erase(id); }

Form::ObserverId Form::WhenHidden(std::function<void()> action) {
  return AddObserver(
      [this, action = std::move(action)](Control& control, Property property) {
        // kVisible is reported for showing as well as hiding, hence the check of the flag.
        if (&control == this && property == Property::kVisible && !visible()) {
          action();
        }
      });
}

void Form::NotifyObservers(Control& control, Property property) {
  // Ids only grow, so observers run in the order they were added.
  for (auto& [id, observer] : observers_) observer(control, property);
}

void Form::Show() {
  if (visible()) {
    Notify(Property::kActivate);
    return;
  }
  SetVisible(true);
  if (on_show_) on_show_();
}

void Form::Hide() { SetVisible(false); }

ModalResult Form::ShowModal() {
  // Clears the result of an earlier showing, so a window closed without EndModal returns kCancel.
  modal_result_ = ModalResult::kNone;
  Show();
  if (modal_runner_) modal_runner_(*this);
  Hide();
  return modal_result_ == ModalResult::kOk ? ModalResult::kOk
                                           : ModalResult::kCancel;
}

void Form::EndModal(ModalResult result) {
  // Stored before hiding, since the modal runner returns once the window is hidden.
  modal_result_ = result;
  Hide();
}

bool Form::Close() {
  if (close_query_ && !close_query_()) return false;
  Hide();
  return true;
}

}  // namespace korvel::controls
