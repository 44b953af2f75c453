// The entry settings of every kind as the operator meets them, on the screen
// a new operator has: "设置&H" (Alt+H) in the kind's list opens the dialog;
// "确定&Y" (Alt+Y) untouched saves without a refusal; one item changed by
// its key and saved is kept when the dialog opens again. Tab reaches a group
// of choices at the choice ticked, so that Space there changes nothing; the
// buttons stand in the order of the kind's own dialog.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

#include "core/document/windows/DocumentDescriptor.h"
#include "core/document/windows/DocumentRegistry.h"
#include "core/document/windows/EntrySettingsDialog.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/MainWindow.h"
#include "goods/DocumentGoodsServices.h"
#include "tests/documents/print_capture.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/KeyGestures.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::entry_settings_kinds_test {
namespace {

using namespace Qt::Literals::StringLiterals;

class EntrySettingsKindsTest : public test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
    session::sysSettings().multiCurrencyEnabled = 1;
    goods::registerDocumentGoodsServices();
    test::registerMenuWindows();
  }

  test::ScriptedMessagesScope messages;
};

// Alt+`letter` where the operator's focus is, in the active window; a
// button clicks a moment after its letter.
void pressAlt(Qt::Key letter) {
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, letter, Qt::AltModifier);
  QTest::qWait(250);
}

// The dialog's three buttons from left to right.
QStringList buttonOrder(const EntrySettingsDialog& dialog) {
  QList<const QPushButton*> buttons;
  for (const QPushButton* b : dialog.findChildren<QPushButton*>()) {
    if (b->text() == u"帮助&K"_s || b->text() == u"确定&Y"_s || b->text() == u"退出&Q"_s) buttons << b;
  }
  std::sort(buttons.begin(), buttons.end(), [&dialog](const QPushButton* a, const QPushButton* b) {
    return a->mapTo(&dialog, QPoint(0, 0)).x() < b->mapTo(&dialog, QPoint(0, 0)).x();
  });
  QStringList texts;
  for (const QPushButton* b : buttons) texts << b->text();
  return texts;
}

// The choice (check box or option) captioned `text` in the dialog.
QAbstractButton* choice(const EntrySettingsDialog& dialog, const QString& text, const char* className) {
  for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>()) {
    if (b->text() == text && b->inherits(className)) return b;
  }
  return nullptr;
}

