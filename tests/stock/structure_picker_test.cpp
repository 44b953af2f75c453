// The structure picker of the assembly's entry form: a structure exploded
// for a typed quantity, its goods to one side and its components, scaled and
// priced by their side's warehouse, to the other; the refusals that append
// nothing.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

#include "core/dictionary/DictionaryDescriptor.h"
#include "core/dictionary/MasterBrowser.h"
#include "core/document/windows/DocumentEntryForm.h"
#include "core/document/windows/DocumentHeaderPanel.h"
#include "core/document/windows/LineEditor.h"
#include "core/platform/DataFolder.h"
#include "stock/InternalDocuments.h"
#include "stock/StructurePicker.h"
#include "tests/stock/stock_fixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/RowsHost.h"
#include "tests/support/ScriptedMessages.h"

namespace sd::stock::test {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString kAssemble = u"商品构造表--组装"_s;
const QString kDisassemble = u"商品构造表--拆卸"_s;

// Warehouses 01 总仓 (issuing) and 02 分仓 (receiving); structure GZ1 makes
// 2 of the lamp P from 3 of A and 1 of B (in boxes); retail prices P 50,
// A 1.236 (lines round it to 1.24), B 4; stock costs P 70 in 分仓 and 60 in 总仓, A 8 in 总仓 and 9 in
// 分仓, B 5 in both.
class StructurePickerTest : public StockFixture {
 protected:
  void SetUp() override {
    StockFixture::SetUp();
    for (const char* table : {"sp_spgzb", "sp_spgzjlb", "sp_zzycxb", "sp_zzycxjlb", "sp_zzycxjl02b", "sp_kdszb"}) {
      conn().exec(u"delete from "_s + QString::fromLatin1(table));
    }
    QFile::remove(platform::dataFolder() + u"/ZuzAD.ini"_s);
    warehouse(u"01"_s, u"总仓"_s);
    warehouse(u"02"_s, u"分仓"_s);
    for (const auto& [code, price] : {std::pair{"P", 50.0}, {"A", 1.236}, {"B", 4.0}}) {
      goodsItem({QString::fromLatin1(code), u"物"_s + QString::fromLatin1(code)});
      conn().exec(u"update sp_spb set spsj = ? where spbh = ?"_s, {price, QString::fromLatin1(code)});
    }
    for (const auto& [ckbh, spbh, kcdj] : {std::tuple{"02", "P", 70.0},
                                           {"01", "P", 60.0},
                                           {"01", "A", 8.0},
                                           {"02", "A", 9.0},
                                           {"01", "B", 5.0},
                                           {"02", "B", 5.0}}) {
      conn().exec(u"insert into sp_spkcb (ckbh, spbh, kcsl, kcdj) values (?, ?, 100, ?)"_s,
                  {QString::fromLatin1(ckbh), QString::fromLatin1(spbh), kcdj});
    }
    conn().exec(u"insert into sp_spgzb (gzbh, spbh, spdwmc, sl) values ('GZ1', 'P', '台', 2)"_s);
    conn().exec(
        u"insert into sp_spgzjlb (gzbh, spbh, spdwmc, sl) values ('GZ1', 'A', '个', 3), ('GZ1', 'B', '箱', 1)"_s);
  }

  void TearDown() override {
    form.reset();
    freeStructurePicker();
  }

  void openForm() {
    const document::DocumentDescriptor& d = assemblies();
    host.rows.setQuery(conn(), d.headerSql());
    host.rows.open();
    form = std::make_unique<document::DocumentEntryForm>(d, host, dictionary::kAddMode);
    form->show();
    form->header()->comboBox(u"ckmc"_s)->setEditText(u"总仓"_s);
    form->header()->comboBox(u"rkckmc"_s)->setEditText(u"分仓"_s);
  }

