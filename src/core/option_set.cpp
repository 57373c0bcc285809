// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/option_set.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "controls/number.h"

namespace korvel::core {
namespace {

// A stored field's key is its name unless its row gives another.
constexpr OptionField Row(Field id, std::string_view name, FieldKind kind,
                          const Stored& stored, const Shown& control,
                          std::string_view design) {
  // Rows that are not stored all get an empty key, which FindFieldByKey refuses to look up. `url`
  // gets "", `downfile` gets "downfile", and `ignore_context_lenght` gets its own
  // "ignore_context-lenght".
  const std::string_view key = stored.section == Section::kNone ? ""
                               : stored.key.empty()             ? name
                                                                : stored.key;
  return OptionField{id, name, kind, key, stored, control, design};
}

// Expands the same rows, in the same order, as the Field enum, so a Field's number is its index
// here. FieldRow depends on that.
constexpr std::array kFields = {
#define KORVEL_FIELD_ROW(kind, field, ...) \
  Row(Field::field, #field, FieldKind::k##kind, __VA_ARGS__),
    KORVEL_OPTION_FIELDS(KORVEL_FIELD_ROW)
#undef KORVEL_FIELD_ROW
};

// Only for Number and Edge rows, whose design texts are whole numbers such as "300" or "127".
std::int32_t DesignNumber(const OptionField& field) {
  return controls::ParseInteger(field.design).value();
}

std::string Name(std::string_view name) { return std::string(name); }

// Finds the group box or makes it on first use. `downfile` creates GroupBox1 and `downdir` then
// finds it, so both buttons share one parent; adding a box each time would split the choice.
controls::Control& Group(controls::Form& window, std::string_view name) {
  if (controls::Control* group = window.Find(Name(name))) return *group;
  return window.Add<controls::Container>(Name(name), nullptr,
                                         controls::Kind::kGroupBox);
}

WindowEdge EdgeOf(controls::Form& window, const OptionField& field) {
  return WindowEdge{window, field.id == Field::top};
}

void Create(controls::Form& window, const OptionField& field) {
  const std::string name = Name(field.control.name);
  const std::string design(field.design);
  switch (field.kind) {
    case FieldKind::kFlag:
      window.Add<controls::CheckBox>(name, nullptr).SetChecked(design == "1");
      return;
    case FieldKind::kChoice:
      window
          .Add<controls::RadioButton>(name, &Group(window, field.control.group))
          .SetChecked(design == "1");
      return;
    case FieldKind::kLogDir: {
      controls::Control& group = Group(window, field.control.group);
      // Exactly one of the two buttons starts on: the row's design word "downloaddir" differs from
      // "wget", so the first is off and the second on.
      const bool wget = field.design == LogDirWord(LogDir::kWget);
      window.Add<controls::RadioButton>(name, &group).SetChecked(wget);
      window.Add<controls::RadioButton>(Name(field.control.second), &group)
          .SetChecked(!wget);
      return;
    }
    case FieldKind::kNumber:
      window
          .Add<controls::SpinEdit>(name, nullptr, field.control.min,
                                   field.control.max)
          .SetValue(DesignNumber(field));
      return;
    case FieldKind::kText:
      window.Add<controls::Edit>(name, nullptr).SetText(design);
      return;
    case FieldKind::kPassword:
      window.Add<controls::Edit>(name, nullptr, controls::Kind::kPasswordEdit)
          .SetText(design);
      return;
    case FieldKind::kTextList:
      window.Add<controls::ComboBox>(name, nullptr).SetText(design);
      return;
    case FieldKind::kEdge:
      // Each Edge row moves one coordinate and keeps the other, so `top` sets 127 and `left` then
      // adds 197 without undoing it.
      EdgeOf(window, field).Set(DesignNumber(field));
      return;
    case FieldKind::kAvailable:
      return;  // the control is another field's
  }
}

// The design scope lasts until every row has its control and design value. Returning the window
// lets the constructor do this work while it initialises its first member.
controls::Form& CreatedIn(controls::Form& window) {
  const controls::Form::DesignScope design(window);
  for (const OptionField& field : kFields) Create(window, field);
  return window;
}

// Binds a field's handle to what its row names.
template <class Handle>
Handle Bind(controls::Form& window, Field id) {
  const OptionField& field = FieldRow(id);
  using Bare = std::remove_reference_t<Handle>;
  // The three struct handles are built and returned by value. For the others Handle is a reference
  // type: Bare is the control type to look up, and the result refers to the window's own control.
  if constexpr (std::is_same_v<Bare, LogDirChoice>) {
    return LogDirChoice{
        window.Get<controls::RadioButton>(Name(field.control.name)),
        window.Get<controls::RadioButton>(Name(field.control.second))};
  } else if constexpr (std::is_same_v<Bare, WindowEdge>) {
    return EdgeOf(window, field);
  } else if constexpr (std::is_same_v<Bare, Availability>) {
    return Availability{
        window.Get<controls::Control>(Name(field.control.name))};
  } else {
    return window.Get<Bare>(Name(field.control.name));
  }
}

// These overloads give Snapshot one name to call for every kind of member. The template joins in
// only for handles that have a Value(), such as LogDirChoice, WindowEdge and Availability.
bool ValueOf(const controls::CheckBox& box) { return box.checked(); }
bool ValueOf(const controls::RadioButton& radio) { return radio.checked(); }
std::int32_t ValueOf(const controls::SpinEdit& spin) { return spin.Value(); }
std::string ValueOf(const controls::Edit& edit) { return edit.text(); }
template <class Handle>
auto ValueOf(const Handle& handle) -> decltype(handle.Value()) {
  return handle.Value();
}

}  // namespace

std::span<const OptionField> OptionFields() { return kFields; }

const OptionField& FieldRow(Field field) {
  return kFields[static_cast<std::size_t>(field)];
}

// Compares keys byte for byte. The empty key is turned away first because unstored rows carry it,
// and the search would otherwise return `url`. The pointer leads into the constant table, so it
// stays valid.
const OptionField* FindFieldByKey(std::string_view key) {
  if (key.empty()) return nullptr;
  const auto field = std::ranges::find(kFields, key, &OptionField::key);
  return field == kFields.end() ? nullptr : &*field;
}

// Text fields come back as a view into `values`, not a copy, so the caller must keep `values`
// alive and unchanged while using the result.
FieldValue ValueOf(const OptionValues& values, Field field) {
  switch (field) {
#define KORVEL_VALUE_CASE(kind, field, ...) \
  case Field::field:                        \
    return FieldValue(values.field);
    KORVEL_OPTION_FIELDS(KORVEL_VALUE_CASE)
#undef KORVEL_VALUE_CASE
  }
  // Reached only by a number that is no Field, since every row has a case that returns.
  throw std::logic_error("no field");
}

void WindowEdge::Set(int value) const {
  if (is_top) {
    window.MoveTo(value, window.left());
  } else {
    window.MoveTo(window.top(), value);
  }
}

// `window` is declared before the field members and so is initialised first: CreatedIn makes the
// controls, and only then does Bind look them up by name. Moving `window` below the fields in the
// class would break this.
OptionSet::OptionSet(controls::Form& form)
    : window(CreatedIn(form))
#define KORVEL_BIND_MEMBER(kind, field, ...) \
  , field(Bind<handle_of::kind>(window, Field::field))
          KORVEL_OPTION_FIELDS(KORVEL_BIND_MEMBER)
#undef KORVEL_BIND_MEMBER
{
}

// Reads every row's handle into a value of its own, so later changes in the controls don't reach
// the result.
OptionValues OptionSet::Snapshot() const {
  OptionValues values;
#define KORVEL_SNAPSHOT(kind, field, ...) values.field = ValueOf(field);
  KORVEL_OPTION_FIELDS(KORVEL_SNAPSHOT)
#undef KORVEL_SNAPSHOT
  return values;
}

FieldHandle OptionSet::HandleOf(Field id) {
  switch (id) {
#define KORVEL_HANDLE_CASE(kind, field, ...) \
  case Field::field:                         \
    return FieldHandle(&field);
    KORVEL_OPTION_FIELDS(KORVEL_HANDLE_CASE)
#undef KORVEL_HANDLE_CASE
  }
  throw std::logic_error("no field");
}

}  // namespace korvel::core
