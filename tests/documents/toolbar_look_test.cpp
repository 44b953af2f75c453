// Every list and report window of the menu on the screen a new operator has
// (the main window at 1366×768, navigation bar and panels shown): its
// toolbar's buttons are flat, 45 pixels high and 50 wide (设置&H and
// 网格列&T 60, 帮助&K 42), each with a picture above a blue caption under a
// hand cursor, the same picture for the same command in every window; the
// report grids' titles are blue on sky blue.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QSet>
#include <QToolButton>
#include <cstdlib>

#include "core/grid/DataGrid.h"
#include "core/reportwindow/ReportWindow.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/ActionCatalogue.h"
#include "core/ui/CommandBar.h"
#include "tests/documents/print_capture.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/OperatorScreen.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::document::toolbar_look_test {
namespace {

using namespace Qt::Literals::StringLiterals;

class ToolbarLookTest : public test::DatabaseTest {
 protected:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    test::registerMenuWindows();
  }

  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, u"管理员"_s, {}};
    session::sysSettings() = session::defaultSystemSettings();
  }

  test::ScriptedMessagesScope messages;
};

bool isBlue(QRgb p) { return qBlue(p) >= 160 && qRed(p) <= 90 && qGreen(p) <= 90; }
bool isDark(QRgb p) { return qBlue(p) < 90 && qRed(p) < 90 && qGreen(p) < 90; }
bool near(QRgb p, const QColor& c, int by) {
  return std::abs(qRed(p) - c.red()) <= by && std::abs(qGreen(p) - c.green()) <= by &&
         std::abs(qBlue(p) - c.blue()) <= by;
}

