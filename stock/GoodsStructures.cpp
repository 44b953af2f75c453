/*
 * Checks a goods structure as typed and writes it together with its lines. checkStructure stops at
 * the first refusal and rewrites the header on the way, so saveStructure must get that same header
 * after a check that passed. Time may pass between the two, so the save looks again, inside its
 * transaction, for a structure deleted meanwhile, and leaves a typed code taken meanwhile to the
 * unique index. Both round quantities with the same function, so the value checked is the value
 * stored.
 */
#include "stock/GoodsStructures.h"

#include "core/data/NumberFormat.h"
#include "core/data/NumberInput.h"
#include "core/db/Transaction.h"
#include "core/document/RoundedValues.h"
#include "core/kinds/DocumentNumber.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"

namespace sd::stock {

using namespace Qt::StringLiterals;
using Box = StructureRefusal::Box;

namespace {

StructureRefusal refuse(const QString& message, Box box) { return {message, box}; }

// Only "Y" or "y" means stopped; a null flag reads as an empty string and counts as in use.
bool isStopped(const QVariant& flag) { return flag.toString().compare(u"Y"_s, Qt::CaseInsensitive) == 0; }

StructureRefusal checkParent(const db::Connection& conn, StructureHeader& h) {
  h.goods = h.goods.trimmed();
  if (h.goods.isEmpty()) return refuse(u"商品编号不能为空!"_s, Box::Goods);
  const auto goods = conn.queryOne(u"select spbh, spty from sp_spb where spbh = ?"_s, {h.goods});
  if (!goods) return refuse(u"商品信息中没有这个商品编号!"_s, Box::Goods);
  if (isStopped(goods->value(1))) return refuse(u"这个商品编号已经被停用,不能再用!"_s, Box::Goods);
  // From here on the stored spelling replaces the typed one, for the callback, the comparison with
  // the lines and the save.
  h.goods = goods->value(0).toString();
  return {};
}

// Rounds before comparing with zero: if quantities keep two decimals, 0.004 becomes 0 and is
// refused. The header's text is rewritten even when that refusal follows.
StructureRefusal checkQuantity(StructureHeader& h) {
  const QString text = h.quantity.trimmed();
  if (text.isEmpty()) return refuse(u"数量不能为空!"_s, Box::Quantity);
  const auto value = data::parseNumber(text);
  if (!value) return refuse(u"您输入的不是小数类型的数量!"_s, Box::Quantity);
  const double rounded = document::roundedQuantity(*value);
  h.quantity = data::formatNumber(rounded, session::sysSettings().qtyFormat);
  if (rounded <= 0) return refuse(u"数量要大于零!"_s, Box::Quantity);
  return {};
}

// Each rule runs over all lines before the next begins, so a blank goods code in the last line is
// reported ahead of a blank unit in the first.
StructureRefusal checkLines(const StructureHeader& h, const QList<StructureLine>& lines, const StructureSteps& steps) {
  if (lines.isEmpty()) return refuse(u"网格中没有商品信息!"_s, Box::Lines);
  for (const StructureLine& line : lines)
    if (line.goods.trimmed().isEmpty()) return refuse(u"网格中的商品编号不能为空!"_s, Box::Lines);
  for (const StructureLine& line : lines)
    if (line.unit.trimmed().isEmpty()) return refuse(u"商品编号"_s + line.goods + u"的单位不能为空!"_s, Box::Lines);
  if (steps.keepZeroQuantities && hasZeroQuantityLine(lines) && !steps.keepZeroQuantities()) {
    // Carries no message, yet still converts to true, so the caller halts without having anything
    // to show.
    return {.stopped = true};
  }
  for (const StructureLine& line : lines)
    if (line.goods.trimmed().compare(h.goods, Qt::CaseInsensitive) == 0)
      return refuse(u"商品编号"_s + line.goods + u"不应出现在商品构造明细里面!"_s, Box::Lines);
  return {};
}

QVariant quantityOf(const StructureLine& line) { return document::roundedQuantity(line.quantity); }

void insertLine(const db::Connection& conn, const QString& code, const StructureLine& line) {
  conn.exec(u"insert into sp_spgzjlb (gzbh, spbh, spdwmc, sl, bz) values (?, ?, ?, ?, ?)"_s,
            {code, line.goods.trimmed(), line.unit, quantityOf(line), line.remark});
}

// In "update": the grid's changes applied by id; a stored line that another
// operator deleted meanwhile fails the save.
void applyLineChanges(const db::Connection& conn, const QString& code, const QList<StructureLine>& lines,
                      const QList<QVariant>& removed) {
  // The count must be 1: an id already gone, or one that belongs to another structure, gives 0,
  // and the exception abandons the whole transaction.
  for (const QVariant& id : removed)
    if (conn.exec(u"delete from sp_spgzjlb where id = ? and gzbh = ?"_s, {id, code}) != 1)
      throw db::DbError(u"line deleted meanwhile"_s);
  for (const StructureLine& line : lines) {
    if (line.id.isNull()) {
      insertLine(conn, code, line);
      continue;
    }
    const int n = conn.exec(u"update sp_spgzjlb set spbh = ?, spdwmc = ?, sl = ?, bz = ? where id = ? and gzbh = ?"_s,
                            {line.goods.trimmed(), line.unit, quantityOf(line), line.remark, line.id, code});
    // PostgreSQL counts matched rows, not altered ones, so saving a line without changes still
    // gives 1.
    if (n != 1) throw db::DbError(u"line deleted meanwhile"_s);
  }
}

}  // namespace

StructureRefusal checkStructure(const db::Connection& conn, StructureMode mode, StructureHeader& h,
                                const QList<StructureLine>& lines, const StructureSteps& steps) {
  if (mode == StructureMode::Update &&
      !conn.queryOne(u"select 1 from sp_spgzb where gzbh = ?"_s, {h.code}))
    return refuse(u"此商品构造表已经删除了,不能修改!"_s, Box::None);
  // With generated codes `h.code` is neither required nor looked up here; saveStructure draws the
  // code later.
  if (mode == StructureMode::Add && session::sysSettings().structureAutoNumber != 1) {
    h.code = h.code.trimmed();
    if (h.code.isEmpty()) return refuse(u"构造编号不能为空!"_s, Box::Code);
    if (conn.queryOne(u"select 1 from sp_spgzb where gzbh = ?"_s, {h.code}))
      return refuse(u"已经存在这个构造编号,请输入另外一个!"_s, Box::Code);
  }
  // The refusal's bool conversion makes each of these steps return the first one found and
  // otherwise fall through.
  if (auto r = checkParent(conn, h)) return r;
  if (steps.parentKnown) steps.parentKnown(h);
  if (auto r = checkQuantity(h)) return r;
  h.unit = h.unit.trimmed();
  if (h.unit.isEmpty()) return refuse(u"单位不能为空!"_s, Box::Unit);
  if (!conn.queryOne(u"select 1 from sp_dwb where dwmc = ?"_s, {h.unit}))
    return refuse(u"没有这个单位,请从下拉框中选择!"_s, Box::Unit);
  return checkLines(h, lines, steps);
}

// Tests the rounded quantity, so a tiny amount that would be stored as 0 counts as zero.
bool hasZeroQuantityLine(const QList<StructureLine>& lines) {
  for (const StructureLine& line : lines)
    if (document::roundedQuantity(line.quantity) == 0) return true;
  return false;
}

// In "add" any structure of the goods counts and the code is not consulted, since it may still be
// empty. Expects `h.goods` in the spelling checkStructure left there.
bool parentHasOtherStructure(const db::Connection& conn, StructureMode mode, const StructureHeader& h) {
  if (mode == StructureMode::Add) return conn.queryOne(u"select 1 from sp_spgzb where spbh = ?"_s, {h.goods}).has_value();
  return conn.queryOne(u"select 1 from sp_spgzb where spbh = ? and gzbh <> ?"_s, {h.goods, h.code}).has_value();
}

QString saveStructure(const db::Connection& conn, StructureMode mode, const StructureHeader& h,
                      const QList<StructureLine>& lines, const QList<QVariant>& removed) {
  const auto& s = session::sysSettings();
  const auto& user = session::curUser();
  QString code = h.code;
  // Set anew before each step, so that the handler below can say which one failed, down to the
  // goods code of a line being inserted.
  QString failure = u"保存数据时出现错误!"_s;
  try {
    db::Transaction tx(conn);
    if (mode == StructureMode::Update) {
      // The row lock lasts until the transaction ends, so another save or deletion of this
      // structure has to wait. The error thrown here is not a DbError and passes the handler below
      // with its own message.
      if (!conn.queryOne(u"select id from sp_spgzb where gzbh = ? for update"_s, {code}))
        throw StructureSaveError{u"此商品构造表已经删除了,不能修改!"_s};
    } else if (s.structureAutoNumber == 1) {
      // The header is const and keeps its old code; the caller learns the drawn one from the
      // return value.
      code = document::nextCode(conn, u"GZBH"_s, s.structureNumberPrefix, s.structureNumberDigits);
      if (code.isEmpty()) throw StructureSaveError{u"生成编号时出现错误!"_s};
    }
    if (mode == StructureMode::Add) {
      for (const StructureLine& line : lines) {
        failure = u"保存商品编号"_s + line.goods + u"时出现错误!"_s;
        insertLine(conn, code, line);
      }
    } else {
      failure = u"保存明细时出现错误!"_s;
      applyLineChanges(conn, code, lines, removed);
    }
    failure = u"保存数据时出现错误!"_s;
    // One reading of the server's clock serves both stamps, so a new structure has equal creation
    // and modification times.
    const QDateTime now = conn.serverTime();
    // Text that is not a number would be stored as 0 here; checkQuantity has to refuse it
    // beforehand.
    const double quantity = document::roundedQuantity(data::parseNumber(h.quantity).value_or(0));
    if (mode == StructureMode::Add) {
      conn.exec(u"insert into sp_spgzb (gzbh, spbh, spdwmc, sl, bz, cj_rbh, cj_rxm, cj_rq, xg_rbh, xg_rxm, xg_rq) "
                "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {code, h.goods, h.unit, quantity, h.remark, user.czybh, user.czyxm, now, user.czybh, user.czyxm, now});
    } else if (conn.exec(u"update sp_spgzb set spbh = ?, spdwmc = ?, sl = ?, bz = ?, xg_rbh = ?, xg_rxm = ?, xg_rq = ? "
                         "where gzbh = ?"_s,
                         {h.goods, h.unit, quantity, h.remark, user.czybh, user.czyxm, now, code}) != 1) {
      throw db::DbError(u"structure deleted meanwhile"_s);
    }
    tx.commit();
  } catch (const db::DbError& e) {
    // A typed code that another operator saved meanwhile breaks the unique index.
    if (e.sqlState() == u"23505"_s && mode == StructureMode::Add && s.structureAutoNumber != 1)
      throw StructureSaveError{u"已经存在这个构造编号,请输入另外一个!"_s};
    // Other database errors show the text of the step that failed, and the database's own wording
    // is not passed on.
    throw StructureSaveError{failure};
  }
  return code;
}

}  // namespace sd::stock
