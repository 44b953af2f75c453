#pragma once

#include <QList>
#include <QString>

#include "core/data/RecordSet.h"
#include "core/db/Connection.h"
#include "core/document/LinePick.h"

namespace sd::goods {

// The label settings of the account set, rows of sp_kdszb: "txmxx_sl" the
// copies of each new label, "txmxx_dj" the price source of new labels. A
// missing row means 1 copy and the retail price ("6").
inline const QString kLabelCopiesKey = QStringLiteral("txmxx_sl");
inline const QString kLabelPriceKey = QStringLiteral("txmxx_dj");
inline const QString kRetailPrice = QStringLiteral("6");

struct LabelSettings {
  QString defaultQuantity = QStringLiteral("1");
  QString priceSource = kRetailPrice;
  friend bool operator==(const LabelSettings&, const LabelSettings&) = default;
};

// The choices of "单价" in the settings dialog, in the dialog's order, with
// the price source each one stores.
struct LabelPriceChoice {
  QString caption;
  QString priceSource;
};
const QList<LabelPriceChoice>& labelPriceChoices();
// The caption chosen for a stored price source; "0" for one no other
// choice stores.
QString labelPriceCaption(const QString& priceSource);

// Reads the settings rows; an empty value keeps the default. Throws
// db::DbError.
LabelSettings readLabelSettings(const db::Connection& conn);

// The copies typed into "打印数量": empty is 1; otherwise a whole number from
// 1 to 10000, else the message that refuses it.
struct LabelQuantityCheck {
  int quantity = 1;
  QString refusal;  // empty: accepted
  bool accepted() const { return refusal.isEmpty(); }
};
LabelQuantityCheck checkLabelQuantity(const QString& typed);

// Stores the settings in one transaction: 1 copy and the retail price
// delete their rows, other values write them. Returns the settings as
// stored. Throws db::DbError; nothing is then changed.
LabelSettings saveLabelSettings(const db::Connection& conn, int quantity, const QString& priceSource);

// The arguments of a label pick into `labels` under these settings.
document::PickContext labelPickContext(const LabelSettings& settings, data::RecordSet* labels);

}  // namespace sd::goods
