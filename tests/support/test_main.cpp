// Entry point of every test program: a QApplication on the offscreen
// platform, settings and data folders of its own, then GoogleTest.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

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
  return RUN_ALL_TESTS();
}
