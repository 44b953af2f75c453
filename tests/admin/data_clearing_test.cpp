/*
 * Exercises the clearing of business data, from the catalogue in sp_sjqkb through clearItems to
 * the window with its tree of ticks. A catalogue row names an item and the tables it empties, and
 * clearing also resets the counter of the item's numbers and forgets its recorded movements.
 * Several items are cleared as one piece of work: either all of it stands or none. The tables are
 * seeded anew before each test, with neighbouring kinds filled too, so that clearing too much is
 * noticed.
 */
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "admin/DataClearing.h"
#include "admin/DataClearingWindow.h"
#include "core/grid/CodeTrees.h"
#include "core/grid/ProgressDialog.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::admin::test {
namespace {

using namespace Qt::StringLiterals;

class DataClearingTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    // Codes that begin with 99 belong to the catalogue row which the failure test adds.
    conn().exec(u"delete from sp_sjqkb where pxbh like '99%'"_s);
    for (const char* t : {"sp_skdb", "sp_fkdb", "sp_ryb", "sp_lsh"}) conn().exec(u"delete from "_s + QLatin1String(t));
    conn().exec(u"insert into sp_skdb (djbh) values ('YS001'), ('YS002')"_s);
    conn().exec(u"insert into sp_fkdb (djbh) values ('YF001')"_s);
    conn().exec(u"insert into sp_ryb (rybh, ryxm) values ('001', '张三')"_s);
    // One counter for each seeded kind: YS goes with 收款单, while YF and RYBH must outlive its
    // clearing.
    conn().exec(u"insert into sp_lsh (dh, lsh) values ('YS', '2'), ('YF', '1'), ('RYBH', '1')"_s);
  }

  static int count(const QString& table) { return conn().scalar(u"select count(*) from "_s + table).toInt(); }
  static QStringList counters() {
    QStringList keys;
    for (const db::Row& r : conn().query(u"select dh from sp_lsh order by dh"_s)) keys << r.value(0).toString();
    return keys;
  }
  // Finds an item by its caption. An unknown caption marks the test as failed but does not stop
  // it, and an empty item is returned.
  static ClearingItem item(const QString& caption) {
    for (const ClearingItem& i : readClearingCatalogue(conn())) {
      if (i.qkmc == caption) return i;
    }
    ADD_FAILURE() << caption.toStdString();
    return {};
  }

  sd::test::ScriptedMessagesScope messages;
};

TEST_F(DataClearingTest, ClearingOneKindLeavesTheOthersAndResetsOnlyItsCounter) {
  int steps = 0;
  // The callback runs once for each item cleared, so one item makes one step.
  clearItems(conn(), {item(u"收款单"_s)}, [&steps] { ++steps; });
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(count(u"sp_skdb"_s), 0);
  EXPECT_EQ(count(u"sp_fkdb"_s), 1);
  EXPECT_EQ(count(u"sp_ryb"_s), 1);
  EXPECT_EQ(counters(), (QStringList{"RYBH", "YF"}));
}

TEST_F(DataClearingTest, ClearingAKindForgetsWhatItsAuditsMoved) {
  // A number drawn again after clearing must not inherit the old document's
  // movements and raised source lines.
  conn().exec(u"insert into sp_doc_moves (djh, djbh, leg, ord, ckbh, spbh, q) values "
              "('skd', 'YS001', 1, 1, '01', 'G1', 5), ('fkd', 'YF001', 1, 1, '01', 'G1', 5)"_s);
  conn().exec(u"insert into sp_doc_source_moves (djh, djbh, line_id, q) values ('skd', 'YS001', 1, 5)"_s);
  clearItems(conn(), {item(u"收款单"_s)});
  // The aggregate joins the djh of all rows left, so "fkd" alone proves both that the skd row is
  // gone and that the other stayed.
  EXPECT_EQ(conn().scalar(u"select string_agg(djh, ',') from sp_doc_moves"_s).toString(), u"fkd"_s);
  EXPECT_EQ(count(u"sp_doc_source_moves"_s), 0);
  // SetUp does not empty this table, so the row left over is removed here.
  conn().exec(u"delete from sp_doc_moves"_s);
}

TEST_F(DataClearingTest, AFailureHalfWayLeavesEverythingAsItWas) {
  conn().exec(u"insert into sp_sjqkb (pxbh, qkmc, bm, px) values ('99', '坏项目', 'sp_ryb/sp_no_such_table', 999)"_s);
  // The bad item stands between two good ones and names an existing table before the missing one.
  // From whichever end the work starts, the failure finds some of it done, and that part must be
  // undone.
  const QList<ClearingItem> items = {item(u"收款单"_s), item(u"坏项目"_s), item(u"付款单"_s)};
  EXPECT_ANY_THROW(clearItems(conn(), items));
  EXPECT_EQ(count(u"sp_skdb"_s), 2);
  EXPECT_EQ(count(u"sp_fkdb"_s), 1);
  EXPECT_EQ(count(u"sp_ryb"_s), 1);
  EXPECT_EQ(counters(), (QStringList{"RYBH", "YF", "YS"}));
  // A table list that is not plain names never reaches the server.
  EXPECT_THROW(clearingTables(u"sp_ryb//sp_bmb"_s), std::invalid_argument);
  EXPECT_THROW(clearingTables(u"sp_ryb; drop table sp_bmb"_s), std::invalid_argument);
  // A single slash at the end is accepted, while an empty name between two slashes is refused
  // above.
  EXPECT_EQ(clearingTables(u"sp_ryb/sp_bmb/"_s), (QStringList{"sp_ryb", "sp_bmb"}));
}

