/*
 * Settles what a stocktake covers and writes the query that loads its lines. chooseScope() turns
 * the picker's input into a scope or a refusal, and stocktakeLoad() turns a scope into SQL with
 * its parameters, without running it. openingRefusal() and setOpenForStocktake() look after the
 * flag sfpd that chooseScope() demands. Nothing is kept between calls.
 */
#include "stock/StocktakeScope.h"

#include <stdexcept>

#include "core/document/LinePick.h"
#include "core/session/Session.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {

std::variant<StocktakeScope, ScopeRefusal> chooseScope(const db::Connection& conn, const QString& warehouseName,
                                                       bool byCategory, const QString& categoryCode,
                                                       const QString& categoryName) {
  if (warehouseName.isEmpty()) return ScopeRefusal{u"盘点仓库不能为空!"_s};
  const auto row = conn.queryOne(u"select ckbh, sfpd from sp_ckb where ckmc = ? limit 1"_s, {warehouseName});
  if (!row) return ScopeRefusal{u"盘点仓库不存在!"_s};
  // A null flag reads as an empty text and so counts as closed.
  if (row->value(1).toString().toUpper() != u"Y"_s) {
    return ScopeRefusal{u"此仓库必须处于盘点开启中,可以到商品盘点的盘点开启与关闭界面设置成开启状态!"_s};
  }
  if (byCategory && categoryName.isEmpty()) {
    // The true marks the category box as the one to correct; the other refusals leave it false,
    // which means the warehouse box.
    return ScopeRefusal{u"商品分类名称不能为空,如果想盘点整个仓库的商品,请选择按整个仓库进行盘点操作!"_s, true};
  }
  StocktakeScope scope{row->value(0).toString(), warehouseName, {}, {}};
  if (byCategory) {
    // Copied only when counting by category, so a category left over in the dialog does not narrow
    // a whole-warehouse count.
    scope.categoryCode = categoryCode;
    scope.categoryName = categoryName;
  }
  return scope;
}

std::optional<StocktakeLoad> stocktakeLoad(const StocktakeScope& scope, const QString& priceSource,
                                           const QString& costingMethod) {
  QString price;
  const int source = priceSource.toInt();
  // The length test turns away texts such as "03" that toInt() would read as 3. Source "3" takes
  // the element at index 2.
  if (priceSource.size() == 1 && source >= 1 && source <= 6) {
    price = u"hh."_s + document::goodsPriceColumns().at(source - 1);
  } else if (priceSource == u"7"_s) {
    price = u"cast(0 as float)"_s;
  } else if (priceSource == u"8"_s) {
    price = costingMethod == u"商品成本价"_s ? u"hh.spcbj"_s
            : costingMethod == u"商品进价"_s ? u"hh.spjj"_s
                                             : u"a.kcdj"_s;
  } else {
    return std::nullopt;
  }
  // Goods gone from the catalogue count at 0 and show empty names.
  const QString p = u"coalesce("_s + price + u", 0)"_s;
  // Counted starts equal to book, so both differences start at 0: with kcsl 12 and a price of 2.5,
  // kcje and pdje are both 30. The opening value alone uses its own price, qcdj.
  StocktakeLoad load;
  load.sql =
      u"select cast(null as bigint) as id, cast('' as citext) as djbh, a.spbh, hh.spmc, hh.sptxm, "
      u"hh.spdwmc, hh.spflbh, hh.spflmc, hh.spgg, "_s +
      p + u" as dj, cast('' as citext) as bz, a.kcsl, a.kcsl as pdsl, cast(0 as float) as sysl, a.kcsl * "_s + p +
      u" as kcje, a.kcsl * "_s + p +
      u" as pdje, cast(0 as float) as syje, a.qcsl, a.rksl, a.cksl, "
      u"a.qcsl * a.qcdj as qcje, a.rksl * "_s +
      p + u" as rkje, a.cksl * "_s + p + u" as ckje, a.qcdj, a.kcdj "_s + session::customColumnSelectList() +
      u" from sp_spkcb as a left join sp_spb as hh on hh.spbh = a.spbh where a.ckbh = ?"_s;
  load.params << scope.ckbh;
  // The code matches as a prefix: "01" takes "01" and "0102". Its parameter must follow the
  // warehouse's, as the placeholders do.
  if (!scope.categoryCode.isEmpty()) {
    load.sql += u" and hh.spflbh like ? || '%'"_s;
    load.params << scope.categoryCode;
  }
  load.sql += u" order by a.spbh"_s;
  return load;
}

QString openingRefusal(const QString& ckmc, const QVariant& sfpd, bool open) {
  const bool isOpen = sfpd.toString() == u"Y"_s;
  if (open && isOpen) return ckmc + u"已经开启了盘点状态!"_s;
  if (!open && !isOpen) return ckmc + u"已经是关闭盘点的状态了!"_s;
  return {};
}

void setOpenForStocktake(const db::Connection& conn, const QString& ckbh, bool open) {
  const int written = conn.exec(u"update sp_ckb set sfpd = ? where ckbh = ?"_s, {open ? u"Y"_s : u"N"_s, ckbh});
  // An update that matches no row raises no database error, so the count is what reveals a missing
  // warehouse.
  if (written != 1) throw std::runtime_error("the warehouse is gone");
}

}  // namespace sd::stock
