// Message boxes with a single OK button, captioned with the program's title.
#pragma once

#include <QString>
#include <string_view>

class QWidget;

namespace korvel::view {

// The icons a message box shows.
enum class MessageIcon { kNone, kError, kInformation };

class QtMessageBoxes {
 public:
  // Boxes are modal over the parent, or over the whole program when none.
  explicit QtMessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}

  // Shows the text, whose lines are joined by CR LF, and returns when the
  // user has closed the box.
  void Show(std::string_view text, MessageIcon icon);

 private:
  QWidget* parent_;
};

}  // namespace korvel::view