TEST_F(DataClearingTest, SpecialItemsKeepTheAdministratorAndRestoreSettings) {
  // A second operator beside the administrator, so that there is somebody to remove; only 00000
  // may remain.
  conn().exec(u"insert into sp_czyb (czybh, czyxm) values ('001', '张三')"_s);
  conn().exec(u"insert into sp_szb (gjz, sz) values ('sn', 4) on conflict (gjz) do update set sz = 4"_s);
  // Every row is marked first, so the single mark left on cgjh must come from the restore.
  conn().exec(u"update sp_spcbjsfsb set bs = 'Y'"_s);
  clearItems(conn(), {item(u"权限设置"_s), item(u"恢复初始设置"_s)});
  EXPECT_EQ(conn().scalar(u"select string_agg(czybh::text, ',') from sp_czyb"_s).toString(), u"00000"_s);
  EXPECT_EQ(count(u"sp_szb"_s), 0);
  EXPECT_EQ(conn().scalar(u"select string_agg(djh::text, ',') from sp_spcbjsfsb where bs = 'Y'"_s).toString(),
            u"cgjh"_s);
}

// A catalogue that cannot be read keeps the window from opening, silently.
TEST_F(DataClearingTest, TheWindowDoesNotOpenWithoutItsCatalogue) {
  conn().exec(u"alter table sp_sjqkb rename to sp_sjqkb_away"_s);
  const std::unique_ptr<DataClearingWindow> refused(DataClearingWindow::create());
  // The table gets its name back before anything is checked, because the second window needs it.
  conn().exec(u"alter table sp_sjqkb_away rename to sp_sjqkb"_s);
  EXPECT_EQ(refused, nullptr);
  const std::unique_ptr<DataClearingWindow> opened(DataClearingWindow::create());
  ASSERT_NE(opened, nullptr);
  EXPECT_FALSE(opened->tree().nodesInTreeOrder().isEmpty());
}

TEST_F(DataClearingTest, WindowClearsTheTickedItemsOnly) {
  DataClearingWindow window;
  grid::CheckTree& tree = window.tree();
  QTreeWidgetItem* receipts = nullptr;
  for (QTreeWidgetItem* node : tree.nodesInTreeOrder()) {
    // The two restore items start unticked and all other nodes ticked, so the default choice
    // clears data but restores nothing.
    const bool restore = node->text(0) == u"恢复初始报表"_s || node->text(0) == u"恢复初始设置"_s;
    EXPECT_EQ(grid::CheckTree::state(node), restore ? grid::CheckTree::Unticked : grid::CheckTree::Ticked)
        << node->text(0).toStdString();
    if (node->text(0) == u"收款单"_s) receipts = node;
  }
  ASSERT_NE(receipts, nullptr);

  window.untickAll();
  messages->expectInformation(u"至少要选择一项要清空的项目!"_s);
  window.clear();

  // Ticking one child leaves its parent partly ticked, and the parent is not cleared itself.
  tree.toggle(receipts);
  EXPECT_EQ(grid::CheckTree::state(receipts->parent()), grid::CheckTree::PartlyTicked);
  messages->expectQuestion(u"清空后数据将不能恢复,真的要清空选择的项目吗?"_s, ui::Answer::No);
  window.clear();
  // After the answer No both seeded receipts are still there.
  EXPECT_EQ(count(u"sp_skdb"_s), 2);
  messages->expectQuestion(u"清空后数据将不能恢复,真的要清空选择的项目吗?"_s, ui::Answer::Yes);
  messages->expectInformation(u"数据清空完毕!"_s);
  // While it runs, the progress offers no "中断&Q": clearing cannot stop halfway.
  bool progressSeen = false;
  // Starts as true, so the test also fails when the timer never finds the progress window.
  bool stopOffered = true;
  // clear() returns only when the work is over, so the look at the progress is queued beforehand
  // and runs when events are handled during the clearing.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* progress = qobject_cast<grid::ProgressDialog*>(w);
      if (!progress || !progress->isVisible()) continue;
      progressSeen = true;
      stopOffered = false;
      for (const QPushButton* b : progress->findChildren<QPushButton*>()) {
        // A button that exists but is hidden does not count as offered.
        if (b->text() == u"中断&Q"_s && b->isVisibleTo(progress)) stopOffered = true;
      }
    }
  });
  window.clear();
  EXPECT_TRUE(progressSeen);
  EXPECT_FALSE(stopOffered);
  EXPECT_EQ(count(u"sp_skdb"_s), 0);
  // The payment item was not ticked, so its row stays although an item beside it was cleared.
  EXPECT_EQ(count(u"sp_fkdb"_s), 1);
}

}  // namespace
}  // namespace sd::admin::test
