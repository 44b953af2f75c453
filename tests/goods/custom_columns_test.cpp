/*
 * Follows user-defined goods columns from the choice of a code, through the change of the goods
 * table, to the settings dialog that adds, edits and deletes them. The rule behind most checks is
 * that the catalogue row and the real column change together or not at all, whether the table is
 * locked, a view needs the column or the row is refused. Dialog tests script their answers and the
 * entry form's handler before the call that opens it, since that call returns only after the form
 * has closed.
 */
#include <gtest/gtest.h>

#include <QScopeGuard>

#include "core/db/Transaction.h"
#include "core/dictionary/DictionaryBrowser.h"
#include "goods/GoodsColumnList.h"
#include "goods/GoodsSettingsDialog.h"
#include "tests/goods/custom_columns_fixture.h"

namespace sd::goods::test {
namespace {

using ui::Answer;
using ui::MessageKind;

// The accepted shape is lower-case zd and at least four digits, with nothing before, between or
// after; zd10000 shows that more digits are allowed.
TEST(CustomColumnCodes, OnlyTheProgramsShapeNamesAColumn) {
  const struct {
    const char* code;
    bool accepted;
  } cases[] = {
      {"zd0001", true},   {"zd10000", true},  {"zd001", false}, {"ZD0001", false},
      {"zd00a1", false},  {"zd", false},      {"spbh", false},  {"zd0001\"; drop table sp_spb; --", false},
      {"zd 0001", false}, {"xzd0001", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isCustomColumnCode(QString::fromUtf8(c.code)), c.accepted) << c.code;

  // A code of another shape never reaches SQL text: refused before any statement.
  EXPECT_THROW(addGoodsColumn(db::Connection(), QStringLiteral("zd01"), kNumberColumn), std::invalid_argument);
  // spmc is a real column of sp_spb that other tests fill, so only the shape of the code keeps it
  // from being dropped.
  EXPECT_THROW(dropGoodsColumn(db::Connection(), QStringLiteral("spmc")), std::invalid_argument);
}

// Counting starts after the highest code in the catalogue, so gaps below it are not filled:
// zd0001, zd0002 and zd0008 give zd0009, not zd0003.
TEST_F(CustomColumnsTest, NextCodeFollowsTheHighestCodeAndStepsOverColumnsInUse) {
  const struct {
    const char* what;
    QStringList described;  // catalogue rows that have their column
    QStringList stray;      // sp_spb columns no row describes
    // Codes held only by a row are stepped over too. With zd9999 highest in text order and zd10000
    // left without its column, looking at sp_spb alone would give out zd10000 a second time.
    QStringList stale;      // catalogue rows whose column is gone
    QString next;
  } cases[] = {
      {"first column of an account set", {}, {}, {}, "zd0001"},
      {"gap after a deleted code", {"zd0001", "zd0002", "zd0008"}, {}, {}, "zd0009"},
      {"a stray column is skipped", {"zd0001", "zd0002"}, {"zd0003"}, {}, "zd0004"},
      {"several stray columns in a row", {"zd0002"}, {"zd0003", "zd0004"}, {}, "zd0005"},
      {"beyond zd9999 five digits", {"zd9999"}, {}, {}, "zd10000"},
      // zd9999 stays the highest in text order; the five-digit codes in use
      // are stepped over.
      {"five-digit codes in use", {"zd9999", "zd10000"}, {"zd10001"}, {}, "zd10002"},
      {"a row whose column was dropped by hand", {"zd9999"}, {}, {"zd10000"}, "zd10001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Called by hand to clear what the previous case left, since the framework runs it only once
    // per test.
    SetUp();
    int n = 0;
    for (const QString& code : c.described) {
      describe(code, QStringLiteral("列%1").arg(++n));
      conn().exec(QStringLiteral("alter table sp_spb add column ") + code + QStringLiteral(" double precision"));
    }
    for (const QString& code : c.stray) {
      conn().exec(QStringLiteral("alter table sp_spb add column ") + code + QStringLiteral(" double precision"));
    }
    // The counter runs on from the described rows, which keeps the names within a case distinct.
    for (const QString& code : c.stale) describe(code, QStringLiteral("列%1").arg(++n));
    EXPECT_EQ(nextCustomColumnCode(conn()), c.next);
  }

  // A highest code the program did not give cannot be counted on.
  SetUp();
  describe(QStringLiteral("zdabc"), QStringLiteral("手工列"));
  EXPECT_THROW(nextCustomColumnCode(conn()), std::runtime_error);
}

TEST_F(CustomColumnsTest, ColumnsGetTheirTypesTextsTheirCheckedLengthsAndNumbersTheirRange) {
  {
    // The helpers are given an open transaction and leave the commit to the caller, so a column
    // can be undone together with other writes.
    db::Transaction tx(conn());
    addGoodsColumn(conn(), QStringLiteral("zd0001"), kNumberColumn);
    addGoodsColumn(conn(), QStringLiteral("zd0002"), kText100Column);
    addGoodsColumn(conn(), QStringLiteral("zd0003"), kText1000Column);
    tx.commit();
  }
  // citext carries no length of its own, so both text kinds have the same type and their limits
  // are kept as rows in sp_text_limits.
  EXPECT_EQ(columnType("zd0001"), "double precision");
  EXPECT_EQ(columnType("zd0002"), "citext");
  EXPECT_EQ(columnType("zd0003"), "citext");
  EXPECT_EQ(conn().scalar("select maxlen from sp_text_limits where tbl = 'sp_spb' and col = 'zd0002'").toInt(), 100);
  EXPECT_EQ(conn().scalar("select maxlen from sp_text_limits where tbl = 'sp_spb' and col = 'zd0003'").toInt(), 1000);

  conn().exec("insert into sp_spb (spbh, spmc) values ('G1', '螺丝')");
  // Every value sits exactly on its limit or well inside it. A hundred 长 take 300 bytes in UTF-8,
  // so storing them shows that characters are counted, not bytes.
  conn().exec("update sp_spb set zd0001 = 2.5, zd0002 = repeat('长', 100), zd0003 = repeat('x', 1000)");
  try {
    conn().exec("update sp_spb set zd0002 = repeat('长', 101)");
    ADD_FAILURE() << "a text longer than its column was stored";
  } catch (const db::DbError& e) {
    // 23514 is the SQL state for a check violation, which tells the length rule apart from other
    // database errors.
    EXPECT_EQ(e.sqlState(), "23514");
  }
  EXPECT_THROW(conn().exec("update sp_spb set zd0003 = repeat('x', 1001)"), db::DbError);
  // A number column takes no NaN, no infinity and nothing beyond 1e15.
  for (const char* number : {"'NaN'", "'-Infinity'", "1e16"}) {
    // Plain double precision would store all three of these, so the refusal must come from a check
    // added with the column.
    try {
      conn().exec(QStringLiteral("update sp_spb set zd0001 = %1").arg(QLatin1String(number)));
      ADD_FAILURE() << number << " was stored in a number column";
    } catch (const db::DbError& e) {
      EXPECT_EQ(e.sqlState(), "23514") << number;
    }
  }

  // Dropping takes the length with the column; dropping again is no error.
  {
    db::Transaction tx(conn());
    dropGoodsColumn(conn(), QStringLiteral("zd0002"));
    // An error here would abort the whole transaction in PostgreSQL and undo the first drop as
    // well, so the repeat has to pass without one.
    dropGoodsColumn(conn(), QStringLiteral("zd0002"));
    tx.commit();
  }
  EXPECT_FALSE(goodsTableColumns().contains("zd0002"));
  EXPECT_EQ(conn().scalar("select count(*) from sp_text_limits where tbl = 'sp_spb' and col = 'zd0002'").toInt(), 0);
}

TEST_F(CustomColumnsTest, AddAndDeleteInTheSettingsChangeTheGoodsTableAndRestart) {
  GoodsSettingsDialog settings;
  int restarts = 0;
  // Counting takes the place of a real restart, which would otherwise act on the running test
  // program.
  settings.restart = [&] { ++restarts; };
  ASSERT_TRUE(settings.setUp());
  dictionary::DictionaryBrowser& list = settings.columns();

  modals.whenShown<GoodsColumnEntryForm>([&](GoodsColumnEntryForm& f) {
    EXPECT_EQ(f.windowTitle(), "添加自定义列");
    type(f, {.name = "颜色",
             .kind = kText100Column,
             .width = "120",
             .order = "2",
             .defaultValue = " 红 ",
             .commonValues = "红\n 蓝 \n"});
    // The question is asked inside save(), so its answer has to be scripted beforehand. Yes keeps
    // the form open and cleared for the next column; No ends the adding.
    messages->expectQuestion("还要添加数据吗?", Answer::Yes);
    f.save();
    EXPECT_TRUE(f.codeBox()->text().isEmpty());
    EXPECT_TRUE(f.nameBox()->text().isEmpty());
    type(f, {.name = "重量", .kind = kNumberColumn, .width = "60", .order = "1"});
    messages->expectQuestion("还要添加数据吗?", Answer::No);
    f.save();
  });
  list.add();
  EXPECT_EQ(modals.shown(), 1);
  // The stored texts are trimmed: " 红 " became 红, and "红\n 蓝 \n" became two clean lines. zdcd
  // follows the kind, 100 for the short text and 8 for the number.
  EXPECT_EQ(catalogue(),
            (QStringList{"zd0001|颜色|文字(100以内)|nvarchar|100|2|红|红/蓝", "zd0002|重量|数字|float|8|1||"}));
  EXPECT_EQ(columnType("zd0001"), "citext");
  EXPECT_EQ(columnType("zd0002"), "double precision");
  EXPECT_EQ(list.rows().rowCount(), 2);
  EXPECT_EQ(settings.columnsChanged, "Y");

  // The columns as every window reads them, once forgotten.
  forgetCustomColumns();
  const QList<CustomColumn>& columns = customColumns(conn());
  ASSERT_EQ(columns.size(), 2);
  EXPECT_EQ(columns[0].code, "zd0002");  // px 1 before px 2
  EXPECT_EQ(columns[1].code, "zd0001");
  EXPECT_EQ(columns[1].commonValues, (QStringList{"红", "蓝"}));

  // Deleting asks first; No keeps everything.
  list.rows().setCurrentRow(list.rows().findRow("zdbh", "zd0001"));
  messages->expectQuestion(kDeleteGoodsColumnQuestion, Answer::No);
  list.remove();
  EXPECT_TRUE(goodsTableColumns().contains("zd0001"));
  messages->expectQuestion(kDeleteGoodsColumnQuestion, Answer::Yes);
  list.remove();
  EXPECT_FALSE(goodsTableColumns().contains("zd0001"));
  EXPECT_EQ(catalogue(), (QStringList{"zd0002|重量|数字|float|8|1||"}));
  EXPECT_EQ(list.rows().rowCount(), 1);
  EXPECT_EQ(conn().scalar("select count(*) from sp_text_limits where tbl = 'sp_spb' and col = 'zd0001'").toInt(), 0);

  // The restart waits until the dialog closes, so two additions and one deletion lead to one
  // message and one restart.
  messages->expectInformation("由于设置了自定义列,本软件将会自动重新启动,用于加载新设置的自定义列!");
  settings.reject();
  EXPECT_EQ(restarts, 1);
}

TEST_F(CustomColumnsTest, ABusyGoodsTableLeavesNeitherRowNorColumn) {
  GoodsSettingsDialog settings;
  int restarts = 0;
  settings.restart = [&] { ++restarts; };
  ASSERT_TRUE(settings.setUp());
  // The save below has to run into the lock, and this limit makes it give up soon instead of
  // waiting for a reader that cannot finish until the save returns.
  setGoodsTableLockWaitMs(200);

  // Another client reads goods in an open transaction.
  const db::Connection other = openExtra(QStringLiteral("other_client"));
  // Even a plain select holds its lock on sp_spb until the transaction ends, and adding a column
  // needs the table exclusively. The pointer lets the handler end the transaction halfway through.
  auto reading = std::make_unique<db::Transaction>(other);
  other.query("select count(*) from sp_spb");

  modals.whenShown<GoodsColumnEntryForm>([&](GoodsColumnEntryForm& f) {
    type(f, {.name = "产地", .kind = kText1000Column});
    messages->expectStartingWith(MessageKind::Information, kAddGoodsColumnFailed + "\n数据正被其他用户使用");
    f.save();
    EXPECT_TRUE(f.isVisible());  // the typed values stay for another try
    EXPECT_EQ(f.nameBox()->text(), "产地");
    EXPECT_TRUE(catalogue().isEmpty());
    EXPECT_FALSE(goodsTableColumns().contains("zd0001"));

    reading.reset();  // the other client is done
    messages->expectQuestion("还要添加数据吗?", Answer::No);
    f.save();
  });
  settings.columns().add();
  // The code is still zd0001, as the failed try used none up. No order was typed, so px is null.
  EXPECT_EQ(catalogue(), (QStringList{"zd0001|产地|文字(1000以内)|nvarchar|1000|null||"}));
  EXPECT_TRUE(goodsTableColumns().contains("zd0001"));
  db::Connection::remove(QStringLiteral("other_client"));

  messages->expectInformation("由于设置了自定义列,本软件将会自动重新启动,用于加载新设置的自定义列!");
  settings.reject();
  EXPECT_EQ(restarts, 1);
}

TEST_F(CustomColumnsTest, DeletingFollowsTheGoodsTableAsItIs) {
  describe("zd0001", "批号", kText100Column);
  describe("zd0002", "颜色", kText100Column);
  // Only zd0002 gets a real column; zd0001 stays a row without one.
  conn().exec("alter table sp_spb add column zd0002 citext");
  // Someone else's view still reads zd0002.
  conn().exec("create view goods_colours as select spbh, zd0002 from sp_spb");

  GoodsSettingsDialog settings;
  int restarts = 0;
  settings.restart = [&] { ++restarts; };
  ASSERT_TRUE(settings.setUp());
  dictionary::DictionaryBrowser& list = settings.columns();
  ASSERT_EQ(list.rows().rowCount(), 2);

  // zd0002 cannot be dropped: its row stays too.
  list.rows().setCurrentRow(list.rows().findRow("zdbh", "zd0002"));
  messages->expectQuestion(kDeleteGoodsColumnQuestion, Answer::Yes);
  messages->expectStartingWith(MessageKind::Information, kDropGoodsColumnFailed);
  list.remove();
  EXPECT_EQ(list.rows().rowCount(), 2);
  EXPECT_EQ(catalogue().size(), 2);
  // A failed deletion must not count as a change, or closing the dialog would restart the program
  // for nothing.
  EXPECT_EQ(settings.columnsChanged, "N");

  // zd0001's column was dropped by hand already: its row goes all the same.
  list.rows().setCurrentRow(list.rows().findRow("zdbh", "zd0001"));
  messages->expectQuestion(kDeleteGoodsColumnQuestion, Answer::Yes);
  list.remove();
  // The empty fields come from describe(), which fills in just the code, name, kind and width.
  EXPECT_EQ(catalogue(), (QStringList{"zd0002|颜色|文字(100以内)|||null||"}));
  // Removing a row alone is a change as well, although sp_spb was not altered, so the restart
  // still follows.
  EXPECT_EQ(settings.columnsChanged, "Y");

  messages->expectInformation("由于设置了自定义列,本软件将会自动重新启动,用于加载新设置的自定义列!");
  settings.reject();
  EXPECT_EQ(restarts, 1);
}

// A write of the column's row that the database refuses: adding and changing
// say the row could not be saved, deleting that the list wants reloading;
// nothing changes, the goods table included.
TEST_F(CustomColumnsTest, RefusedWritesOfTheColumnRowSayWhichWriteFailed) {
  // Deletes are refused for every row, inserts and updates only for the one name, so the same
  // trigger lets the corrected name through later.
  conn().exec(
      "create function refuse_column_rows() returns trigger language plpgsql as $$ begin "
      "if tg_op = 'DELETE' or new.zdmc = '拒绝保存的列名称' then raise exception 'refused'; end if; "
      "return new; end $$");
  conn().exec(
      "create trigger refuse_column_rows before insert or update or delete on sp_sp_columnb "
      "for each row execute function refuse_column_rows()");
  // The guard also runs when an ASSERT leaves the test early. A trigger left behind would refuse
  // the delete in the next SetUp(). It goes before the function because it depends on it.
  const auto dropTrigger = qScopeGuard([] {
    conn().exec("drop trigger refuse_column_rows on sp_sp_columnb");
    conn().exec("drop function refuse_column_rows()");
  });
  GoodsSettingsDialog settings;
  settings.restart = [] {};
  ASSERT_TRUE(settings.setUp());
  dictionary::DictionaryBrowser& list = settings.columns();

  modals.whenShown<GoodsColumnEntryForm>([&](GoodsColumnEntryForm& f) {
    type(f, {.name = "拒绝保存的列名称", .kind = kText100Column});
    messages->expectStartingWith(MessageKind::Information, "保存记录时出现错误!");
    f.save();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(catalogue().isEmpty());
    EXPECT_FALSE(goodsTableColumns().contains("zd0001"));  // the column went with the row
    // Correcting the name in the form that stayed open is enough; the second save gets zd0001
    // again because the first was undone completely.
    f.nameBox()->setText("产地 省份 城市");
    messages->expectQuestion("还要添加数据吗?", Answer::No);
    f.save();
  });
  list.add();
  ASSERT_EQ(catalogue(), (QStringList{"zd0001|产地 省份 城市|文字(100以内)|nvarchar|100|null||"}));

  modals.whenShown<GoodsColumnEntryForm>([&](GoodsColumnEntryForm& f) {
    f.nameBox()->setText("拒绝保存的列名称");
    messages->expectStartingWith(MessageKind::Information, "保存记录时出现错误!");
    f.save();
    EXPECT_TRUE(f.isVisible());
    // A refused save leaves the form open, so the handler has to close it for edit() to return.
    f.reject();
  });
  list.edit();
  EXPECT_EQ(catalogue(), (QStringList{"zd0001|产地 省份 城市|文字(100以内)|nvarchar|100|null||"}));

  messages->expectQuestion(kDeleteGoodsColumnQuestion, Answer::Yes);
  messages->expectStartingWith(MessageKind::Information, "删除数据时出现错误,请按全部按钮进行刷新!");
  list.remove();
  // Nothing left pending shows that both the question and the error message really appeared.
  EXPECT_EQ(messages->pending(), 0);
  EXPECT_EQ(list.rows().rowCount(), 1);
  EXPECT_EQ(catalogue().size(), 1);
  EXPECT_TRUE(goodsTableColumns().contains("zd0001"));

  // The edit and the deletion failed, but the column added earlier still counts, so closing
  // announces the restart.
  messages->expectInformation("由于设置了自定义列,本软件将会自动重新启动,用于加载新设置的自定义列!");
  settings.reject();
}

}  // namespace
}  // namespace sd::goods::test
