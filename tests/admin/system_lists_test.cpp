/*
 * Checks the operation log list and the company list against a real database: filtering, column
 * widths, adding, editing, deleting, and which commands each operator is offered. The fixture
 * refills both tables before each test, so the tests can compare exact ids, names and row counts.
 * A test opens a list window, works on its browser directly or through an entry form or filter
 * dialog tied to the same rows, then reads the result from the list or by SQL. Two things are
 * shared and depend on order: the signed-in user must be set before a list is opened, and each
 * expected message must be scripted before the call that raises it.
 */
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "admin/SystemLists.h"
#include "core/dictionary/DictionaryBrowser.h"
#include "core/dictionary/DictionaryListWindow.h"
#include "core/dictionary/FieldForm.h"
#include "core/dictionary/FilterDialog.h"
#include "core/grid/DataGrid.h"
#include "core/dictionary/NameBox.h"
#include "core/dictionary/NameEntryForm.h"
#include "core/session/Session.h"
#include "tests/support/DatabaseTest.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::admin::test {
namespace {

using dictionary::FilterValues;
using ui::Answer;
using ui::ListCommand;

// Expected both when a new company takes an existing name and when a company is renamed to another
// one's name.
const QString kTaken = QStringLiteral("已经存在这个公司名称,请输入另外一个!");

// Holds the two small data sets and the helpers. Expected values in the tests are worked out from
// these rows, so a change to a row here changes the results of several tests.
class SystemListsTest : public sd::test::DatabaseTest {
 protected:
  void SetUp() override {
    // The third value is the rights string. It is empty here, yet the log test expects Export to
    // be offered, so the administrator does not depend on it.
    session::curUser() = {session::kAdministratorCode, QStringLiteral("管理员"), {}};
    conn().exec(QStringLiteral("delete from sp_gsxxb"));
    // Each company differs in name, phone and memo, so that a filter on one of these picks out one
    // row. The null memo belongs to the second company only.
    conn().exec(
        QStringLiteral("insert into sp_gsxxb (gsmc, lxdh, bz) values "
                       "('Acme', '010-1', '老客户'), "
                       "('北方公司', '020-2', null)"));
    conn().exec(QStringLiteral("delete from sp_czrzb"));
    // The times sit on both edges of 1 March: id 1 is the last millisecond before it, id 2 its
    // first instant, id 3 its last millisecond and id 4 the first instant after it. A day filter
    // that is off at either end returns a wrong id.
    conn().exec(
        QStringLiteral("insert into sp_czrzb (id, czrq, czybh, czyxm, "
                       "nrms, jsjmc, ipdz) values "
                       "(1, '2026-02-28 23:59:59.999', '00001', "
                       "'张三', '登录系统', 'PC-A', '10.0.0.1'),"
                       "(2, '2026-03-01 00:00:00', '00001', '张三', "
                       "'退出系统', 'PC-A', '10.0.0.1'),"
                       "(3, '2026-03-01 23:59:59.999', '00012', "
                       "'李四', '登录系统', 'pc-b', '10.0.0.12'),"
                       "(4, '2026-03-02 00:00:00', '00000', '管理员', "
                       "'登录系统', 'PC-A', '192.168.1.5')"));
  }
  void TearDown() override {
    // The windows go first, while a user is still signed in.
    windows.clear();
    session::curUser() = {};
  }

  // The returned reference stays valid when more lists are opened, because the vector holds
  // pointers and growing it does not move the windows. It ends when TearDown clears them.
  dictionary::DictionaryBrowser& open(const dictionary::DictionaryMember& member) {
    windows.push_back(std::make_unique<dictionary::DictionaryListWindow>(member));
    EXPECT_TRUE(windows.back()->isReady());
    return windows.back()->browser();
  }

  // An entry form on the list's rows, shown as the list shows it.
  static std::unique_ptr<dictionary::NameEntryForm> form(dictionary::DictionaryBrowser& list, const QString& mode) {
    // The cast is unchecked and holds because the form always comes from the company member,
    // whatever list is passed in. With no parent given, the pointer here is the form's owner.
    std::unique_ptr<dictionary::NameEntryForm> f(
        static_cast<dictionary::NameEntryForm*>(companyInfoMember().createEntryForm(nullptr)));
    // Mode and rows are set before the form is shown. For an update, the caller must first make
    // the wanted row current, as its values fill the boxes. The list has to outlive the form,
    // which keeps a pointer to its rows.
    f->entryMode = mode;
    f->callerQuery = &list.rows();
    f->show();
    return f;
  }
  // Handles one-line and memo boxes alike: the cast that does not fit gives null and is skipped. A
  // column with another kind of box is left unchanged without an error.
  static void type(dictionary::NameEntryForm& f, const QString& column, const QString& text) {
    QWidget* box = f.fieldForm()->box(column);
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->setText(text);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(box)) memo->setPlainText(text);
  }

