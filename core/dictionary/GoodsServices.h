#pragma once

#include <QString>
#include <QWidget>

#include "core/db/Connection.h"

namespace sd::document {
struct PickContext;
}

namespace sd::dictionary {

// What the document and report windows need of the goods area, which lies
// above them:
// the goods information panel and the goods picker. The goods area
// registers them when the program starts (and tests do the same).
struct GoodsServices {
  // A new goods information panel; null when panels are off.
  QWidget* (*createPanel)(QWidget* parent) = nullptr;
  // Shows a goods code in a panel made by createPanel.
  void (*showInPanel)(QWidget* panel, const QString& code) = nullptr;
  // Shows the goods picker for one pick into context.target. With
  // `restrictSql` (a statement of the program's own with the bound values
  // `restrictParams`) the picker lists only those goods. `singlePick` closes
  // it after one line. Answers whether a line was written.
  bool (*pickGoods)(const document::PickContext& context, bool singlePick, const QString& restrictSql,
                    const db::Params& restrictParams) = nullptr;
  // Frees the pickers a form used; the form calls it when it closes.
  void (*releasePickers)() = nullptr;
};

void registerGoodsServices(const GoodsServices& services);
// The registered services; every member null before registration.
const GoodsServices& goodsServices();

}  // namespace sd::dictionary
