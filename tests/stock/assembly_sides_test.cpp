// The two sides of an assembly: a document needs a line on each, which the
// entry form's save button, the store and the audit hold it to, and the
// warehouse of each, which the form and the audit hold it to; the form's
// messages about lines and the store's failures name the side; the list's
// export entries and the files they propose name it too.

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/Refusal.h"
#include "core/document/PostingService.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/document/windows/DocumentStore.h"
#include "core/document/windows/LineEditor.h"
#include "core/pictures/FileChoice.h"
#include "stock/InternalDocuments.h"
#include "tests/stock/stock_fixture.h"
#include "tests/support/RowsHost.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::stock::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using document::DocumentEntryForm;
using Op = document::DocumentOperation;

// A side of the document: its line set, the name its messages give it and
// the table its lines are stored in.
struct Side {
  const char* name;
  int set;
  QString caption;
  QString table;
};
const Side kSides[] = {{"goods issued", 0, u"出库商品"_s, u"sp_zzycxjlb"_s},
                       {"goods received", 1, u"入库商品"_s, u"sp_zzycxjl02b"_s}};

// Warehouses 01 总仓 and 02 分仓, goods G1 and G2, no assembly.
class AssemblySidesTest : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    for (const char* table : {"sp_zzycxb", "sp_zzycxjlb", "sp_zzycxjl02b", "sp_lsh", "sp_kdszb", "sp_sp_dwb"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    warehouse(u"01"_s, u"总仓"_s);
    warehouse(u"02"_s, u"分仓"_s);
    goodsItem({u"G1"_s, u"螺丝"_s});
    goodsItem({u"G2"_s, u"螺母"_s});
  }

  static QVariantMap line(const char* spbh, double sl = 1) {
    return {{"spbh", spbh}, {"spmc", spbh}, {"spdwmc", "个"}, {"sl", sl}, {"dj", 2.0}, {"je", sl * 2}};
  }
  static int count(const QString& table) {
    return conn().scalar(u"select count(*) from "_s + table).toInt();
  }
  static const QVariantMap& header() {
    static const QVariantMap h{{"kdrq", QDate(2026, 3, 5)}, {"ckmc", "总仓"}, {"ckbh", "01"},
                               {"rkckmc", "分仓"},          {"rkckbh", "02"}};
    return h;
  }
  // An assembly saved by the store issuing G1 and receiving G2.
  static QString stored() {
    const document::DocumentStore store(conn(), assemblies());
    data::LineSet issued;
    data::LineSet received;
    store.openLines(issued, {}, 0);
    store.openLines(received, {}, 1);
    issued.appendRow(line("G1"));
    received.appendRow(line("G2"));
    return store.add(header(), {&issued, &received}).djbh;
  }

  std::unique_ptr<DocumentEntryForm> open(const QString& mode) {
    host.rows.setQuery(conn(), assemblies().headerSql());
    host.rows.open();
    if (host.rows.rowCount() > 0) host.rows.setCurrentRow(0);
    auto form = std::make_unique<DocumentEntryForm>(assemblies(), host, mode);
    form->show();
    if (mode == dictionary::kAddMode) {
      form->header()->comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);
      form->header()->comboBox(u"rkckmc"_s)->setEditText(u"分仓"_s);
    }
    return form;
  }

  sd::test::RowsHost host;
  sd::test::ScriptedMessagesScope messages;
};

