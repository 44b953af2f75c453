#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "core/dictionary/FilterDescription.h"
#include "core/kinds/MoneySides.h"

namespace sd::document {

// A filter box choosing among document kinds kept in one pair of tables
// ("销售单据"): one kind by its caption in the catalogue, typed or chosen
// from the box's list, or several from the picker behind "多单据"
// (`pickerClass`, captioned "选择" and the label), which lists the kinds'
// captions to tick and include or exclude. The chosen kinds' number
// prefixes are bound values; a list that does not begin and end with its
// delimiter is refused ("<label>不规范!"), a name that is no kind's asks
// nothing.
struct KindFilterBox {
  QString label;        // 销售单据
  QString pickerClass;  // Tsp_find_xsdj_select_frm
};

// The box over the documents a side's vouchers settle ("销售单据").
KindFilterBox kindFilterBoxOf(const MoneySide& side);

// The box over these kinds (by code, "xsch"), in their order, matching the
// number of the header aliased a. Kinds of one box share a prefix length.
dictionary::FilterItem kindFilterItem(const QList<QStringView>& kinds, const KindFilterBox& box);

// The filter with the box placed after its warehouse box (else last).
void addKindFilterBox(dictionary::FilterDescription& filter, const QList<QStringView>& kinds,
                      const KindFilterBox& box);

}  // namespace sd::document
