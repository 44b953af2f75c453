#pragma once

#include "core/dictionary/FilterDescription.h"

namespace sd::goods {

// The goods filter Tsp_spfind_frm "查询商品信息" of the goods list and the
// goods pickers: code, name, category subtree, stock unit, every barcode,
// model (spgg), customer and supplier goods records (all filled boxes of a
// side hold for one record), discount range, flags, description, remark,
// creator and modifier with their dates, and the frame of user-defined
// columns (every column; only those shown in documents when a picker first
// shows it).
dictionary::FilterDescription goodsFilter();

// The frame of user-defined goods columns for a filter dialog: its rows
// match `alias` + "." + column ("hh" where a statement aliases sp_spb as
// hh; empty for sp_spb itself), only the columns shown in documents when
// `documentsOnly`; column codes are checked with isCustomColumnCode.
dictionary::FilterCustomColumns customColumnsFilter(const QString& alias, bool documentsOnly, int valueWidth = 300);

}  // namespace sd::goods
