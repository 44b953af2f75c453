/*
 * Exercises the company list on the table sp_gsxxb, first through the store's functions and then
 * through the window and its entry form. Each test starts from two known companies, with the
 * administrator as the current operator. The forms work on the row set of the window that opens
 * them, so what a form saves or moves is checked on the window's rows as well as in the table.
 */
#include <QCheckBox>
#include <QToolButton>

#include "admin/CompanyInfoEntryForm.h"
#include "admin/CompanyInfoStore.h"
#include "admin/CompanyInfoWindow.h"
#include "core/dictionary/NameBox.h"
#include "core/session/Session.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::admin::test {
namespace {

using ui::Answer;

// A name counts as taken whatever its letter case: "ACME" is refused beside the stored "Acme".
const QString kTaken = QStringLiteral("已经存在这个公司名称,请输入另外一个!");

class CompanyInfoTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
    conn().exec(QStringLiteral("delete from sp_gsxxb"));
    conn().exec(QStringLiteral("insert into sp_gsxxb (gsmc, lxdh, bz) values ('Acme', '010-1', '老客户'), "
                               "('北方公司', '020-2', null)"));
  }
  // The operator is global, and the last test sets one with few rights; without this reset he
  // would stay current after it.
  void TearDown() override { session::curUser() = {}; }

  static qint64 idOf(const QString& name) {
    return conn().scalar(QStringLiteral("select id from sp_gsxxb where gsmc = ?"), {name}).toLongLong();
  }
  // The order of ids is the order of insertion, so a renamed company keeps its place in the list.
  static QString names() {
    QStringList list;
    for (const db::Row& row : conn().query(QStringLiteral("select gsmc from sp_gsxxb order by id"))) {
      list << row.value(0).toString();
    }
    return list.join(QLatin1Char(','));
  }

  sd::test::ScriptedMessagesScope messages;
};

// save returns the id of the stored row, or 0 when it refused the name. An update also takes the
// name as it was before, which tells a changed name from a kept one; an addition passes id 0 and
// no old name.
TEST_F(CompanyInfoTest, SaveChecksTheName) {
  using company_store::save;
  const qint64 acme = idOf(QStringLiteral("Acme"));
  messages->expectInformation(QStringLiteral("公司名称不能为空!"));
  EXPECT_EQ(save(conn(), CompanyEntryMode::Add, 0, {}, {QString()}), 0);
  messages->expectInformation(kTaken);
  EXPECT_EQ(save(conn(), CompanyEntryMode::Add, 0, {}, {QStringLiteral("ACME")}), 0);
  messages->expectInformation(kTaken);
  EXPECT_EQ(save(conn(), CompanyEntryMode::Update, acme, QStringLiteral("Acme"), {QStringLiteral("北方公司")}), 0);

  // Only the letter case changes: no lookup, the name is stored as typed.
  EXPECT_EQ(save(conn(), CompanyEntryMode::Update, acme, QStringLiteral("Acme"),
                 {QStringLiteral("ACME"), QStringLiteral("王五")}),
            acme);
  // Blanks are kept; empty boxes are stored as NULL.
  const qint64 added = save(conn(), CompanyEntryMode::Add, 0, {}, {QStringLiteral(" 南方 "), {}, QStringLiteral("1")});
  ASSERT_GT(added, 0);
  EXPECT_EQ(names(), "ACME,北方公司, 南方 ");
  // Only three values were given, so bz, which got none, must be NULL just like frdb, whose value
  // was empty.
  const auto row = conn().queryOne(QStringLiteral("select frdb, lxdh, bz is null from sp_gsxxb where id = ?"), {added});
  EXPECT_TRUE(row->isNull(0));
  EXPECT_EQ(row->value(1).toString(), "1");
  EXPECT_TRUE(row->value(2).toBool());
  EXPECT_EQ(conn().scalar(QStringLiteral("select frdb from sp_gsxxb where id = ?"), {acme}).toString(), "王五");
}

