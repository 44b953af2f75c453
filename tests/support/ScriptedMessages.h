#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "core/ui/Messages.h"

namespace sd::test {

// A messages service that plays a script: each message the code shows must be
// the next expected one (kind and text), and each question gets the scripted
// answer. Anything else is a test failure. Install it with ScriptedMessagesScope.
class ScriptedMessages final : public ui::MessageService {
 public:
  struct Step {
    ui::MessageKind kind;
    QString text;
    bool prefixOnly = false;  // the text may go on after the expected part
    ui::Answer answer = ui::Answer::Ok;
    std::function<void()> meanwhile = {};  // runs while the question is open
  };

  void expectInformation(const QString& text);
  void expectWarning(const QString& text);
  // A message whose text starts with `prefix` (a sentence followed by a server error).
  void expectStartingWith(ui::MessageKind kind, const QString& prefix);
  void expectQuestion(const QString& text, ui::Answer answer);
  // A question during which `meanwhile` runs, before the answer is given:
  // what another client does while the operator reads it.
  void expectQuestion(const QString& text, ui::Answer answer, std::function<void()> meanwhile);

  // Steps not yet played.
  int pending() const { return static_cast<int>(steps_.size()); }
  // The titles seen, in order (to check "信息框" and "确认框").
  const QStringList& titles() const { return titles_; }
  // The texts seen, in order (to read the whole of a message expected by its start).
  const QStringList& texts() const { return texts_; }

  void show(ui::MessageKind kind, const QString& title, const QString& text) override;
  ui::Answer ask(const QString& title, const QString& text, ui::Buttons buttons,
                 ui::Answer defaultAnswer) override;

 private:
  ui::Answer play(ui::MessageKind kind, const QString& text);

  QList<Step> steps_;
  QStringList titles_;
  QStringList texts_;
};

// Installs a script for one scope and, when the scope ends, restores the
// previous service and fails the test if scripted messages were never shown.
class ScriptedMessagesScope {
 public:
  ScriptedMessagesScope();
  ~ScriptedMessagesScope();
  ScriptedMessagesScope(const ScriptedMessagesScope&) = delete;
  ScriptedMessagesScope& operator=(const ScriptedMessagesScope&) = delete;

  ScriptedMessages& script() { return *script_; }
  ScriptedMessages* operator->() { return script_; }

 private:
  ScriptedMessages* script_;
  std::unique_ptr<ui::MessageService> previous_;
};

}  // namespace sd::test