  // Joins the first column of the result with commas. No order is added, so a query that returns
  // several rows needs its own "order by".
  static QString column(const QString& sql) {
    QStringList list;
    for (const db::Row& row : conn().query(sql)) list << row.value(0).toString();
    return list.join(QLatin1Char(','));
  }

  sd::test::ScriptedMessagesScope messages;
  std::vector<std::unique_ptr<dictionary::DictionaryListWindow>> windows;
};

TEST_F(SystemListsTest, LogFilterConditions) {
  const dictionary::FilterDescription& filter = operationLogMember().descriptor().filter;
  const QDate march1(2026, 3, 1);
  // Builds the SQL conditions from the values without a dialog and runs them on the log. The fixed
  // order, highest id first, makes the joined text comparable.
  const auto ids = [&](const FilterValues& values) {
    QStringList where;
    QVariantList params;
    EXPECT_FALSE(dictionary::filterConditions(filter, values, where, params));
    QString sql = QStringLiteral("select id from sp_czrzb");
    if (!where.isEmpty()) sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    QStringList list;
    for (const db::Row& row : conn().query(sql + QStringLiteral(" order by id desc"), params))
      list << row.value(0).toString();
    return list.join(QLatin1Char(',')).toStdString();
  };
  const auto text = [](const char* column, const char* value) {
    return FilterValues{.texts = {{QString::fromUtf8(column), QString::fromUtf8(value)}}};
  };
  struct Case {
    const char* what;
    FilterValues values;
    // Ids expected, highest first; an empty text means that no entry matches.
    const char* ids;
  } cases[] = {
      {"nothing asked: everything", {}, "4,3,2,1"},
      {"one whole day", {.dates = {{"czrq", march1}, {"czrq_to", march1}}}, "3,2"},
      {"from a day on", {.dates = {{"czrq", march1}}}, "4,3,2"},
      {"up to a day", {.dates = {{"czrq_to", march1}}}, "3,2,1"},
      {"code is exact", text("czybh", "0001"), ""},
      {"code matches", text("czybh", "00001"), "2,1"},
      {"name is exact", text("czyxm", "张"), ""},
      {"content is a part", text("nrms", "登录"), "4,3,1"},
      {"computer ignores case", text("jsjmc", "PC-B"), "3"},
      {"address is a part", text("ipdz", "0.0.1"), "3,2,1"},
      {"a typed % matches any text", text("ipdz", "%"), "4,3,2,1"},
      {"a typed _ matches any one character", text("ipdz", "0.0._2"), "3"},
      {"all together", {.texts = {{"czybh", "00001"}, {"nrms", "退出"}}, .dates = {{"czrq", march1}}}, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ids(c.values), c.ids);
  }
}

TEST_F(SystemListsTest, LogOpensWithTheNewestEntriesAndFollowsTheRights) {
  dictionary::DictionaryBrowser& log = open(operationLogMember());
  EXPECT_EQ(windows.back()->className(), QStringLiteral("Tsp_czrz_frm"));
  ASSERT_EQ(log.rows().rowCount(), 4);
  EXPECT_EQ(log.rows().value(0, QStringLiteral("id")).toInt(), 4);
  EXPECT_TRUE(log.offers(ListCommand::Export));
  for (ListCommand c : {ListCommand::Add, ListCommand::Edit, ListCommand::Delete, ListCommand::View}) {
    EXPECT_EQ(log.button(c), nullptr);
  }

  // An operator with the list rights but without the export right.
  session::curUser() = {QStringLiteral("00001"), QStringLiteral("张三"), QStringLiteral("09a6f1z_2/09a6f3z_2/")};
  // Opened after the change of user, so this list is built under the limited rights. The
  // administrator's window stays open beside it.
  dictionary::DictionaryBrowser& limited = open(operationLogMember());
  EXPECT_TRUE(limited.offers(ListCommand::All));
  EXPECT_TRUE(limited.offers(ListCommand::Find));
  EXPECT_FALSE(limited.offers(ListCommand::Export));
  EXPECT_TRUE(limited.offers(ListCommand::Columns));

  const dictionary::DictionaryDescriptor& d = operationLogMember().descriptor();
  dictionary::FilterDialog filter(d.filterDescription(), d.filterTarget());
  EXPECT_EQ(filter.windowTitle(), QStringLiteral("查询"));
  // Ties the dialog to the open list, so that apply() narrows these very rows.
  filter.targetQuery = &limited.rows();
  filter.show();
  EXPECT_FALSE(filter.dateTick(QStringLiteral("czrq"))->isChecked());
  // The box is preset to 1 January of the current year, but its tick is off, so the date is only a
  // suggestion until the operator ticks it.
  EXPECT_EQ(filter.dateBox(QStringLiteral("czrq"))->date(), QDate(QDate::currentDate().year(), 1, 1));
  filter.textBox(QStringLiteral("czybh"))->setText(QStringLiteral("00012"));
  filter.apply();
  EXPECT_EQ(limited.rows().rowCount(), 1);
}

