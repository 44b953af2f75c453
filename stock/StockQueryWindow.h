#pragma once

#include "core/data/RecordSet.h"
#include "core/reportwindow/ReportDescriptor.h"

class QWidget;

namespace sd::stock {

// The stock query Tsp_spkc_frm "商品库存信息" (action kcgl_spkc): the tab
// "商品库存信息(全部仓库)", one row per goods item with its stock summed over
// the warehouses (green below its lower limit, blue above an upper limit
// above 0, red when disabled), and the tab "商品库存信息(区分仓库)", one row
// per warehouse and goods item (red when disabled); rights 06c2f1z to
// 06c2f6z.
const document::ReportWindowDescriptor& stockQueryWindow();

// The window with, on each tab, the box "库存数量" (ComboBox1, ComboBox2): a
// comparison of sumkcsl with 0 that filters the rows already read, never the
// server; its blank entry shows them all. Every statement the tab lists
// drops the filter and sets the box back to its blank entry.
QWidget* createStockQueryWindow();

// The entries of the box, the blank one first.
QStringList quantityFilterEntries();
// The test of an entry (">0", ">=0", "=0", "<=0", "<0"); null for any other.
data::RecordSet::RowTest quantityTest(const QString& entry);

}  // namespace sd::stock
