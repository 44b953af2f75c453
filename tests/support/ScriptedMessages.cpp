/*
 * Plays the part of the message service from a queue of steps. The expect methods append to it;
 * show() and ask() record the title and text, then leave the matching to play(). Failures there
 * are non-fatal, so the code under test runs on with a Cancel answer.
 */
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace sd::test {
namespace {

const char* kindName(ui::MessageKind kind) {
  switch (kind) {
    case ui::MessageKind::Information:
      return "information";
    case ui::MessageKind::Warning:
      return "warning";
    case ui::MessageKind::Question:
      return "question";
  }
  return "?";
}

}  // namespace

void ScriptedMessages::expectInformation(const QString& text) {
  steps_.append({ui::MessageKind::Information, text});
}

void ScriptedMessages::expectWarning(const QString& text) {
  steps_.append({ui::MessageKind::Warning, text});
}

void ScriptedMessages::expectStartingWith(ui::MessageKind kind, const QString& prefix) {
  // With the prefix "Save failed: ", the text "Save failed: timeout" matches; the other
  // expectations compare the whole text.
  steps_.append({kind, prefix, true});
}

void ScriptedMessages::expectQuestion(const QString& text, ui::Answer answer) {
  steps_.append({ui::MessageKind::Question, text, false, answer});
}

void ScriptedMessages::expectQuestion(const QString& text, ui::Answer answer, std::function<void()> meanwhile) {
  steps_.append({ui::MessageKind::Question, text, false, answer, std::move(meanwhile)});
}

ui::Answer ScriptedMessages::play(ui::MessageKind kind, const QString& text) {
  if (steps_.isEmpty()) {
    ADD_FAILURE() << "unexpected " << kindName(kind) << " message: " << text.toStdString();
    return ui::Answer::Cancel;
  }
  // Taken off before the comparison, so a wrong message uses up its step: with A and B expected, X
  // then B fails once, not twice.
  const Step step = steps_.takeFirst();
  const bool textMatches = step.prefixOnly ? text.startsWith(step.text) : text == step.text;
  if (step.kind != kind || !textMatches) {
    ADD_FAILURE() << "expected " << kindName(step.kind) << " message \""
                  << step.text.toStdString() << "\", got " << kindName(kind) << " \""
                  << text.toStdString() << "\"";
    return ui::Answer::Cancel;
  }
  // Its own step has already left the queue, so a message raised in here is matched against the
  // following one.
  if (step.meanwhile) step.meanwhile();
  return step.answer;
}

void ScriptedMessages::show(ui::MessageKind kind, const QString& title, const QString& text) {
  titles_.append(title);
  texts_.append(text);
  play(kind, text);
}

ui::Answer ScriptedMessages::ask(const QString& title, const QString& text, ui::Buttons,
                                 ui::Answer) {
  // Recorded before matching, so unexpected questions are listed too.
  titles_.append(title);
  texts_.append(text);
  return play(ui::MessageKind::Question, text);
}

ScriptedMessagesScope::ScriptedMessagesScope() {
  auto script = std::make_unique<ScriptedMessages>();
  // Ownership moves to the installed service, so this pointer is good only while the script stays
  // installed.
  script_ = script.get();
  previous_ = ui::installMessageService(std::move(script));
}

ScriptedMessagesScope::~ScriptedMessagesScope() {
  // Counted before the script is replaced, while script_ is still valid.
  EXPECT_EQ(script_->pending(), 0) << "scripted messages were never shown";
  ui::installMessageService(std::move(previous_));
}

}  // namespace sd::test