  // Runs menu entry `caption` of side `set`'s "其它信息&B" with `use` on the
  // picker.
  void runEntry(int set, const QString& caption, const std::function<void(StructurePicker&)>& use) {
    QAction* entry = nullptr;
    for (QAction* a : form->lineEditor(set)->otherMenu()->actions()) {
      if (a->text() == caption) entry = a;
    }
    ASSERT_TRUE(entry) << caption.toStdString();
    modals.whenShown<StructurePicker>([&use](StructurePicker& p) { use(p); });
    entry->trigger();
  }
  // Picks the current structure, answering the prompt with `quantity`.
  void pickWith(StructurePicker& picker, const QString& quantity) {
    modals.whenShown<StructureQuantityPrompt>([quantity](StructureQuantityPrompt& prompt) {
      prompt.box()->setText(quantity);
      prompt.confirm();
    });
    picker.pickStructure();
  }

  // "spbh sl dj je" of each line of side `set`.
  QStringList lines(int set) const {
    QStringList out;
    const data::LineSet& l = form->lines(set);
    for (int r = 0; r < l.rowCount(); ++r) {
      out << QStringList{l.value(r, u"spbh"_s).toString(), l.value(r, u"spdwmc"_s).toString(),
                         QString::number(l.value(r, u"sl"_s).toDouble()),
                         QString::number(l.value(r, u"dj"_s).toDouble()),
                         QString::number(l.value(r, u"je"_s).toDouble())}
                 .join(u' ');
    }
    return out;
  }

