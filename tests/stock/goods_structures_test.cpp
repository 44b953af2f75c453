// Goods structures: the refusals of a save, which leave nothing written;
// generated and typed codes; an update applied line by line, failing whole
// when a stored line vanished meanwhile.

#include <functional>

#include "stock/GoodsStructures.h"
#include "tests/stock/stock_fixture.h"

namespace sd::stock::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using Box = StructureRefusal::Box;

// Goods P (the parent), C1 and C2, X stopped; the units 个 and 箱.
class GoodsStructuresTest : public StockFixture {
 protected:
  // The tables are emptied after the base fixture has run, so each test starts with no structures,
  // and 个 and 箱 are the only units. That is why 桶 can stand for an unknown unit.
  void SetUp() override {
    StockFixture::SetUp();
    for (const char* table : {"sp_spgzb", "sp_spgzjlb", "sp_lsh"}) conn().exec(u"delete from "_s + QString::fromLatin1(table));
    conn().exec(u"delete from sp_szb where gjz = 'gzbh'"_s);
    conn().exec(u"delete from sp_dwb"_s);
    conn().exec(u"insert into sp_dwb (dwmc) values ('个'), ('箱')"_s);
    goodsItem({u"P"_s, u"台灯"_s});
    goodsItem({u"C1"_s, u"灯罩"_s});
    goodsItem({u"C2"_s, u"灯泡"_s});
    // X exists but is stopped, so naming it as the parent gets a different refusal from a code
    // that was never stored.
    goodsItem({.code = u"X"_s, .name = u"旧灯座"_s, .stopped = true});
  }

  // The code is empty so that the save generates one, and the parent is typed as a lower-case p,
  // which the check has to match to the stored P. The quantity is text, as typed, and the last
  // field ends up in column bz.
  static StructureHeader header() { return {{}, u"p"_s, u"个"_s, u"2"_s, u"台灯"_s}; }
  // A line with a null id is a new one. The quantities 2 and 0.5 both survive rounding to two
  // decimals unchanged.
  static QList<StructureLine> lines() {
    return {{{}, u"C1"_s, u"个"_s, 2, {}}, {{}, u"C2"_s, u"箱"_s, 0.5, u"备用"_s}};
  }
  // The header is taken by value because checkStructure rewrites it, and the save must get that
  // rewritten copy. EXPECT is used since a fatal ASSERT cannot appear in a function that returns a
  // value.
  static QString add(StructureHeader h = header(), const QList<StructureLine>& l = lines()) {
    EXPECT_FALSE(checkStructure(conn(), StructureMode::Add, h, l));
    return saveStructure(conn(), StructureMode::Add, h, l);
  }
  static int count(const char* table) {
    return conn().scalar(u"select count(*) from "_s + QString::fromLatin1(table)).toInt();
  }
  // The stored lines of a structure: "spbh unit quantity", in line order.
  static QStringList storedLines(const QString& code) {
    QStringList out;
    for (const auto& r : conn().query(u"select spbh, spdwmc, sl from sp_spgzjlb where gzbh = ? order by id"_s, {code}))
      out << r.value(0).toString() + u' ' + r.value(1).toString() + u' ' + QString::number(r.value(2).toDouble());
    return out;
  }
};

