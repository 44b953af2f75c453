#pragma once

#include "core/ui/Messages.h"

namespace sd::ui {

// The messages service on screen: modal message boxes over the active window.
class MessageBoxService final : public MessageService {
 public:
  void show(MessageKind kind, const QString& title, const QString& text) override;
  Answer ask(const QString& title, const QString& text, Buttons buttons,
             Answer defaultAnswer) override;
};

}  // namespace sd::ui
