/*
 * Shows a main window at a fixed size with the goods panel settings on, runs menu actions in it
 * and saves pictures of it. The settings belong to the shared session and stay on after the screen
 * goes, until something such as FirmSuite's SetUp assigns the defaults again.
 */
#include "tests/support/OperatorScreen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/session/SystemSettings.h"
#include "core/ui/MainMenu.h"
#include "core/ui/MainWindow.h"
#include "core/ui/NavigationTree.h"

namespace sd::test {

OperatorScreen::OperatorScreen() {
  session::SystemSettings& settings = session::sysSettings();
  settings.goodsPanelEnabled = 1;
  settings.goodsPanelShowInfo = 1;
  settings.goodsPanelShowStock = 1;
  settings.goodsPanelShowBarcodes = 1;
  settings.goodsPanelShowPictures = 1;
  main_ = std::make_unique<ui::MainWindow>();
  main_->navigationTree()->build(main_->menu()->menuBar());
  main_->resize(kWidth, kHeight);
  main_->show();
  QApplication::processEvents();
  // The navigation bar is on show beside the window area, as it opens.
  EXPECT_TRUE(main_->navigationTree()->isVisible());
  EXPECT_GT(main_->navigationTree()->topLevelItemCount(), 0);
  // A window cannot be resized below its minimum size, so this fails when the contents need more
  // room than 1366×768.
  EXPECT_EQ(main_->size(), QSize(kWidth, kHeight));
}

// Defined here because the header only declares MainWindow, and unique_ptr needs the complete type
// to delete it.
OperatorScreen::~OperatorScreen() = default;

QWidget* OperatorScreen::open(const QString& action) {
  main_->runAction(action);
  QApplication::processEvents();
  QMdiSubWindow* sub = main_->mdiArea()->activeSubWindow();
  return sub ? sub->widget() : nullptr;
}

QString OperatorScreen::shotFolder() {
  const QString folder = qEnvironmentVariable("STOCKDESK_SCREEN_SHOTS");
  // A variable set to nothing counts as unset.
  return folder.isEmpty() ? QStringLiteral("/tmp/stockdesk-screens") : folder;
}

void OperatorScreen::shoot(const QString& name) const {
  // Saving does not create missing folders.
  QDir().mkpath(shotFolder());
  main_->grab().save(shotFolder() + u'/' + name + QStringLiteral(".png"));
}

}  // namespace sd::test