// With one side empty "保存&S" stays disabled and comes on with the first
// line of that side, off again once it is deleted; a save of such a
// document, new or changed, is refused before anything is written, and the
// audit refuses one written around the form, both in the refusal read
// before any question and in the posting itself.
TEST_F(AssemblySidesTest, AnAssemblyNeedsALineOnEachSide) {
  for (const Side& empty : kSides) {
    SCOPED_TRACE(empty.name);
    const int other = 1 - empty.set;
    conn().exec(u"delete from sp_zzycxb; delete from sp_zzycxjlb; delete from sp_zzycxjl02b; delete from sp_lsh"_s);
    {
      auto form = open(dictionary::kAddMode);
      ASSERT_TRUE(form->lineTargetOf(other).appendLine(line("G1")));
      EXPECT_FALSE(form->saveButton()->isEnabled());
      ASSERT_TRUE(form->lineTargetOf(empty.set).appendLine(line("G2")));
      EXPECT_TRUE(form->saveButton()->isEnabled());
      messages->expectQuestion(u"真的要删除这条数据吗?"_s, ui::Answer::Yes);
      form->lineEditor(empty.set)->deleteLine();
      EXPECT_EQ(form->lines(empty.set).rowCount(), 0);
      EXPECT_FALSE(form->saveButton()->isEnabled());

      messages->expectInformation(u"没有"_s + empty.caption + u",不能保存!"_s);
      EXPECT_FALSE(form->saveDocument());
      EXPECT_EQ(messages->pending(), 0);
    }
    for (const char* table : {"sp_zzycxb", "sp_zzycxjlb", "sp_zzycxjl02b", "sp_lsh"}) {
      EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    }

    const QString djbh = stored();
    {
      auto form = open(dictionary::kUpdateMode);
      ASSERT_EQ(form->lines(empty.set).rowCount(), 1);
      form->lines(empty.set).removeRows(0, 1);
      form->lines(other).appendRow(line("G2", 3));
      messages->expectInformation(u"没有"_s + empty.caption + u",不能保存!"_s);
      EXPECT_FALSE(form->saveDocument());
      EXPECT_EQ(messages->pending(), 0);
    }
    EXPECT_EQ(count(u"sp_zzycxjlb"_s), 1);
    EXPECT_EQ(count(u"sp_zzycxjl02b"_s), 1);

    // Lines on the other side only, written without the form.
    conn().exec(u"delete from "_s + empty.table);
    const QString refusal = u"没有"_s + empty.caption + u",不能审核!"_s;
    EXPECT_EQ(document::postingRefusal(conn(), *assemblies().kind, Op::Audit, djbh), refusal);
    const document::PostingResult result = document::postDocument(conn(), *assemblies().kind, Op::Audit, djbh);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.message, refusal);
    EXPECT_EQ(conn().scalar(u"select sfsh from sp_zzycxb where djbh = ?"_s, {djbh}).toString(), u"N"_s);
    EXPECT_EQ(count(u"sp_spkcb"_s), 0);
  }
}

// Each side's warehouse: the entry form refuses to save without it, and the
// audit of an assembly written without it, its code missing or empty,
// refuses it with the form's text (read before any question and in the
// posting itself), moving no stock.
TEST_F(AssemblySidesTest, AnAssemblyNeedsTheWarehouseOfEachSide) {
  const struct {
    const char* column;  // the code column of the warehouse
    const char* box;     // the form's box of its name
    QString refusal;
  } warehouses[] = {{"ckbh", "ckmc", u"出库仓库不能为空!"_s}, {"rkckbh", "rkckmc", u"入库仓库不能为空!"_s}};
  for (const auto& w : warehouses) {
    SCOPED_TRACE(w.column);
    {
      auto form = open(dictionary::kAddMode);
      form->header()->comboBox(QString::fromLatin1(w.box))->setEditText(QString());
      ASSERT_TRUE(form->lineTargetOf(0).appendLine(line("G1")));
      ASSERT_TRUE(form->lineTargetOf(1).appendLine(line("G2")));
      messages->expectInformation(w.refusal);
      EXPECT_FALSE(form->saveDocument());
      EXPECT_EQ(messages->pending(), 0);
    }
    EXPECT_EQ(count(u"sp_zzycxb"_s), 0);

    for (const QVariant& code : {QVariant(), QVariant(u""_s)}) {
      SCOPED_TRACE(code.isNull() ? "null" : "empty");
      const QString djbh = stored();
      conn().exec(u"update sp_zzycxb set "_s + QString::fromLatin1(w.column) + u" = ? where djbh = ?"_s, {code, djbh});
      EXPECT_EQ(document::postingRefusal(conn(), *assemblies().kind, Op::Audit, djbh), w.refusal);
      const document::PostingResult result = document::postDocument(conn(), *assemblies().kind, Op::Audit, djbh);
      EXPECT_FALSE(result.ok());
      EXPECT_EQ(result.message, w.refusal);
      EXPECT_EQ(conn().scalar(u"select sfsh from sp_zzycxb where djbh = ?"_s, {djbh}).toString(), u"N"_s);
      EXPECT_EQ(count(u"sp_spkcb"_s), 0);
      EXPECT_EQ(count(u"sp_spkclslsb"_s), 0);
    }
    conn().exec(u"delete from sp_zzycxb; delete from sp_zzycxjlb; delete from sp_zzycxjl02b"_s);
  }
}

