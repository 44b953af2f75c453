#pragma once

#include "core/ui/Messages.h"

namespace sd::ui {

// The messages service on screen: modal message boxes over the active window,
// one at a time. A message that comes while a box is open (from a timer, or
// a window reading on in the background) waits until the box is closed, and
// is left out when the same text is open or waiting already. A question is
// asked at once, since its caller needs the answer. Every box is wide
// enough for its title bar to show its title whole.
class MessageBoxService final : public MessageService {
 public:
  void show(MessageKind kind, const QString& title, const QString& text) override;
  Answer ask(const QString& title, const QString& text, Buttons buttons,
             Answer defaultAnswer) override;

  // Whether a box of the service is on screen.
  static bool isShowing();
};

}  // namespace sd::ui
