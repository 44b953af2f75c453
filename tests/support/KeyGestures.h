#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QInputMethodEvent>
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
// A character of no key of its own (Chinese, say) comes as a key press
// that carries its text, as a keyboard layout of that script sends it.
inline void typeText(const QString& text) {
  for (const QChar c : text) {
    QWidget* target = keyTarget();
    if (target && c.unicode() < 0x80) {
      QTest::keyClicks(target, QString(c));
    } else if (target) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(target, &press);
      if (QWidget* now = keyTarget()) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(now, &release);
      }
    }
    QApplication::processEvents();
  }
}

// Text as an input method commits it (a Chinese word chosen from its
// candidates), to where the operator's next key goes.
inline void commitText(const QString& text) {
  QWidget* target = keyTarget();
  if (!target) return;
  QInputMethodEvent committed;
  committed.setCommitString(text);
  QApplication::sendEvent(target, &committed);
  QApplication::processEvents();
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