  sd::test::ScriptedMessagesScope messages;
  sd::test::ModalDriver modals;
  sd::test::RowsHost host;
  std::unique_ptr<document::DocumentEntryForm> form;
};

// Either entry from either side's menu: an assembly receives the structure's
// goods and issues its components, a disassembly the reverse; each line is
// priced by its own side's warehouse under the stock cost price.
TEST_F(StructurePickerTest, AStructureExplodesIntoEachSide) {
  const struct {
    const char* name;
    int fromSet;
    QString entry;
    const char* priceSource;  // none: the retail price, the kind's default
    QString quantity;
    QStringList issued;
    QStringList received;
  } cases[] = {
      {"assembly from the issued side",
       0,
       kAssemble,
       nullptr,
       u"5"_s,
       {u"A 个 7.5 1.24 9.3"_s, u"B 箱 2.5 4 10"_s},
       {u"P 台 5 50 250"_s}},
      {"disassembly from the received side",
       1,
       kDisassemble,
       nullptr,
       u"5"_s,
       {u"P 台 5 50 250"_s},
       {u"A 个 7.5 1.24 9.3"_s, u"B 箱 2.5 4 10"_s}},
      {"nothing to make", 1, kAssemble, nullptr, u"0"_s, {u"A 个 0 1.24 0"_s, u"B 箱 0 4 0"_s}, {u"P 台 0 50 0"_s}},
      {"assembly at stock costs",
       0,
       kAssemble,
       "8",
       u"1"_s,
       {u"A 个 1.5 8 12"_s, u"B 箱 0.5 5 2.5"_s},
       {u"P 台 1 70 70"_s}},
      {"disassembly at stock costs",
       0,
       kDisassemble,
       "8",
       u"1"_s,
       {u"P 台 1 60 60"_s},
       {u"A 个 1.5 9 13.5"_s, u"B 箱 0.5 5 2.5"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    conn().exec(u"delete from sp_kdszb"_s);
    if (c.priceSource) {
      conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values ('zzycxgl_dj', '单价', 'N', ?)"_s,
                  {QString::fromLatin1(c.priceSource)});
    }
    openForm();
    runEntry(c.fromSet, c.entry, [&](StructurePicker& picker) {
      picker.continuousBox()->setChecked(false);
      pickWith(picker, c.quantity);
      EXPECT_FALSE(picker.isVisible()) << "without continuous selection the picker hides";
    });
    EXPECT_EQ(lines(0), c.issued);
    EXPECT_EQ(lines(1), c.received);
    EXPECT_TRUE(form->saveButton()->isEnabled());
    form.reset();
    freeStructurePicker();
  }
}

// With continuous selection the same structure explodes twice and its lines
// are appended again; a prompt refusing its text, or left without a
// quantity, and a stopped component append nothing.
TEST_F(StructurePickerTest, RefusalsAppendNothingAndContinuousPicksAppendAgain) {
  openForm();
  runEntry(0, kAssemble, [&](StructurePicker& picker) {
    ASSERT_TRUE(picker.continuousBox()->isChecked()) << "ticked by default";
    for (const auto& [typed, message] : {std::pair{u"-1"_s, u"商品数量不能小于零!"_s},
                                         {u"两个"_s, u"您输入的不是小数类型的商品数量!"_s},
                                         {u""_s, u"商品数量不能为空!"_s}}) {
      messages->expectInformation(message);
      modals.whenShown<StructureQuantityPrompt>([typed](StructureQuantityPrompt& prompt) {
        prompt.box()->setText(typed);
        prompt.confirm();
        EXPECT_TRUE(prompt.isVisible());
        prompt.reject();
      });
      picker.pickStructure();
      EXPECT_TRUE(picker.isVisible());
    }
    pickWith(picker, u"2"_s);
    pickWith(picker, u"4"_s);
    EXPECT_TRUE(picker.isVisible());

    conn().exec(u"update sp_spb set spty = 'y' where spbh = 'B'"_s);
    picker.browser().showAll();
    messages->expectInformation(u"商品编号B已经停用!"_s);
    picker.pickStructure();
  });
  EXPECT_EQ(lines(1), (QStringList{u"P 台 2 50 100"_s, u"P 台 4 50 200"_s}));
  EXPECT_EQ(lines(0), (QStringList{u"A 个 3 1.24 3.72"_s, u"B 箱 1 4 4"_s, u"A 个 6 1.24 7.44"_s, u"B 箱 2 4 8"_s}));
  EXPECT_EQ(messages->pending(), 0);
}

// Under the stock cost price, a goods whose price comes back empty stops the
// explosion at its line with "添加商品编号…时出现错误!": a component keeps the
// parent and the components before it, the parent appends nothing; either
// way the picker stays open for another choice.
TEST_F(StructurePickerTest, AnEmptyStockCostPriceStopsTheExplosionAtItsLine) {
  // The goods in price_gap get an empty stock cost price.
  conn().exec(u"create table price_gap (spbh citext)"_s);
  conn().exec(u"alter function get_kcdj(citext, citext) rename to get_kcdj_kept"_s);
  conn().exec(
      u"create function get_kcdj(a citext, b citext, out ret integer, out result double precision) "
      "language sql stable as $$ select k.ret, case when b = (select spbh from price_gap) then null else k.result end "
      "from get_kcdj_kept(a, b) k $$"_s);
  const auto restore = qScopeGuard([] {
    conn().exec(u"drop function get_kcdj(citext, citext)"_s);
    conn().exec(u"drop table price_gap"_s);
    conn().exec(u"alter function get_kcdj_kept(citext, citext) rename to get_kcdj"_s);
  });
  conn().exec(u"insert into sp_kdszb (gjz, mc, bt, sz) values ('zzycxgl_dj', '单价', 'N', '8')"_s);
  const struct {
    const char* gap;
    QStringList issued;
    QStringList received;
  } cases[] = {
      {"B", {u"A 个 1.5 8 12"_s}, {u"P 台 1 70 70"_s}},
      {"P", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    conn().exec(u"delete from price_gap"_s);
    conn().exec(u"insert into price_gap (spbh) values (?)"_s, {QString::fromLatin1(c.gap)});
    openForm();
    runEntry(0, kAssemble, [&](StructurePicker& picker) {
      picker.continuousBox()->setChecked(false);
      messages->expectInformation(u"添加商品编号"_s + QString::fromLatin1(c.gap) + u"时出现错误!"_s);
      pickWith(picker, u"1"_s);
      EXPECT_EQ(messages->pending(), 0);
      EXPECT_TRUE(picker.isVisible()) << "a stopped explosion keeps the picker open";
      picker.reject();
    });
    EXPECT_EQ(lines(0), c.issued);
    EXPECT_EQ(lines(1), c.received);
    form.reset();
    freeStructurePicker();
  }
}

}  // namespace
}  // namespace sd::stock::test
