#include "core/ui/MessageBoxService.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>

namespace sd::ui {
namespace {

QMessageBox::StandardButton toButton(Answer a) {
  switch (a) {
    case Answer::Yes:
      return QMessageBox::Yes;
    case Answer::No:
      return QMessageBox::No;
    case Answer::Ok:
      return QMessageBox::Ok;
    case Answer::Cancel:
      return QMessageBox::Cancel;
  }
  return QMessageBox::NoButton;
}

Answer fromButton(int b) {
  switch (b) {
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::Ok:
      return Answer::Ok;
    case QMessageBox::No:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

QMessageBox::StandardButtons toButtons(Buttons b) {
  switch (b) {
    case Buttons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

}  // namespace

void MessageBoxService::show(MessageKind kind, const QString& title, const QString& text) {
  const QMessageBox::Icon icon = kind == MessageKind::Warning ? QMessageBox::Warning
                                 : kind == MessageKind::Question ? QMessageBox::Question
                                                                 : QMessageBox::Information;
  QMessageBox box(icon, title, text, QMessageBox::Ok, QApplication::activeWindow());
  box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
  box.exec();
}

Answer MessageBoxService::ask(const QString& title, const QString& text, Buttons buttons,
                              Answer defaultAnswer) {
  QMessageBox box(QMessageBox::Question, title, text, toButtons(buttons),
                  QApplication::activeWindow());
  box.setDefaultButton(toButton(defaultAnswer));
  if (auto* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("是(&Y)"));
  if (auto* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("否(&N)"));
  if (auto* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("确定"));
  if (auto* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("取消"));
  return fromButton(box.exec());
}

}  // namespace sd::ui