// The log's free-text columns keep the widths the window is designed with;
// the date column, designed 120 wide, shows every entry's date and time whole.
TEST_F(SystemListsTest, LogColumnsKeepTheirWidthsAndShowTheDatesWhole) {
  dictionary::DictionaryBrowser& log = open(operationLogMember());
  windows.back()->resize(1366, 768);
  windows.back()->show();
  grid::DataGrid& grid = log.grid();
  const struct {
    const char* field;
    int width;
  } texts[] = {{"czyxm", 80}, {"nrms", 250}, {"jsjmc", 80}};
  for (const auto& t : texts) EXPECT_EQ(grid.fieldWidth(QString::fromLatin1(t.field)), t.width) << t.field;

  const QString date = QStringLiteral("czrq");
  // Only a lower bound, unlike the exact widths above, because this column may grow to fit its
  // text.
  EXPECT_GE(grid.fieldWidth(date), 120);
  ASSERT_EQ(grid.model()->rowCount(), 4);
  for (int row = 0; row < grid.model()->rowCount(); ++row) {
    const QString shown = grid.model()->index(row, grid.modelColumn(date)).data().toString();
    EXPECT_FALSE(shown.isEmpty());
    // Measured with the grid's own font. The text must be strictly narrower than the column, as
    // equal widths would leave no room around it.
    EXPECT_LT(grid.fontMetrics().horizontalAdvance(shown), grid.fieldWidth(date)) << shown.toStdString();
  }
}

TEST_F(SystemListsTest, CompanyEntryChecksTheNameAndStoresEmptyBoxesAsNull) {
  dictionary::DictionaryBrowser& list = open(companyInfoMember());
  ASSERT_EQ(list.rows().rowCount(), 2);
  {
    auto f = form(list, dictionary::kAddMode);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("添加公司信息"));
    // The one required box's caption is red.
    EXPECT_EQ(f->nameLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
    messages->expectInformation(QStringLiteral("公司名称不能为空!"));
    f->save();
    // "Acme" is stored, so the refusal shows that names are compared without regard to letter
    // case.
    f->nameBox()->setText(QStringLiteral("ACME"));
    messages->expectInformation(kTaken);
    f->save();
    // Blanks are kept; empty boxes are stored as NULL; "保存后保留数据" keeps
    // the rest.
    f->nameBox()->setText(QStringLiteral(" 南方 "));
    type(*f, QStringLiteral("lxdh"), QStringLiteral("1"));
    f->keepDataBox()->setChecked(true);
    messages->expectQuestion(QStringLiteral("还要添加数据吗?"), Answer::Yes);
    f->save();
    EXPECT_EQ(qobject_cast<QLineEdit*>(f->fieldForm()->box(QStringLiteral("lxdh")))->text(), QStringLiteral("1"));
    // F1 in the name box lists the names that contain the text.
    f->nameBox()->setText(QStringLiteral("方"));
    f->nameBox()->fillSuggestions();
    // The two are "北方公司" and " 南方 ", which the save just above has stored.
    EXPECT_EQ(f->nameBox()->suggestions().rowCount(), 2);
    f->nameBox()->hideSuggestions();
  }
  // The blanks in the condition matter: a trimmed name would not be found and the query would
  // return no row.
  const auto row =
      conn().queryOne(QStringLiteral("select frdb is null, lxdh, bz is null "
                                     "from sp_gsxxb where gsmc = ' 南方 '"));
  ASSERT_TRUE(row);
  EXPECT_TRUE(row->value(0).toBool());
  EXPECT_EQ(row->value(1).toString(), "1");
  EXPECT_TRUE(row->value(2).toBool());
  EXPECT_EQ(list.rows().rowCount(), 3);

  // Only the letter case changes: no lookup, the name is stored as typed.
  list.rows().setCurrentRow(list.rows().findRow(QStringLiteral("gsmc"), QStringLiteral("Acme")));
  {
    auto f = form(list, dictionary::kUpdateMode);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("修改公司信息"));
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(f->fieldForm()->box(QStringLiteral("bz")))->toPlainText(), "老客户");
    f->nameBox()->setText(QStringLiteral("北方公司"));
    messages->expectInformation(kTaken);
    f->save();
    f->nameBox()->setText(QStringLiteral("ACME"));
    type(*f, QStringLiteral("frdb"), QStringLiteral("王五"));
    f->save();
  }
  // Only the edited row has this column filled, so one value proves both the new spelling of the
  // name and the second field.
  EXPECT_EQ(column(QStringLiteral("select gsmc || '/' || frdb from sp_gsxxb where frdb is not null")), "ACME/王五");
}