// The checks of a line name the side it is on, and a line of quantity 0
// asks about its own side; the store names the side whose lines it failed
// to write.
TEST_F(AssemblySidesTest, MessagesAboutLinesNameTheirSide) {
  const struct {
    const char* name;
    const char* field;
    QVariant value;
    QString message;  // after the side's caption
    bool question;
  } faults[] = {
      {"goods code empty", "spbh", u" "_s, u"网格中的商品编号不能为空!"_s, false},
      {"unit empty", "spdwmc", QVariant(), u"编号G1的单位不能为空!"_s, false},
      {"quantity 0", "sl", 0.0, u"存在着一些数量等于零,是否真的要保存?"_s, true},
  };
  for (const Side& side : kSides) {
    for (const auto& f : faults) {
      SCOPED_TRACE(std::string(side.name) + ": " + f.name);
      auto form = open(dictionary::kAddMode);
      form->lines(0).appendRow(line("G1"));
      form->lines(1).appendRow(line("G1"));
      form->lines(side.set).setValue(0, QString::fromLatin1(f.field), f.value);
      if (f.question) {
        messages->expectQuestion(side.caption + f.message, ui::Answer::No);
      } else {
        messages->expectInformation(side.caption + f.message);
      }
      EXPECT_FALSE(form->saveDocument());
      EXPECT_EQ(messages->pending(), 0);
    }
  }
  EXPECT_EQ(count(u"sp_zzycxb"_s), 0);

  for (const Side& side : kSides) {
    SCOPED_TRACE(side.name);
    const QString djbh = stored();
    const document::DocumentStore store(conn(), assemblies());
    const QString version = store.version(djbh);
    data::LineSet sets[2];
    for (int set = 0; set < 2; ++set) store.openLines(sets[set], djbh, set);
    sets[side.set].setValue(0, u"sl"_s, 5.0);
    // Another client removed the line meanwhile.
    conn().exec(u"delete from "_s + side.table + u" where djbh = ?"_s, {djbh});
    try {
      store.update(djbh, version, header(), {&sets[0], &sets[1]});
      ADD_FAILURE() << "saved";
    } catch (const document::DocumentSaveError& e) {
      EXPECT_EQ(e.text(), u"保存"_s + side.caption + u"明细时出现错误!"_s);
    }
  }
}

// The export menu offers the list, each side's lines without pictures, then
// each side's with them; with pictures off only the first three, named
// without the suffix. Each entry proposes its own caption as the file name.
// Both sides have "增行&Y" and the like: Alt with the letter clicks the
// button of the side the operator works in, never only moving the focus
// between the two.
TEST_F(AssemblySidesTest, AltWithAButtonsLetterActsOnTheSideInUse) {
  auto form = open(dictionary::kAddMode);
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  const struct {
    int set;
    const char* code;
  } steps[] = {{1, "G2"}, {0, "G1"}, {1, "G1"}};
  int expected[2] = {0, 0};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.set);
    QLineEdit* code = form->lineEditor(step.set)->codeBox();
    code->setFocus();
    code->setText(QString::fromLatin1(step.code));
    QTest::keyClick(code, Qt::Key_Y, Qt::AltModifier);
    ++expected[step.set];
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->lines(step.set).rowCount() == expected[step.set]; }, 1000));
    EXPECT_EQ(form->lines(1 - step.set).rowCount(), expected[1 - step.set]);
  }
}