TEST_F(GoodsStructuresTest, RefusalsNameTheBoxAndWriteNothing) {
  // With automatic numbering off, an empty code is refused; the tests that call add() without a
  // code rely on one being generated.
  session::sysSettings().structureAutoNumber = 0;
  add({u"GZ1"_s, u"P"_s, u"个"_s, u"1"_s, {}});
  conn().exec(u"delete from sp_spgzb"_s);  // keep the code GZ1 taken below by a fresh row
  conn().exec(u"insert into sp_spgzb (gzbh, spbh, spdwmc, sl) values ('GZ1', 'C1', '个', 1)"_s);
  // Only the header row of GZ1 was deleted by hand, so its lines may still be stored. The end of
  // the test therefore compares with this count, not with zero.
  const int storedLinesBefore = count("sp_spgzjlb");

  using Change = std::function<void(StructureHeader&, QList<StructureLine>&)>;
  // Each change spoils one thing in an otherwise valid structure, so the expected message can have
  // no other cause. For instance 0.004 is above zero as typed but becomes 0.00 at two decimals,
  // and gz1 collides with the stored GZ1 despite its case.
  const struct {
    const char* name;
    Change change;
    QString message;
    Box box;
  } cases[] = {
      {"empty code", [](auto& h, auto&) { h.code = u"  "_s; }, u"构造编号不能为空!"_s, Box::Code},
      {"code taken", [](auto& h, auto&) { h.code = u"gz1"_s; }, u"已经存在这个构造编号,请输入另外一个!"_s, Box::Code},
      {"no parent", [](auto& h, auto&) { h.goods = {}; }, u"商品编号不能为空!"_s, Box::Goods},
      {"unknown parent", [](auto& h, auto&) { h.goods = u"NOPE"_s; }, u"商品信息中没有这个商品编号!"_s, Box::Goods},
      {"stopped parent", [](auto& h, auto&) { h.goods = u"X"_s; }, u"这个商品编号已经被停用,不能再用!"_s, Box::Goods},
      {"no quantity", [](auto& h, auto&) { h.quantity = {}; }, u"数量不能为空!"_s, Box::Quantity},
      {"text quantity", [](auto& h, auto&) { h.quantity = u"2a"_s; }, u"您输入的不是小数类型的数量!"_s, Box::Quantity},
      {"rounds to zero", [](auto& h, auto&) { h.quantity = u"0.004"_s; }, u"数量要大于零!"_s, Box::Quantity},
      {"negative", [](auto& h, auto&) { h.quantity = u"-1"_s; }, u"数量要大于零!"_s, Box::Quantity},
      {"no unit", [](auto& h, auto&) { h.unit = {}; }, u"单位不能为空!"_s, Box::Unit},
      {"unknown unit", [](auto& h, auto&) { h.unit = u"桶"_s; }, u"没有这个单位,请从下拉框中选择!"_s, Box::Unit},
      {"no lines", [](auto&, auto& l) { l.clear(); }, u"网格中没有商品信息!"_s, Box::Lines},
      {"line without goods", [](auto&, auto& l) { l[1].goods = u" "_s; }, u"网格中的商品编号不能为空!"_s, Box::Lines},
      {"line without unit", [](auto&, auto& l) { l[1].unit = {}; }, u"商品编号C2的单位不能为空!"_s, Box::Lines},
      {"parent as component", [](auto&, auto& l) { l[0].goods = u"p"_s; }, u"商品编号p不应出现在商品构造明细里面!"_s,
       Box::Lines},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Header and lines are built anew for each case, because both the change and the check may
    // alter them.
    StructureHeader h{u"GZ2"_s, u"P"_s, u"个"_s, u"1"_s, {}};
    QList<StructureLine> l = lines();
    c.change(h, l);
    const StructureRefusal r = checkStructure(conn(), StructureMode::Add, h, l);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.box, c.box);
  }
  // The one header is the row inserted by hand above.
  EXPECT_EQ(count("sp_spgzb"), 1);
  EXPECT_EQ(count("sp_spgzjlb"), storedLinesBefore);
}

TEST_F(GoodsStructuresTest, CheckTakesTheStoredCodeAndRoundsTheQuantity) {
  StructureHeader h{{}, u"p"_s, u"个"_s, u"2.346"_s, {}};
  // A refusal converts to true, so false means the structure was accepted. The check writes its
  // corrections into h: p becomes P and 2.346 becomes 2.35.
  ASSERT_FALSE(checkStructure(conn(), StructureMode::Add, h, lines()));
  EXPECT_EQ(h.goods, u"P"_s);
  EXPECT_EQ(h.quantity, u"2.35"_s);
  EXPECT_FALSE(parentHasOtherStructure(conn(), StructureMode::Add, h));
  EXPECT_FALSE(hasZeroQuantityLine(lines()));
  // A quantity of 0.004 counts as zero because it rounds to 0.00.
  EXPECT_TRUE(hasZeroQuantityLine({{{}, u"C1"_s, u"个"_s, 0.004, {}}}));
}

