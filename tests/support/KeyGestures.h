#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace sd::test {

// Where the operator's next key goes: the open drop-down list when there is
// one, otherwise the widget with the focus.
inline QWidget* keyTarget() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
  return QApplication::focusWidget();
}

// Keys as the operator presses them, each to where it goes at that moment.
inline void pressKey(Qt::Key key) {
  QWidget* target = keyTarget();
  if (target) QTest::keyClick(target, key);
  QApplication::processEvents();
}
inline void typeText(const QString& text) {
  for (const QChar c : text) {
    QWidget* target = keyTarget();
    if (target) QTest::keyClicks(target, QString(c));
    QApplication::processEvents();
  }
}

// Types `text`, in any script, into an editable drop-down as the operator
// does, and answers the names its list then offers, in their order; none
// when the list stayed closed or the box went away.
inline QStringList typeIntoList(QComboBox* box, const QString& text) {
  const QPointer<QComboBox> guard(box);
  QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
  QApplication::sendEvent(box->lineEdit(), &typed);
  QApplication::processEvents();
  // A box that completes inline has no list.
  if (!guard || !box->completer() || box->completer()->completionMode() == QCompleter::InlineCompletion) return {};
  const QAbstractItemView* popup = box->completer()->popup();
  QStringList offered;
  if (!popup || !popup->isVisible()) return offered;
  for (int row = 0; row < popup->model()->rowCount(); ++row) offered << popup->model()->index(row, 0).data().toString();
  return offered;
}

}  // namespace sd::test