// Each side's bar of tools, its menu and its grid carry names of their own:
// the goods issued those of every document form, the goods received theirs.
TEST_F(AssemblySidesTest, EachSideNamesItsBarAndGrid) {
  auto form = open(dictionary::kAddMode);
  const struct {
    int set;
    QStringList names;  // code, barcode, 增行, 删行, 删除全部, 商品信息, 其它信息, menu, grid
  } sides[] = {
      {0,
       {u"Edit5"_s, u"Edit7"_s, u"SpeedButton7"_s, u"SpeedButton10"_s, u"SpeedButton_delall"_s, u"SpeedButton8"_s,
        u"SpeedButton111"_s, u"PopupMenu4"_s, u"DBGridEh1"_s}},
      {1,
       {u"Edit51"_s, u"Edit71"_s, u"SpeedButton71"_s, u"SpeedButton101"_s, u"SpeedButton_2delall"_s, u"SpeedButton81"_s,
        u"SpeedButton1111"_s, u"PopupMenu41"_s, u"DBGridEh3"_s}},
  };
  for (const auto& side : sides) {
    SCOPED_TRACE(side.set);
    document::LineEditor& editor = *form->lineEditor(side.set);
    QStringList names{editor.codeBox()->objectName(), editor.barcodeBox()->objectName()};
    for (const char* caption : {"增行&Y", "删行&D", "删除全部&C", "商品信息&A", "其它信息&B"}) {
      QStringList named;
      for (const QToolButton* b : editor.findChildren<QToolButton*>()) {
        if (b->text() == QString::fromUtf8(caption)) named << b->objectName();
      }
      EXPECT_EQ(named.size(), 1) << caption;
      names << named.value(0);
    }
    names << editor.otherMenu()->objectName() << editor.grid().objectName();
    EXPECT_EQ(names, side.names);
  }
}

TEST_F(AssemblySidesTest, ExportEntriesNameEachSide) {
  stored();
  const auto names = [](document::DocumentListWindow& list) {
    QStringList found;
    for (const QString& text : list.exportEntries()) {
      for (const QAction* a : list.findChildren<QAction*>()) {
        if (a->text() == text) found << a->objectName();
      }
    }
    return found;
  };
  session::sysSettings().picturesEnabled = 0;
  {
    document::DocumentListWindow list(assemblies());
    ASSERT_TRUE(list.isReady());
    EXPECT_EQ(list.exportEntries(),
              QStringList({u"组装与拆卸列表"_s, u"组装与拆卸出库商品信息"_s, u"组装与拆卸入库商品信息"_s}));
  }

  session::sysSettings().picturesEnabled = 1;
  document::DocumentListWindow list(assemblies());
  ASSERT_TRUE(list.isReady());
  const QStringList entries = {u"组装与拆卸列表"_s, u"组装与拆卸出库商品信息(无默认图)"_s,
                               u"组装与拆卸入库商品信息(无默认图)"_s, u"组装与拆卸出库商品信息(有默认图)"_s,
                               u"组装与拆卸入库商品信息(有默认图)"_s};
  EXPECT_EQ(list.exportEntries(), entries);
  EXPECT_EQ(names(list), QStringList({u"N62"_s, u"N63"_s, u"N631"_s, u"N64"_s, u"N641"_s}));

  QString proposed;
  const pictures::FileChooser saved = pictures::installFileChooser([&proposed](const pictures::FileChoiceRequest& r) {
    proposed = r.fileName;
    return std::optional<pictures::FileChoice>();
  });
  const QString today = QDate::currentDate().toString(u"yyyyMMdd"_s);
  for (const char* name : {"N63", "N631", "N64", "N641"}) {
    SCOPED_TRACE(name);
    QAction* action = list.findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(action, nullptr);
    if (action->text().endsWith(u"(有默认图)"_s)) {
      messages->expectQuestion(u"您将导出带有图片的1笔数据,可能需要的时间较长,真的要导出吗?"_s, ui::Answer::Yes);
    }
    proposed.clear();
    action->trigger();
    EXPECT_EQ(proposed, action->text() + today);
    EXPECT_EQ(messages->pending(), 0);
  }
  pictures::installFileChooser(saved);
}

}  // namespace
}  // namespace sd::stock::test
