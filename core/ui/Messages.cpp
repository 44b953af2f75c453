/*
 * Sends the program's messages and questions through one replaceable service. The free functions
 * settle kind, title and default answer, then hand over to whatever current() holds; confirm()
 * goes through question() and reduces the answer to a bool. Failure texts are first put together
 * with the help of the database layer, then shown as plain information.
 */
#include "core/ui/Messages.h"

#include "core/db/DbError.h"
#include "core/db/Log.h"

#include "core/ui/MessageBoxService.h"

namespace sd::ui {
namespace {

// Built on first use, and returned by reference so that installMessageService() can replace it.
std::unique_ptr<MessageService>& current() {
  static std::unique_ptr<MessageService> service = std::make_unique<MessageBoxService>();
  return service;
}

}  // namespace

MessageService& messageService() { return *current(); }

std::unique_ptr<MessageService> installMessageService(std::unique_ptr<MessageService> service) {
  std::unique_ptr<MessageService> old = std::move(current());
  // A null service brings the on-screen one back, so current() is never left empty and
  // messageService() can always dereference it.
  current() = service ? std::move(service) : std::make_unique<MessageBoxService>();
  return old;
}

void information(const QString& text) {
  messageService().show(MessageKind::Information, kInformationTitle, text);
}

void warning(const QString& text) {
  messageService().show(MessageKind::Warning, kInformationTitle, text);
}

void failure(const QString& text, const std::exception& cause) {
  // A database failure is in the log where it happened; anything else is
  // logged here, where its text may go unshown.
  if (!dynamic_cast<const db::DbError*>(&cause)) {
    qCWarning(lcStockdesk).noquote() << text << "--" << QString::fromUtf8(cause.what());
  }
  const QString reason = db::operatorText(cause);
  // Without a reason the text stands alone, with no empty second line.
  information(reason.isEmpty() ? text : text + QLatin1Char('\n') + reason);
}

QString databaseFailureText(const QString& text, const std::exception& cause) {
  // Only a refused right replaces the caller's sentence; any other cause stays out of the text.
  return db::isRefusedRight(cause) ? db::operatorText(cause) : text;
}

void databaseFailure(const QString& text, const std::exception& cause) {
  information(databaseFailureText(text, cause));
}

Answer question(const QString& text, Buttons buttons, Answer defaultAnswer, const QString& title) {
  return messageService().ask(title, text, buttons, defaultAnswer);
}

bool confirm(const QString& text, Answer defaultAnswer, const QString& title) {
  return question(text, Buttons::YesNo, defaultAnswer, title) == Answer::Yes;
}

bool confirmInformation(const QString& text) { return confirm(text, Answer::Yes, kInformationTitle); }

}  // namespace sd::ui
