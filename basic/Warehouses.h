#pragma once

#include <QString>

#include "core/dictionary/DictionaryMember.h"

class QComboBox;

namespace sd::basic {

// The result record shared by the pickers that choose a warehouse or a
// warehouse filter (Tsp_ck): the single-choice picker writes code and name,
// the multi-select warehouse filter its value into ckmc, the stocktake scope
// picker code, name and category, the document-type and operation filter
// pickers their values.
struct WarehousePick {
  QString ckbh;
  QString ckmc;
  QString categoryCode;
  QString categoryName;
  QString docTypeFilter;
  QString operationFilter;
  int pickerStatus = 0;
};

WarehousePick& warehousePick();

// Warehouses (sp_ckb): a name dictionary whose rows also carry a code
// "CK0001" drawn from a counter that never goes back, so a deleted
// warehouse's code is never given to another one.
const dictionary::DictionaryMember& warehouseMember();

// Refusals of the warehouse windows.
inline const QString kWarehouseNameSeparators = QStringLiteral("仓库名称中不能存在特殊符号/与\\!");
inline const QString kWarehouseCodeFailed = QStringLiteral("自动生成仓库编号时出现错误!");
inline const QString kWarehouseHasStock = QStringLiteral("这个仓库已经有商品库存信息了,不能删除!");
inline const QString kWarehouseInDocuments = QStringLiteral("这个仓库已经被单据使用了,不能删除!");

// Draws the next warehouse code inside the caller's transaction; empty when
// the counter fails.
QString nextWarehouseCode(const db::Connection& conn);

// Why the warehouse `ckbh` may not be deleted, or empty: stock rows first,
// then any document, stock history or other table naming it.
QString warehouseDeleteRefusal(const db::Connection& conn, const QString& ckbh);

// "▼" beside a warehouse combo box: the picker, then the combo shows the
// picked name and its items are reloaded. Answers whether one was picked.
bool pickWarehouseIntoCombo(QComboBox& combo);

}  // namespace sd::basic