// The rows of `image` in [top, bottom) holding a pixel that `is` says, in
// the columns [left, right).
int rowsWith(const QImage& image, int top, int bottom, int left, int right, bool (*is)(QRgb)) {
  int rows = 0;
  for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
    for (int x = std::max(0, left); x < std::min(right, image.width()); ++x) {
      if (is(image.pixel(x, y))) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

// What a toolbar button looks like to the operator, "" when as it must.
QString buttonFault(QToolButton& b) {
  QStringList faults;
  const QString caption = b.text();
  if (!b.autoRaise()) faults << u"not flat"_s;
  if (b.cursor().shape() != Qt::PointingHandCursor) faults << u"no hand cursor"_s;
  if (b.icon().isNull()) faults << u"no picture"_s;
  if (b.height() != 45) faults << u"height "_s + QString::number(b.height());
  const int width = caption == u"设置&H"_s || caption == u"网格列&T"_s ? 60 : caption == u"帮助&K"_s ? 42 : 50;
  // A caption of more than three characters and its key may need more.
  const int letters = int(QString(caption).remove(u'&').size());
  if (letters <= 4 ? b.width() != width : b.width() < width) faults << u"width "_s + QString::number(b.width());
  // Drawn: the picture's rows above, the caption's below in blue, no black.
  const QImage shot = b.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const int iconBottom = (b.height() + b.iconSize().height()) / 2;  // at most
  const QImage icon = b.icon().pixmap(b.iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
  int iconRows = 0;
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x) {
      if (qAlpha(icon.pixel(x, y)) > 0) {
        ++iconRows;
        break;
      }
    }
  }
  if (iconRows < 10) faults << u"empty picture"_s;
  // The caption's band, centred under the picture (a menu's arrow beside it
  // is the style's).
  const int captionTop = b.height() - b.fontMetrics().height() - 4;
  const int captionWidth = b.fontMetrics().horizontalAdvance(QString(caption).remove(u'&'));
  const int left = (b.width() - captionWidth) / 2;
  const int right = left + captionWidth;
  // A button the window disables is greyed as the style greys it.
  if (b.isEnabled() && rowsWith(shot, captionTop, b.height(), left, right, isBlue) < 5) faults << u"caption not blue"_s;
  if (rowsWith(shot, captionTop, b.height(), left, right, isDark) > 0) faults << u"caption drawn dark"_s;
  if (captionTop < b.iconSize().height() || iconBottom > b.height()) faults << u"no room above the caption"_s;
  return faults.join(u", "_s);
}

// What a grid's titles look like, "" when blue on sky blue.
QString titleFault(grid::DataGrid& grid) {
  QHeaderView* h = grid.horizontalHeader();
  int l = -1;
  for (int v = 0; v < h->count() && l < 0; ++v) {
    if (!h->isSectionHidden(h->logicalIndex(v)) && h->sectionSize(h->logicalIndex(v)) > 20) l = h->logicalIndex(v);
  }
  if (l < 0) return {};
  const QImage shot = h->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect section(h->sectionViewportPosition(l), 0, h->sectionSize(l), shot.height());
  // Most of the cell is its background, and its text is blue.
  int sky = 0;
  int blue = 0;
  int dark = 0;
  int all = 0;
  for (int y = section.top() + 2; y < section.bottom() - 2; ++y) {
    for (int x = section.left() + 2; x < section.right() - 2; ++x) {
      const QRgb p = shot.pixel(x, y);
      ++all;
      if (near(p, QColor(0xA6, 0xCA, 0xF0), 24)) ++sky;
      if (isBlue(p)) ++blue;
      if (isDark(p)) ++dark;
    }
  }
  QStringList faults;
  if (sky * 2 < all) faults << u"background not sky blue"_s;
  if (blue == 0) faults << u"text not blue"_s;
  if (dark > 0) faults << u"text dark"_s;
  return faults.join(u", "_s);
}

TEST_F(ToolbarLookTest, ToolbarsShowPicturesAboveBlueCaptionsAndReportTitlesBlueOnSkyBlue) {
  QHash<QString, QImage> pictures;  // caption -> its picture
  int bars = 0;
  int buttons = 0;
  int reportGrids = 0;
  for (const ui::ActionEntry& action : ui::actionCatalogue()) {
    if (action.mode != ui::OpenMode::Mdi) continue;
    SCOPED_TRACE((action.name + u' ' + action.caption).toStdString());
    test::OperatorScreen screen;
    QWidget* window = screen.open(action.name);
    if (!window) continue;
    if (action.name == u"xsgl_xschgl"_s || action.name == u"xsgl_xschmx"_s) screen.shoot(u"toolbar-"_s + action.name);
    for (ui::CommandBar* bar : window->findChildren<ui::CommandBar*>()) {
      if (!bar->isVisible()) continue;
      ++bars;
      for (QToolButton* b : bar->findChildren<QToolButton*>()) {
        if (!b->isVisible() || b->parentWidget() != bar) continue;
        ++buttons;
        const QString fault = buttonFault(*b);
        EXPECT_TRUE(fault.isEmpty()) << b->text().toStdString() << ": " << fault.toStdString();
        const QImage picture = b->icon().pixmap(24, 24).toImage();
        const QString command = QString(b->text()).remove(u'&');
        if (!pictures.contains(command)) pictures.insert(command, picture);
        EXPECT_EQ(pictures.value(command), picture) << "another picture for " << b->text().toStdString();
      }
    }
    if (auto* report = qobject_cast<ReportWindow*>(window)) {
      for (int p = 0; p < report->pageCount(); ++p) {
        report->showPage(p);
        QApplication::processEvents();
        ++reportGrids;
        const QString fault = titleFault(report->page(p).grid());
        EXPECT_TRUE(fault.isEmpty()) << "page " << p << ": " << fault.toStdString();
      }
    }
  }
  EXPECT_GT(bars, 100);
  EXPECT_GT(buttons, 800);
  EXPECT_GT(reportGrids, 60);
  // Each command its own picture (a window that gives a button a caption of
  // its own keeps the command's picture).
  const QStringList commands = {u"最近U"_s, u"全部A"_s,   u"导入R"_s, u"添加N"_s,   u"修改E"_s,     u"删除D"_s,
                                u"选中S"_s, u"查询F"_s,   u"查看V"_s, u"打印P"_s,   u"导出C"_s,     u"设置H"_s,
                                u"网格列T"_s, u"帮助K"_s, u"退出Q"_s, u"审核W"_s,   u"反审X"_s,     u"作废R"_s,
                                u"未完成B"_s, u"选中全部C"_s, u"完成H"_s, u"批量删除A"_s};
  EXPECT_GE(pictures.size(), 18);
  QSet<qint64> seen;
  for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
    if (!commands.contains(it.key())) continue;
    const QImage& picture = it.value();
    qint64 key = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) key = key * 31 + picture.pixel(x, y);
    }
    EXPECT_FALSE(seen.contains(key)) << it.key().toStdString() << " shares its picture";
    seen.insert(key);
  }
}

}  // namespace
}  // namespace sd::document::toolbar_look_test
