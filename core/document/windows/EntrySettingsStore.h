#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/db/Connection.h"
#include "core/document/EntrySettings.h"

namespace sd::document {

// What one settings row holds; its key and caption come from the item.
struct SettingRow {
  QString bt;
  QString sz;
  QString cs;
};

// The row an item keeps for the settings, or nothing when the item is at
// its default (its row is then deleted): a required tick or a proposed
// value, a quantity other than "0", a price source other than the kind's
// default, hidden
// discounts or a rule other than "1" (rule "2" with its uniform discount in
// cs), no voucher or an unaudited one, the cursor in the barcode box, a
// new document or a print after a save.
// Warehouse and listed items are read by their suffix.
std::optional<SettingRow> settingRow(const SettingItem& item, const EntrySettings& settings,
                                     const QString& defaultPriceSource);

// Writes the row of every item (`prefix` + suffix, caption into mc), or
// deletes it when the item is at its default. Runs in the caller's
// transaction. Throws db::DbError.
void writeEntrySettings(const db::Connection& conn, const QString& prefix, const QList<SettingItem>& items,
                        const EntrySettings& settings, const QString& defaultPriceSource);

}  // namespace sd::document
