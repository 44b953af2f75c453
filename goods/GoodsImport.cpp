/*
 * Turns the rows of a goods workbook into new sp_spb rows. begin() resets the state of a run,
 * prepare() loads what a batch of rows refers to, checkRow() judges one row and builds its column
 * values, and write() inserts the accepted ones. The order matters: checkRow() relies on the
 * lookups and reserved numbers of prepare(), and write() on the sheet rows that checkRow() noted.
 * Whether goods codes are typed or numbered is read once in begin() and kept for these steps.
 */
#include "goods/GoodsImport.h"

#include <cmath>
#include <optional>

#include "core/data/NumberFormat.h"
#include "core/data/NumberInput.h"
#include "core/dictionary/WorkbookImportDialog.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"
#include "core/ui/Messages.h"
#include "goods/GoodsCode.h"

namespace sd::goods {
namespace {

using namespace Qt::StringLiterals;
using dictionary::RowVerdict;

// These names serve twice: as keys of the sheet cells in the descriptor and as column names of the
// values written, so a change must suit both.
const QString kTable = u"sp_spb"_s;
const QString kCode = u"spbh"_s;
const QString kName = u"spmc"_s;
const QString kCategory = u"spflmc"_s;
const QString kUnit = u"spdwmc"_s;
const QString kSupplier = u"mrgysbh"_s;
const QString kDiscount = u"spzk"_s;
const QString kNoDiscount = u"spbdz"_s;
const QString kLowerLimit = u"spkcxx"_s;
const QString kUpperLimit = u"spkcsx"_s;
// Cells that are read but not stored: the codes while goods codes are
// automatic, and the supplier names (the partner's own name is stored).
// Their keys name no column, so their lengths are not checked.
const QString kIgnoredCode = u"spbh_in_file"_s;
const QString kIgnoredSupplierName = u"mrgysmc_in_file"_s;

// The numeric columns in the order they are checked, with their captions.
struct NumberColumn {
  QString key;
  QString caption;
  bool price;  // rounded by the price format, else by the quantity format
};
// The order decides which message a row with several bad cells gets. Both limits must be in this
// list, because checkRow() compares them right after the loop.
const QList<NumberColumn> kPricesAndLimits = {
    {u"spcbj"_s, u"成本价"_s, true},     {u"spjj"_s, u"进价"_s, true},        {u"spbj"_s, u"报价"_s, true},
    {u"spzdbj"_s, u"最低报价"_s, true},  {u"sppfj"_s, u"批发价"_s, true},     {u"spsj"_s, u"零售价"_s, true},
    {kUpperLimit, u"库存上限"_s, false}, {kLowerLimit, u"库存下限"_s, false},
};
// Kept out of the list so that it is checked after the comparison of the limits.
const NumberColumn kReasonableStock{u"sphlkcl"_s, u"合理库存量"_s, false};

// The columns an imported goods item is written with.
const QStringList kColumns = {kCode,       kName,       u"spgg"_s,    u"spflbh"_s, kCategory,    kUnit,
                              u"spcbj"_s,  u"spjj"_s,   u"spbj"_s,    u"spzdbj"_s, u"sppfj"_s,   u"spsj"_s,
                              kLowerLimit, kUpperLimit, u"sphlkcl"_s, kSupplier,   u"mrgysmc"_s, kDiscount,
                              kNoDiscount, u"spty"_s,   u"sptxm"_s,   u"spms"_s,   u"spbz"_s,    u"cj_rbh"_s,
                              u"cj_rxm"_s, u"cj_rq"_s,  u"xg_rbh"_s,  u"xg_rxm"_s, u"xg_rq"_s};

// Only the key of the code column and the first identity key depend on the mode; captions and
// column order are the same in both.
dictionary::WorkbookImportDescriptor makeDescriptor(bool automaticCodes) {
  return {
      .className = u"Tsp_spdr_frm"_s,
      .caption = u"导入商品信息"_s,
      .table = kTable,
      .optionCaption = u"名称重复提示"_s,
      .notice = {u"2.选择名称重复提示,本系统已经存在相同名称时将提"_s, u"示是否导入。"_s,
                 u"3.部分没有导入进来的资料可以用系统的修改功能来修"_s, u"改。"_s},
      .columns = {{u"商品编号"_s, automaticCodes ? kIgnoredCode : kCode},
                  {u"商品名称"_s, kName},
                  {u"商品规格"_s, u"spgg"_s},
                  {u"分类名称"_s, kCategory},
                  {u"库存单位"_s, kUnit},
                  {u"成本价"_s, u"spcbj"_s},
                  {u"进价"_s, u"spjj"_s},
                  {u"报价"_s, u"spbj"_s},
                  {u"最低报价"_s, u"spzdbj"_s},
                  {u"批发价"_s, u"sppfj"_s},
                  {u"零售价"_s, u"spsj"_s},
                  {u"折扣(0到1)"_s, kDiscount},
                  {u"不打折"_s, kNoDiscount},
                  {u"条码"_s, u"sptxm"_s},
                  {u"商品描述"_s, u"spms"_s},
                  {u"备注"_s, u"spbz"_s},
                  {u"库存上限"_s, kUpperLimit},
                  {u"库存下限"_s, kLowerLimit},
                  {u"合理库存量"_s, u"sphlkcl"_s},
                  {u"默认供应商编号"_s, kSupplier},
                  {u"默认供应商名称"_s, kIgnoredSupplierName}},
      .identityKeys = {automaticCodes ? kIgnoredCode : kCode, kName},
      .templateFile = u"商品信息.xlsx"_s,
  };
}

// A cell as a stored text: an empty cell is an empty text, as an empty box
// of the entry form stores it.
QString textIn(const dictionary::ImportRow& row, const QString& key) {
  // Qt treats a null and an empty string as equal in comparisons, so only isNull() can tell them
  // apart here.
  const QString text = row.cell(key);
  return text.isNull() ? u""_s : text;
}

}  // namespace

// Both variants are built on the first call and live until the program ends, so the returned
// reference stays valid. The setting is read at each call and picks between them.
const dictionary::WorkbookImportDescriptor& GoodsImport::descriptor() const {
  static const dictionary::WorkbookImportDescriptor typed = makeDescriptor(false);
  static const dictionary::WorkbookImportDescriptor numbered = makeDescriptor(true);
  return session::sysSettings().goodsAutoNumber == 1 ? numbered : typed;
}

void GoodsImport::begin(const dictionary::ImportContext& context) {
  // One server time for the whole run, so all its rows carry the same creation and modification
  // time.
  stamp_ = context.conn.serverTime();
  automatic_ = session::sysSettings().goodsAutoNumber == 1;
  codes_.clear();
  names_.clear();
  for (dictionary::ImportLookup* lookup : {&categories_, &units_, &suppliers_}) lookup->clear();
  sheetRows_.clear();
}

// Each lookup gets the cells of the whole batch at once instead of one query per row. Codes are
// fetched only when typed and names only when the option is ticked, the same conditions under
// which checkRow() asks for them.
void GoodsImport::prepare(const dictionary::ImportContext& context, const QList<dictionary::ImportRow>& rows) {
  const db::Connection& conn = context.conn;
  using dictionary::importCells;
  if (!automatic_) codes_.fetch(conn, importCells(rows, kCode));
  if (context.optionTicked) names_.fetch(conn, importCells(rows, kName));
  categories_.fetch(conn, importCells(rows, kCategory));
  units_.fetch(conn, importCells(rows, kUnit));
  suppliers_.fetch(conn, importCells(rows, kSupplier));
  if (automatic_) {
    const session::SystemSettings& settings = session::sysSettings();
    // One number per row of the batch is the most that checkRow() can take, as refused and skipped
    // rows need no more than that.
    series_.reserve(conn, settings.goodsNumberPrefix, settings.goodsNumberDigits, int(rows.size()));
  }
  sheetRows_.clear();
}

// The checks run in a fixed order and the first failure ends the row. Code and name are registered
// only at the very end, so a refused row does not block a later one with the same code.
RowVerdict GoodsImport::checkRow(const dictionary::ImportContext& context, const dictionary::ImportRow& row) {
  const session::SystemSettings& settings = session::sysSettings();
  // While codes are automatic, the code from the file serves only the message about a missing
  // name; the generated code replaces it below.
  QString code = row.cell(automatic_ ? kIgnoredCode : kCode);
  const QString name = row.cell(kName);
  const QString named = u"商品名称为:"_s + name;

  if (!automatic_) {
    if (code.isEmpty()) return RowVerdict::refused(named + u"的商品编号不能为空!"_s);
    if (codes_.taken(code)) return RowVerdict::refused(u"系统已经存在一个商品编号为:"_s + code + u"的信息了!"_s);
    if (const QString problem = goodsCodeProblem(code); !problem.isEmpty()) return RowVerdict::refused(problem);
  }
  if (name.isEmpty()) return RowVerdict::refused(u"商品编号为:"_s + code + u"的商品名称不能为空!"_s);
  // The question appears only for a ticked option and a known name. Confirming skips the row;
  // declining imports it under the duplicate name.
  if (context.optionTicked && names_.taken(name) &&
      ui::confirm(u"系统已经存在一个商品名称为:"_s + name + u"的信息了,系统将省略这条商品信息,确定吗?"_s)) {
    return RowVerdict::skipped();
  }
  if (automatic_) {
    // Taken after the name checks, so a row without a name or a skipped one uses no number. A row
    // refused further down has already used one.
    code = series_.take();
    if (code.isEmpty()) return RowVerdict::refused(u"生成编号时出现错误!"_s);
  }

  QVariantMap v{{kCode, code}, {kName, name}};
  for (const QString& key : {u"spgg"_s, u"sptxm"_s, u"spms"_s, u"spbz"_s}) v.insert(key, textIn(row, key));

  const QString category = textIn(row, kCategory);
  v.insert(kCategory, category);
  // Preset so that a row without a category stores an empty code. If several categories share the
  // name, the lookup yields the lowest flbh.
  v.insert(u"spflbh"_s, u""_s);
  if (!category.isEmpty()) {
    const QVariant found = categories_.found(category);
    if (found.isNull()) {
      return RowVerdict::refused(named + u"的分类名称:"_s + category +
                                 u"不存在,请先将此分类名称加到商品分类信息界面中去!"_s);
    }
    v.insert(u"spflbh"_s, found.toString());
  }

  const QString unit = row.cell(kUnit);
  if (unit.isEmpty()) return RowVerdict::refused(named + u"的库存单位不能为空!"_s);
  // This lookup selects a constant, so it only proves that the unit exists; the name itself is
  // what gets stored.
  if (units_.found(unit).isNull()) {
    return RowVerdict::refused(named + u"的库存单位:"_s + unit + u"不存在,请先将此库存单位加到商品单位信息界面中去!"_s);
  }
  v.insert(kUnit, unit);

  // A price, limit or stock quantity: not below 0, empty as 0.
  const auto number = [&](const NumberColumn& c) -> std::optional<QString> {
    const QString text = row.cell(c.key);
    if (text.isEmpty()) {
      v.insert(c.key, 0.0);
      return std::nullopt;
    }
    const std::optional<double> value = data::parseNumber(text);
    // A returned text is the refusal message; an empty optional means that the value is in the
    // map.
    if (!value) return named + u"的"_s + c.caption + u"不是小数类型!"_s;
    if (*value < 0) return named + u"的"_s + c.caption + u"不能小于零!"_s;
    v.insert(c.key, data::roundedTo(*value, c.price ? settings.priceFormat : settings.qtyFormat));
    return std::nullopt;
  };
  for (const NumberColumn& c : kPricesAndLimits) {
    if (const auto refusal = number(c)) return RowVerdict::refused(*refusal);
  }
  // The rounded values are compared. An upper limit of 0, also from an empty cell, means no limit:
  // lower 10 with upper 0 passes, lower 10 with upper 5 is refused, and equal limits pass.
  const double upper = v.value(kUpperLimit).toDouble();
  if (upper > 0 && v.value(kLowerLimit).toDouble() > upper) {
    return RowVerdict::refused(named + u"的库存下限不能大于库存上限!"_s);
  }
  if (const auto refusal = number(kReasonableStock)) return RowVerdict::refused(*refusal);

  const QString supplier = textIn(row, kSupplier);
  v.insert(kSupplier, supplier);
  v.insert(u"mrgysmc"_s, u""_s);
  if (!supplier.isEmpty()) {
    // The query turns a missing partner name into an empty text, so null here means only that no
    // partner has this code.
    const QVariant found = suppliers_.found(supplier);
    if (found.isNull()) {
      return RowVerdict::refused(named + u"的默认供应商编号:"_s + supplier +
                                 u"不存在,请先将此供应商编号加到往来单位信息界面中去!"_s);
    }
    v.insert(u"mrgysmc"_s, found.toString());
  }

  const QString discount = row.cell(kDiscount);
  // An empty discount is stored as a null of type double, unlike an empty price, which becomes 0.
  // Both 0 and 1 are accepted as discounts; 1.2 is refused.
  v.insert(kDiscount, QVariant(QMetaType::fromType<double>()));
  if (!discount.isEmpty()) {
    const std::optional<double> value = data::parseNumber(discount);
    if (!value) return RowVerdict::refused(named + u"的折扣(0到1)不是小数类型!"_s);
    if (*value < 0) return RowVerdict::refused(named + u"的折扣(0到1)不能小于零!"_s);
    if (*value > 1) return RowVerdict::refused(named + u"的折扣(0到1)不能大于1!"_s);
    v.insert(kDiscount, data::roundedTo(*value, settings.commonFormat));
  }

  const QString noDiscount = row.cell(kNoDiscount);
  // The comparison is exact, so a lower-case "y" is refused. An empty cell counts as N.
  if (!noDiscount.isEmpty() && noDiscount != u"Y"_s && noDiscount != u"N"_s) {
    return RowVerdict::refused(named + u"的不打折不正确,只能填写Y或N!"_s);
  }
  v.insert(kNoDiscount, noDiscount.isEmpty() ? u"N"_s : noDiscount);

  const session::User& user = session::curUser();
  v.insert(u"spty"_s, u"N"_s);
  // Fills creator and modifier alike, for example cj_rbh and xg_rbh, since a new row has not been
  // changed yet.
  for (const QString& prefix : {u"cj_"_s, u"xg_"_s}) {
    v.insert(prefix + u"rbh"_s, user.czybh);
    v.insert(prefix + u"rxm"_s, user.czyxm);
    v.insert(prefix + u"rq"_s, stamp_);
  }
  if (!automatic_) codes_.accept(code);
  if (context.optionTicked) names_.accept(name);
  // Lets write() name the sheet row when an insert fails on this code.
  sheetRows_.insert(code, row.sheetRow);
  return RowVerdict::appended(v);
}

void GoodsImport::write(const dictionary::ImportContext& context, QList<QVariantMap>& rows) {
  const db::Connection& conn = context.conn;
  // Stands before the early return, so it also runs for a batch without accepted rows, whose
  // refused rows may have taken numbers.
  series_.commit(conn);
  if (rows.isEmpty()) return;
  // A code may have been stored by another client since the batch was
  // checked: the unique index refuses the insert, and the first row of the
  // batch whose code is stored now is refused as a stored code is.
  conn.exec(u"savepoint goods_import_batch"_s);
  QHash<QString, QVariant> ids;
  try {
    ids = dictionary::insertImportRows(conn, kTable, kColumns, rows, kCode);
  } catch (const db::DbError& error) {
    // 23505 is the SQLSTATE of a unique violation; other database errors go on to the caller
    // unchanged.
    if (error.sqlState() != u"23505"_s) throw;
    // PostgreSQL refuses further statements in a transaction after an error, so the lookup below
    // needs this rollback first.
    conn.exec(u"rollback to savepoint goods_import_batch"_s);
    QStringList codes;
    for (const QVariantMap& row : rows) codes << row.value(kCode).toString();
    // A fresh lookup is needed because codes_ also counts the codes accepted from this file and
    // would report them as taken.
    dictionary::ImportLookup stored(u"select 1 from sp_spb where spbh = t.v limit 1"_s);
    stored.fetch(conn, codes);
    for (const QString& code : codes) {
      if (!stored.found(code).isNull()) {
        throw dictionary::ImportRowRefused(sheetRows_.value(code),
                                           u"系统已经存在一个商品编号为:"_s + code + u"的信息了!"_s);
      }
    }
    // Reached when none of the codes is stored, so the violation has another cause and the
    // original error is passed on.
    throw;
  }
  conn.exec(u"release savepoint goods_import_batch"_s);
  // The ids are matched by code, not by position, and added to the caller's rows.
  for (QVariantMap& row : rows) row.insert(u"id"_s, ids.value(row.value(kCode).toString()));
}

void runGoodsImport(data::RecordSet& target, QWidget* parent) {
  // Declared before the dialog that uses it, so it is destroyed after it.
  GoodsImport member;
  dictionary::WorkbookImportDialog dialog(member, parent);
  dialog.targetQuery = &target;
  dialog.exec();
}

}  // namespace sd::goods