TEST_F(SystemListsTest, CompanyFilterMatchesPartsAndTheListFollowsTheRights) {
  dictionary::DictionaryBrowser& list = open(companyInfoMember());
  const dictionary::DictionaryDescriptor& d = companyInfoMember().descriptor();
  dictionary::FilterDialog filter(d.filterDescription(), d.filterTarget());
  EXPECT_EQ(filter.windowTitle(), QStringLiteral("查询公司信息"));
  filter.targetQuery = &list.rows();
  // Fills all eight boxes on each call. Past the end of the list, value() gives an empty text,
  // which clears what an earlier call typed.
  const auto found = [&](const QStringList& texts) {
    for (int i = 0; i < 8; ++i) filter.box(i)->setText(texts.value(i));
    filter.apply();
    QStringList names;
    for (int row = 0; row < list.rows().rowCount(); ++row)
      names << list.rows().value(row, QStringLiteral("gsmc")).toString();
    return names.join(QLatin1Char(',')).toStdString();
  };
  found({});
  EXPECT_EQ(list.rows().rowCount(), 2);
  EXPECT_EQ(found({QStringLiteral("cm")}), "Acme");
  EXPECT_EQ(found({{}, {}, QStringLiteral("-2")}), "北方公司");
  EXPECT_EQ(found({{}, {}, {}, {}, {}, {}, {}, QStringLiteral("客户")}), "Acme");
  // Conditions are joined with "and": the name part fits only the second company and the phone
  // part only Acme, so nothing is left.
  EXPECT_EQ(found({QStringLiteral("北"), {}, QStringLiteral("010")}), "");
  // A typed "%" or "_" matches as in any condition of the kind.
  EXPECT_EQ(found({QStringLiteral("%")}), "北方公司,Acme");
  // The "_" stands for the 1 in "010-1" and the 2 in "020-2", so both phones match.
  EXPECT_EQ(found({{}, {}, QStringLiteral("0_0")}), "北方公司,Acme");

  // Deleting every company leaves the table empty.
  list.showAll();
  // Row 0 is chosen again each time, because the remaining company moves up after a deletion. Each
  // deletion asks its own question.
  for (int i = 0; i < 2; ++i) {
    list.rows().setCurrentRow(0);
    messages->expectQuestion(QStringLiteral("真的要删除这条数据吗?"), Answer::Yes);
    list.remove();
  }
  EXPECT_EQ(column(QStringLiteral("select count(*) from sp_gsxxb")), "0");
  // With no rows left, remove() gives this message instead of asking for confirmation.
  messages->expectInformation(QStringLiteral("没有要删除的数据!"));
  list.remove();

  // An operator with only the list rights sees no add, edit or delete.
  session::curUser() = {QStringLiteral("00001"), QStringLiteral("张三"), QStringLiteral("09a2f4z_2/")};
  dictionary::DictionaryBrowser& limited = open(companyInfoMember());
  EXPECT_FALSE(limited.offers(ListCommand::Add));
  EXPECT_FALSE(limited.offers(ListCommand::Delete));
  EXPECT_TRUE(limited.offers(ListCommand::View));
  // The log list offered Columns to its limited operator; here the command is withheld.
  EXPECT_FALSE(limited.offers(ListCommand::Columns));
}

}  // namespace
}  // namespace sd::admin::test