TEST_F(EntrySettingsKindsTest, EveryKindsSettingsSaveUntouchedAndKeepAChange) {
  // The dialogs whose "帮助&K" stands first: the internal documents, the
  // requisitions, borrowing, lending and gifts.
  const QStringList helpFirst = {u"kctz"_s, u"spdb"_s,  u"sppd"_s, u"lyd"_s,   u"lyghd"_s, u"lld"_s, u"llghd"_s,
                                 u"jrd"_s,  u"jrghd"_s, u"jcd"_s,  u"jcghd"_s, u"zsd"_s,   u"hzd"_s};
  struct Kind {
    QString code;
    QString action;
  };
  QList<Kind> kinds;
  for (const DocumentDescriptor* d : documentDescriptors()) kinds << Kind{d->code(), d->action};
  // The advance offsets keep entry settings of their own too.
  kinds << Kind{u"yscys"_s, u"cwgl_yscysgl"_s} << Kind{u"yfcyf"_s, u"cwgl_yfcyfgl"_s};
  ASSERT_GE(kinds.size(), 33);

  test::OperatorScreen screen;
  QStringList seenFirst;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.code.toStdString());
    conn().exec(u"delete from sp_kdszb"_s);
    QWidget* list = screen.open(k.action);
    ASSERT_NE(list, nullptr);
    // The operator back in the list, as each dialog closes.
    const auto backInTheList = [&screen, list] {
      QApplication::setActiveWindow(&screen.main());
      list->setFocus();
      if (!list->isAncestorOf(QApplication::focusWidget())) list->nextInFocusChain()->setFocus();
    };
    backInTheList();

    // Untouched: saved, no refusal; the buttons in the kind's order.
    test::ModalDriver modals;
    modals.whenShown<EntrySettingsDialog>([&](EntrySettingsDialog& dialog) {
      QApplication::setActiveWindow(&dialog);
      const QStringList order = buttonOrder(dialog);
      if (order.first() == u"帮助&K"_s) seenFirst << k.code;
      EXPECT_EQ(order, helpFirst.contains(k.code) ? (QStringList{u"帮助&K"_s, u"确定&Y"_s, u"退出&Q"_s})
                                                  : (QStringList{u"确定&Y"_s, u"退出&Q"_s, u"帮助&K"_s}));
      messages->expectInformation(u"数据保存成功!"_s);
      pressAlt(Qt::Key_Y);
      EXPECT_EQ(messages->pending(), 0);
      EXPECT_FALSE(dialog.isVisible());
    });
    pressAlt(Qt::Key_H);
    ASSERT_EQ(modals.shown(), 1);

    // One item changed by its key where the dialog opens: a tick by Space,
    // a choice by the arrow to the one before it. Enter saves.
    QString changed;
    const char* changedClass = nullptr;
    modals.whenShown<EntrySettingsDialog>([&](EntrySettingsDialog& dialog) {
      QApplication::setActiveWindow(&dialog);
      auto* first = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
      ASSERT_NE(first, nullptr);
      ASSERT_TRUE(dialog.isAncestorOf(first));
      if (qobject_cast<QCheckBox*>(first)) {
        EXPECT_FALSE(first->isChecked());
        test::pressKey(Qt::Key_Space);
        changed = first->text();
        changedClass = "QCheckBox";
      } else {
        ASSERT_TRUE(first->isChecked());
        test::pressKey(Qt::Key_Left);
        auto* now = qobject_cast<QRadioButton*>(QApplication::focusWidget());
        ASSERT_NE(now, nullptr);
        EXPECT_NE(now, first);
        changed = now->text();
        changedClass = "QRadioButton";
      }
      ASSERT_TRUE(choice(dialog, changed, changedClass)->isChecked());
      messages->expectInformation(u"数据保存成功!"_s);
      test::pressKey(Qt::Key_Return);
      EXPECT_EQ(messages->pending(), 0);
      EXPECT_FALSE(dialog.isVisible());
    });
    backInTheList();
    pressAlt(Qt::Key_H);
    ASSERT_EQ(modals.shown(), 2);
    EXPECT_GT(conn().scalar(u"select count(*) from sp_kdszb"_s).toInt(), 0);

    // Opened again: the change is kept. Tab from the first stop reaches the
    // next group of choices at its choice ticked, and Space there leaves
    // the tick where it is.
    modals.whenShown<EntrySettingsDialog>([&](EntrySettingsDialog& dialog) {
      QApplication::setActiveWindow(&dialog);
      QAbstractButton* kept = choice(dialog, changed, changedClass);
      ASSERT_NE(kept, nullptr);
      EXPECT_TRUE(kept->isChecked());
      const QWidget* start = QApplication::focusWidget();
      QRadioButton* reached = nullptr;
      for (int i = 0; i < 60 && !reached; ++i) {
        test::pressKey(Qt::Key_Tab);
        QWidget* at = QApplication::focusWidget();
        if (at == start) break;
        reached = qobject_cast<QRadioButton*>(at);
      }
      if (qobject_cast<const QRadioButton*>(start)) {
        // A dialog of choices alone: Tab goes round to where it began.
        reached = qobject_cast<QRadioButton*>(QApplication::focusWidget());
      }
      ASSERT_NE(reached, nullptr);
      EXPECT_TRUE(reached->isChecked()) << reached->text().toStdString();
      test::pressKey(Qt::Key_Space);
      EXPECT_TRUE(reached->isChecked());
      test::pressKey(Qt::Key_Escape);
      EXPECT_FALSE(dialog.isVisible());
    });
    backInTheList();
    pressAlt(Qt::Key_H);
    EXPECT_EQ(modals.shown(), 3);
    screen.main().mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
  }
  std::sort(seenFirst.begin(), seenFirst.end());
  QStringList expectedFirst = helpFirst;
  std::sort(expectedFirst.begin(), expectedFirst.end());
  EXPECT_EQ(seenFirst, expectedFirst);
}

}  // namespace
}  // namespace sd::document::entry_settings_kinds_test
