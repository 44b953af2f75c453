#pragma once

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/db/Connection.h"

namespace sd::document {

// The items of a document kind's entry settings (rows of sp_kdszb keyed
// "<family>gl_<suffix>", e.g. cgjhgl_jbr).
enum class SettingKind {
  Handler,     // bt "Y": required; sz: the person code proposed
  Warehouse,   // sz: the warehouse name proposed (always required); the
               // suffix is the column of its box (ckmc, rkckmc)
  Listed,      // bt "Y": required; sz: the name proposed; the suffix is the
               // column of its box (rklb, kctzyy)
  Partner,     // bt "Y": required; sz: the partner code proposed
  TreePicked,  // the kind's tree-picked box (a department): bt "Y": required;
               // sz: the code of the entry proposed
  Contact,     // bt "Y": required
  TaxRate,     // bt "Y": required; sz: the rate proposed
  Settlement,  // bt "Y": required; sz: the settlement method proposed
  Currency,    // bt "Y": required; sz: the currency proposed
  Quantity,    // sz: the quantity of a new line ("0")
  Price,       // sz: the price source "1".."8" of new lines ("2")
  Discount,    // bt "N": discounts hidden; sz: the discount rule "1".."4"; cs: the uniform discount
  Voucher,     // bt "N": no voucher at audit; sz "2": the voucher is written unaudited
  Cursor,      // sz "2": the cursor waits in the barcode box
  AfterSave,   // sz "1" new document, "2" print, "3" nothing
};

// One item: its kind, the key's suffix and the caption written into mc.
// The items are written in the order of the list; the dialog's "默认项"
// show them in that order too, except an item whose box stands right after
// that of the item with the suffix `shownAfter` (the quantity beside the
// partner, though written after the currency).
struct SettingItem {
  SettingKind kind;
  QString suffix;   // jbr
  QString caption;  // 经办人
  QString shownAfter = {};
};

// What the settings rows of one kind say, with the defaults of a missing row.
struct EntrySettings {
  QSet<SettingKind> required;
  QMap<SettingKind, QString> defaults;  // a non-empty sz of an item that proposes a value
  // The warehouse and listed items by their suffix (several of a kind).
  QSet<QString> requiredBoxes;
  QMap<QString, QString> boxDefaults;
  QString priceSource = QStringLiteral("2");
  QString defaultQuantity = QStringLiteral("0");
  QString discountSource = QStringLiteral("1");
  QString defaultDiscount = QStringLiteral("1");
  bool discountsShown = true;
  bool voucherOn = true;
  bool voucherUnaudited = false;
  bool cursorOnBarcode = false;
  QString afterSave = QStringLiteral("3");
  bool isRequired(SettingKind kind) const { return required.contains(kind); }
  QString defaultOf(SettingKind kind) const { return defaults.value(kind); }
  bool isRequired(const QString& suffix) const { return requiredBoxes.contains(suffix.toLower()); }
  QString defaultOf(const QString& suffix) const { return boxDefaults.value(suffix.toLower()); }
};

// Reads the rows of `prefix` ("cgjhgl_") for the given items. A stored price
// source the kind does not offer (not in `priceSources`), and a missing one,
// is `defaultPriceSource`. Throws db::DbError.
EntrySettings readEntrySettings(const db::Connection& conn, const QString& prefix, const QList<SettingItem>& items,
                                const QStringList& priceSources,
                                const QString& defaultPriceSource = QStringLiteral("2"));

// The sz of one settings row ("cgjhgl_hsl"), empty without a row. Throws
// db::DbError.
QString settingValue(const db::Connection& conn, const QString& key);

// The price sources every line picker knows, "1" to "8".
QStringList allPriceSources();
// Those of a kind without a warehouse: no stock cost price ("8").
QStringList priceSourcesWithoutStockCost();

}  // namespace sd::document
