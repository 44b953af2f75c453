#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QPushButton>

#include "tests/support/ModalDriver.h"

namespace sd::test {
namespace {

// Two kinds of dialog the driver tells apart.
class AskDialog : public QDialog {
  Q_OBJECT
};
class OtherDialog : public QDialog {
  Q_OBJECT
};

// A regression that opens a dialog nobody expected, or another dialog than
// expected, or none at all, fails at once instead of hanging.
void openUnexpected() {
  ModalDriver driver(200);
  OtherDialog d;
  d.exec();
}

void openTheWrongOne() {
  ModalDriver driver;
  driver.whenShown<AskDialog>([](AskDialog&) {});
  OtherDialog d;
  d.exec();
}

void openNone() {
  ModalDriver driver;
  driver.whenShown<AskDialog>([](AskDialog&) {});
}

TEST(ModalDriverTest, WhatWouldHangFailsTheTestAndClosesTheDialog) {
  EXPECT_NONFATAL_FAILURE(openUnexpected(), "an unexpected dialog sd::test::OtherDialog");
  EXPECT_NONFATAL_FAILURE(openTheWrongOne(), "expected the dialog sd::test::AskDialog, got sd::test::OtherDialog");
  EXPECT_NONFATAL_FAILURE(openNone(), "never opened");
}

TEST(ModalDriverTest, ActionsRunInOrderAndMayExpectTheDialogTheirDialogOpens) {
  ModalDriver driver;
  QStringList seen;
  driver.whenShown<AskDialog>([&](AskDialog& outer) {
    seen << QStringLiteral("outer");
    driver.whenShown<OtherDialog>([&](OtherDialog& inner) {
      seen << QStringLiteral("inner");
      inner.accept();
    });
    OtherDialog inner;
    EXPECT_EQ(inner.exec(), QDialog::Accepted);
    EXPECT_TRUE(outer.isVisible());
  });
  AskDialog outer;
  EXPECT_EQ(outer.exec(), QDialog::Rejected);  // left open by its action: closed
  driver.whenShown<AskDialog>([&](AskDialog& again) {
    seen << QStringLiteral("again");
    again.accept();
  });
  AskDialog again;
  EXPECT_EQ(again.exec(), QDialog::Accepted);
  EXPECT_EQ(seen, (QStringList{"outer", "inner", "again"}));
  EXPECT_EQ(driver.shown(), 3);
  EXPECT_EQ(driver.pending(), 0);
}

}  // namespace
}  // namespace sd::test

#include "modal_driver_test.moc"
