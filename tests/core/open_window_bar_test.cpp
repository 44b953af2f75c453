#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>

#include "core/ui/MdiChild.h"
#include "core/ui/OpenWindowBar.h"
#include "tests/support/WidgetTest.h"

namespace sd::ui {
namespace {

std::string joined(const QStringList& list) { return list.join(QLatin1Char(',')).toStdString(); }

class OpenWindowBarTest : public test::WidgetTest {
 protected:
  OpenWindowBarTest() {
    QObject::connect(&OpenWindowHub::instance(), &OpenWindowHub::message, &bar,
                     &OpenWindowBar::handleMessage);
    QObject::connect(&bar, &OpenWindowBar::windowChosen,
                     [this](const QString& className) { chosen << className; });
  }

  // An MDI child as the main window opens it, caption from its action.
  QPointer<MdiChild> open(const char* caption, const char* unit) {
    const QString u = QString::fromLatin1(unit);
    auto* w = new MdiChild(QLatin1Char('T') + u + QStringLiteral("_frm"), u + QStringLiteral("_frm"));
    w->setWindowTitle(QString::fromUtf8(caption));
    w->reportActivated();
    return w;
  }

  QStringList tabs() const {
    QStringList texts;
    for (int i = 0; i < bar.count(); ++i) texts << bar.tabText(i);
    return texts;
  }

  OpenWindowBar bar;
  QStringList chosen;
};

TEST_F(OpenWindowBarTest, TabsFollowActivationAndClosing) {
  EXPECT_EQ(bar.objectName(), QStringLiteral("TabControl1"));
  QPointer<MdiChild> start = open("主界面", "sp_zjm");
  QPointer<MdiChild> receipts = open("采购进货管理", "sp_cgjhgl");
  QPointer<MdiChild> orders = open("销售订单管理", "sp_xsddgl");
  QPointer<MdiChild> people = open("人员信息", "sp_ry");
  EXPECT_EQ(joined(tabs()), "主界面,采购进货管理,销售订单管理,人员信息");
  EXPECT_EQ(joined(bar.tabTargets()),
            "主界面=Tsp_zjm_frm|sp_zjm_frm,采购进货管理=Tsp_cgjhgl_frm|sp_cgjhgl_frm,"
            "销售订单管理=Tsp_xsddgl_frm|sp_xsddgl_frm,人员信息=Tsp_ry_frm|sp_ry_frm");
  EXPECT_EQ(bar.currentIndex(), 3);
  for (int i = 0; i < bar.count(); ++i) EXPECT_FALSE(bar.tabIcon(i).isNull()) << i;

  // Activating an open window again selects its tab and adds none.
  orders->reportActivated();
  EXPECT_EQ(bar.count(), 4);
  EXPECT_EQ(bar.currentIndex(), 2);

  // Closing removes exactly its own tab and record.
  orders->close();
  EXPECT_EQ(joined(tabs()), "主界面,采购进货管理,人员信息");
  EXPECT_EQ(joined(bar.tabTargets()),
            "主界面=Tsp_zjm_frm|sp_zjm_frm,采购进货管理=Tsp_cgjhgl_frm|sp_cgjhgl_frm,"
            "人员信息=Tsp_ry_frm|sp_ry_frm");

  // Unknown windows and other kinds change nothing.
  bar.handleMessage(2, QStringLiteral("商品信息=Tsp_sp_frm|sp_sp_frm"));
  bar.handleMessage(3, QStringLiteral("商品信息=Tsp_sp_frm|sp_sp_frm"));
  EXPECT_EQ(bar.count(), 3);

  // None of the selections above was the user's.
  EXPECT_TRUE(chosen.isEmpty());
  for (const auto& w : {start, receipts, people}) delete w.data();
}

TEST_F(OpenWindowBarTest, UserChoiceNamesTheWindowClass) {
  QPointer<MdiChild> start = open("主界面", "sp_zjm");
  QPointer<MdiChild> receipts = open("采购进货管理", "sp_cgjhgl");
  bar.setCurrentIndex(0);
  EXPECT_EQ(joined(chosen), "Tsp_zjm_frm");

  // The chosen window, brought to the front, reports its activation again.
  start->reportActivated();
  EXPECT_EQ(bar.currentIndex(), 0);
  EXPECT_EQ(joined(chosen), "Tsp_zjm_frm");
  delete start.data();
  delete receipts.data();
}

// The tabs are drawn as flat buttons: a tab of a window behind lies flat on
// the bar, no frame around it; the tab of the window in front is pressed in.
TEST_F(OpenWindowBarTest, TabsAreFlatButtons) {
  QPointer<MdiChild> start = open("主界面", "sp_zjm");
  QPointer<MdiChild> receipts = open("采购进货管理", "sp_cgjhgl");
  ASSERT_EQ(bar.currentIndex(), 1);
  bar.resize(600, 27);
  bar.show();
  const QImage shot = bar.grab().toImage();
  const QRgb barColour = shot.pixel(shot.width() - 2, shot.height() / 2);
  const auto edge = [&shot](const QRect& r) {
    QList<QRgb> pixels;
    for (int x = r.left(); x <= r.right(); ++x) pixels << shot.pixel(x, r.top()) << shot.pixel(x, r.bottom());
    for (int y = r.top(); y <= r.bottom(); ++y) pixels << shot.pixel(r.left(), y) << shot.pixel(r.right(), y);
    return pixels;
  };
  // Where a frame would be drawn: inside the tab's margin.
  const QRect behind = bar.tabRect(0).adjusted(1, 1, -1, -1).intersected(shot.rect());
  const QRect front = bar.tabRect(1).adjusted(1, 1, -1, -1).intersected(shot.rect());
  if (!qEnvironmentVariableIsEmpty("STOCKDESK_SHOT")) shot.save(qEnvironmentVariable("STOCKDESK_SHOT") + QStringLiteral("tabs.png"));
  for (const QRgb p : edge(behind)) EXPECT_EQ(p, barColour);
  int framed = 0;
  for (const QRgb p : edge(front)) framed += p != barColour;
  EXPECT_GT(framed, front.width());
  delete start.data();
  delete receipts.data();
}

}  // namespace
}  // namespace sd::ui
