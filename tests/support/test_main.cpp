// Entry point of every test program: a QApplication on the offscreen
// platform, settings and data folders of its own, then GoogleTest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "core/session/Session.h"
#include "core/session/SystemSettings.h"

namespace {

// Every test leaves the process-wide records (operator, company, system
// parameters, user-defined columns) as it found them, so that what one test
// sets up never decides the outcome of the next.
class ProcessRecordsGuard : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    user_ = sd::session::curUser();
    company_ = sd::session::curCompany();
    settings_ = sd::session::sysSettings();
    goodsColumns_ = sd::session::customGoodsColumns();
    filterColumns_ = sd::session::customFilterColumns();
    selectList_ = sd::session::customColumnSelectList();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    sd::session::curUser() = user_;
    sd::session::curCompany() = company_;
    sd::session::sysSettings() = settings_;
    sd::session::customGoodsColumns() = goodsColumns_;
    sd::session::customFilterColumns() = filterColumns_;
    sd::session::customColumnSelectList() = selectList_;
  }

  sd::session::User user_;
  sd::session::Company company_;
  sd::session::SystemSettings settings_;
  QList<sd::session::CustomGoodsColumn> goodsColumns_;
  QList<sd::session::CustomFilterColumn> filterColumns_;
  QString selectList_;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir scratch;
  if (qEnvironmentVariableIsEmpty("STOCKDESK_CONFIG_DIR")) {
    qputenv("STOCKDESK_CONFIG_DIR", (scratch.path() + QStringLiteral("/config")).toUtf8());
  }
  if (qEnvironmentVariableIsEmpty("STOCKDESK_DATA_DIR")) {
    qputenv("STOCKDESK_DATA_DIR", (scratch.path() + QStringLiteral("/data")).toUtf8());
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleMock(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessRecordsGuard);
  return RUN_ALL_TESTS();
}