TEST_F(CompanyInfoTest, FilterMatchesPartsOfEveryColumn) {
  // The texts go by position, one for each column, and the list may be shorter than the columns.
  // filterSql returns the statement and fills params with the values to bind, so both must go to
  // the same query.
  const auto ids = [](const QStringList& texts) {
    db::Params params;
    const QString sql = company_store::filterSql(texts, params);
    QStringList list;
    for (const db::Row& row : conn().query(sql, params)) list << row.value(QStringLiteral("gsmc")).toString();
    return list.join(QLatin1Char(',')).toStdString();
  };
  // No box filled: every company, in the server's order of names.
  QStringList all;
  // Whether "Acme" sorts before "北方公司" depends on the collation of the database, so the expected
  // order is asked for and not written out.
  for (const db::Row& row : conn().query(QStringLiteral("select gsmc from sp_gsxxb order by gsmc"))) {
    all << row.value(0).toString();
  }
  EXPECT_EQ(all.size(), 2);
  EXPECT_EQ(ids({}), all.join(QLatin1Char(',')).toStdString());
  EXPECT_EQ(ids({QStringLiteral("cm")}), "Acme");
  EXPECT_EQ(ids({{}, {}, QStringLiteral("-2")}), "北方公司");
  EXPECT_EQ(ids({{}, {}, {}, {}, {}, {}, {}, QStringLiteral("客户")}), "Acme");
  // The boxes narrow each other: "北" fits only one company and "010" only the other, so nothing is
  // left.
  EXPECT_EQ(ids({QStringLiteral("北"), {}, QStringLiteral("010")}), "");
}

TEST_F(CompanyInfoTest, WindowAddsEditsAndDeletes) {
  std::unique_ptr<CompanyInfoWindow> window(CompanyInfoWindow::create());
  ASSERT_TRUE(window);
  ASSERT_EQ(window->rows().rowCount(), 2);

  {
    CompanyInfoEntryForm form(CompanyEntryMode::Add, window->rows());
    form.keepValues()->setChecked(true);
    form.setValues({QStringLiteral("东方公司"), QStringLiteral("赵六")});
    // Yes keeps the form going for another company, and with the box ticked the values stay in
    // place.
    messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::Yes);
    form.save();
    EXPECT_EQ(form.values().value(1), "赵六");  // kept for the next one
    // The first save has stored this name, so the same name is now a duplicate.
    form.setValues({QStringLiteral("东方公司")});
    messages->expectInformation(kTaken);
    form.save();
    // F1 in the name box lists the names that contain the text.
    auto* name = form.findChild<dictionary::NameBox*>(QStringLiteral("gsmc"));
    ASSERT_TRUE(name);
    name->setText(QStringLiteral("方"));
    name->fillSuggestions();
    EXPECT_TRUE(name->suggestionsShown());
    // "北方公司" and the newly added "东方公司" contain the text, "Acme" does not.
    EXPECT_EQ(name->suggestions().rowCount(), 2);
  }
  // Two companies at the start and one added; the refused second save added none.
  EXPECT_EQ(window->rows().rowCount(), 3);

  window->rows().setCurrentRow(0);
  {
    CompanyInfoEntryForm form(CompanyEntryMode::Update, window->rows());
    // With this ticked a save moves on to the next row, which is why the current row goes from 0
    // to 1 below.
    form.editNext()->setChecked(true);
    CompanyValues values = form.values();
    // Guards the write to index 1, the place of frdb.
    ASSERT_FALSE(values.isEmpty());
    values[1] = QStringLiteral("法人");
    form.setValues(values);
    messages->expectInformation(QStringLiteral("数据保存成功!"));
    form.save();
    EXPECT_EQ(window->rows().currentRow(), 1);
  }
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_gsxxb where frdb = '法人'")).toInt(), 1);

  // Deleting every company leaves the table empty.
  for (int i = 0; i < 3; ++i) {
    // The row set shrinks with each deletion, so the first row is chosen anew each time.
    window->rows().setCurrentRow(0);
    messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::Yes);
    window->remove();
  }
  EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from sp_gsxxb")).toInt(), 0);
  // With no row left, remove only reports that and asks no question.
  messages->expectInformation(QStringLiteral("没有要删除的数据!"));
  window->remove();

  // An operator with only the list rights sees no add, edit or delete.
  session::curUser() = {QStringLiteral("00001"), QStringLiteral("张三"), QStringLiteral("09a2f4z_2/")};
  // The operator is changed before this window is created, as the window above was made for the
  // administrator.
  std::unique_ptr<CompanyInfoWindow> limited(CompanyInfoWindow::create());
  ASSERT_TRUE(limited);
  // The window is not shown, so isVisibleTo() is asked: it tells whether the button would appear
  // along with the window.
  EXPECT_FALSE(limited->button(QStringLiteral("添加&N"))->isVisibleTo(limited.get()));
  EXPECT_FALSE(limited->button(QStringLiteral("删除&D"))->isVisibleTo(limited.get()));
  EXPECT_TRUE(limited->button(QStringLiteral("查看&V"))->isVisibleTo(limited.get()));
  EXPECT_FALSE(limited->button(QStringLiteral("网格列&T"))->isVisibleTo(limited.get()));
}

}  // namespace
}  // namespace sd::admin::test
