#pragma once

#include "core/data/Paging.h"
#include <QList>
#include <QString>

#include "core/dictionary/FilterDescription.h"
#include "core/grid/GridColumn.h"

namespace sd::goods {

// A quick-search box of a line picker: its caption and a condition of the
// program's own whose every "?" takes the typed text with "%" around it, or
// the column of related rows it looks for the text in.
struct LineSearchBox {
  QString caption;    // 商品名称%
  QString condition;  // hh.spmc like ?
  dictionary::RelatedContains related = {};
};

inline const QString kEmptyPartner = QStringLiteral("往来单位编号不能为空!");

// What a line picker (a picker that turns rows other than the goods list into
// document lines) lists and how. Every name goes into SQL text or window
// identities; all of them are the program's own constants.
//
// The rows come from "select <selectList><user-defined goods columns> from
// <from> where <conditions> order by <orderBy>", the user-defined columns
// being those shown in documents of sp_spb aliased as hh.
struct LinePickerDescriptor {
  QString className;    // Tsp_gys_spglselect_frm: the form variable and the window's identity
  QString caption;      // 供应商--商品关联
  QString filterClass;  // Tsp_gys_spglselectfind_frm
  // The picker options section of "连续选择" (gys_spgl).
  QString optionSection;
  // A single tab page around the list; empty for none.
  QString pageCaption = {};
  // The saved grid layout the picker applies (it has no grid-columns button
  // of its own); empty for none.
  QString layoutKey = {};
  QList<grid::GridColumn> columns;
  QString selectList;
  QString from;
  QString orderBy;
  // A condition every list holds.
  QString condition = {};
  // A condition every list holds, its "?" bound to the caller's partner code
  // (the partner's goods records); the picker then refuses to list without a
  // partner.
  QString partnerCondition = {};
  // What a caller of a trade document says when its partner box is empty,
  // and what a caller of stock lines (a partner stock document, whose box
  // holds any partner) says.
  QString emptyPartnerMessage = {};
  QString stockEmptyPartnerMessage = kEmptyPartner;
  // The partner condition holds only while the caller has a partner: the
  // picker lists without one too, every partner's rows (the opening list its
  // first rows); with one the opening list holds all of the partner's rows.
  bool partnerOptional = false;
  // The filter dialog's box of this key starts with the caller's partner and
  // the filter's lists follow that box in place of the partner condition.
  QString partnerFilterKey = {};
  // Every list but the filter's holds the caller's warehouse, when it names
  // one: this condition with the warehouse name bound. The filter dialog
  // starts with that name in its box `warehouseFilterKey`.
  QString warehouseCondition = {};
  QString warehouseFilterKey = {};
  // The quick-search boxes; `focusBox` takes the focus at every showing.
  QList<LineSearchBox> search = {};
  int focusBox = 1;
  dictionary::FilterDescription filter = {};
  // The line kinds a pick appends (1 priced, 2 stock, 4 stocktake lines);
  // with another kind a pick appends nothing.
  QList<int> lineKinds = {1};
  // The rows carry a partner's trading unit (jydw) and price (spdj), which
  // take the place of the goods' unit and of the price source.
  bool partnerTerms = false;
  // "商品信息&B": the goods picker for browsing and maintenance.
  bool goodsBrowsing = false;
  // "选中全部&C": every row of the list picked in turn.
  bool pickAll = false;
  // Every showing runs the opening list again; otherwise the list stays as
  // the last use left it.
  bool reloadOnShow = false;
  // Rows of the opening list; the other lists have no limit.
  int openingLimit = 100;
  // How a long list reads page by page (by keys of `orderBy`); none: at once.
  data::Paging paging = {};
  int footerRows = 1;
  // A column whose sum the second footer row shows ("合计"), quantity format.
  QString sumColumn = {};
  // The rows are the newest document line per goods: the conditions choose
  // among the lines of `from`, "select max(<latest.key>) as id from <from>
  // where ... group by <latest.groupBy>" keeps the newest of each goods, and
  // the list is "select <selectList> from (that) as h <latest.join> order by
  // <orderBy>". Without a key the rows are those of `from`.
  struct Latest {
    QString key;
    QString groupBy;
    QString join;
  };
  Latest latest = {};
  // A pick takes the unit price, the discount and the unit of these columns
  // of the row (the latest line's terms) in place of the price source, the
  // discount rule and the goods' stock unit: the price stands for that unit.
  // The discount is 1 while its column is hidden (hideDiscounts).
  QString linePrice = {};
  QString lineDiscount = {};
  QString lineUnit = {};
  // A pick takes the line quantity from this column of the row (a shortage)
  // in place of the caller's default quantity.
  QString lineQuantity = {};
};

}  // namespace sd::goods