TEST_F(GoodsStructuresTest, GeneratedCodesSkipTypedOnesAndStampTheRow) {
  session::sysSettings().structureNumberPrefix = u"GZ"_s;
  session::sysSettings().structureNumberDigits = 3;
  // GZ002 is taken by a typed row, so numbering gives GZ001 and then passes over it to GZ003.
  conn().exec(u"insert into sp_spgzb (gzbh, spbh, spdwmc, sl) values ('GZ002', 'C2', '个', 1)"_s);
  EXPECT_EQ(add(), u"GZ001"_s);
  EXPECT_EQ(add(), u"GZ003"_s);

  const auto row = conn().queryOne(u"select spbh, sl, bz, cj_rbh, xg_rbh, cj_rq = xg_rq from sp_spgzb where gzbh = 'GZ001'"_s);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->value(0).toString(), u"P"_s);
  EXPECT_EQ(row->value(1).toDouble(), 2);
  EXPECT_EQ(row->value(2).toString(), u"台灯"_s);
  EXPECT_EQ(row->value(3).toString(), session::kAdministratorCode);
  EXPECT_EQ(row->value(4).toString(), session::kAdministratorCode);
  EXPECT_TRUE(row->value(5).toBool());
  EXPECT_EQ(storedLines(u"GZ001"_s), (QStringList{u"C1 个 2"_s, u"C2 箱 0.5"_s}));

  StructureHeader h = header();
  ASSERT_FALSE(checkStructure(conn(), StructureMode::Add, h, lines()));
  // When adding, any stored structure of P counts, here GZ001 and GZ003.
  EXPECT_TRUE(parentHasOtherStructure(conn(), StructureMode::Add, h));
  h.code = u"GZ001"_s;
  conn().exec(u"delete from sp_spgzb where gzbh = 'GZ003'"_s);
  // When updating, the structure itself is left out. With GZ003 gone only GZ001 has P as its
  // parent, since GZ002 belongs to C2.
  EXPECT_FALSE(parentHasOtherStructure(conn(), StructureMode::Update, h));
}

TEST_F(GoodsStructuresTest, UpdateAppliesLineChangesOrNothing) {
  const QString code = add();
  QList<StructureLine> l;
  // The ids are read back because an update finds its stored lines by them.
  for (const auto& r : conn().query(u"select id, spbh, spdwmc, sl from sp_spgzjlb where gzbh = ? order by id"_s, {code}))
    l.append({r.value(0), r.value(1).toString(), r.value(2).toString(), r.value(3).toDouble(), {}});
  // Taking the first line shifts the list, so l[0] below is C2. The removed line is passed to the
  // save by its id alone.
  const QVariant removedId = l.takeFirst().id;  // C1 removed
  l[0].quantity = 3.456;                        // C2 changed
  l.append({{}, u"C1"_s, u"箱"_s, 1, {}});      // C1 again, as a new line
  StructureHeader h{code, u"P"_s, u"个"_s, u"4"_s, u"改"_s};

  // A stored line deleted by another operator: nothing of the update lands.
  conn().exec(u"delete from sp_spgzjlb where id = ?"_s, {l[0].id});
  try {
    saveStructure(conn(), StructureMode::Update, h, l, {removedId});
    ADD_FAILURE() << "saved over a deleted line";
  } catch (const StructureSaveError& e) {
    EXPECT_EQ(e.message, u"保存明细时出现错误!"_s);
  }
  // C1 is still there although its id was given for removal, and the header keeps quantity 2, not
  // 4, so the changes that could have succeeded were undone too.
  EXPECT_EQ(storedLines(code), (QStringList{u"C1 个 2"_s}));
  EXPECT_EQ(conn().scalar(u"select sl from sp_spgzb where gzbh = ?"_s, {code}).toDouble(), 2);

  // Restoring the line under its old id lets the very same call succeed. C2 then sorts before the
  // new C1 line, and 3.456 is stored as 3.46.
  conn().exec(u"insert into sp_spgzjlb (id, gzbh, spbh, spdwmc, sl) values (?, ?, 'C2', '箱', 0.5)"_s, {l[0].id, code});
  EXPECT_EQ(saveStructure(conn(), StructureMode::Update, h, l, {removedId}), code);
  EXPECT_EQ(storedLines(code), (QStringList{u"C2 箱 3.46"_s, u"C1 箱 1"_s}));
  EXPECT_EQ(conn().scalar(u"select bz from sp_spgzb where gzbh = ?"_s, {code}).toString(), u"改"_s);

  conn().exec(u"delete from sp_spgzb"_s);
  EXPECT_EQ(checkStructure(conn(), StructureMode::Update, h, l).message, u"此商品构造表已经删除了,不能修改!"_s);
}

}  // namespace
}  // namespace sd::stock::test
