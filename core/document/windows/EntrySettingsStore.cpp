/*
 * Turns the settings of a document kind into rows of sp_kdszb, keyed by prefix plus suffix.
 * writeEntrySettings asks settingRow about one item after another: a returned row is inserted or
 * overwritten, and no row deletes the stored one, so absence stands for the default. No
 * transaction is begun or committed here, so a throw midway leaves undoing the earlier items to
 * the caller.
 */
#include "core/document/windows/EntrySettingsStore.h"

#include "core/data/NumberInput.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

const QString kYes = u"Y"_s;
const QString kNo = u"N"_s;

// A box that may be required and proposes a value.
std::optional<SettingRow> requiredOrProposed(SettingKind kind, const EntrySettings& s) {
  const bool required = s.isRequired(kind);
  const QString value = s.defaultOf(kind);
  // A tick without a value still needs a row: bt is then Y and the empty sz is written as NULL.
  if (!required && value.isEmpty()) return std::nullopt;
  return SettingRow{required ? kYes : kNo, value, {}};
}

}  // namespace

std::optional<SettingRow> settingRow(const SettingItem& item, const EntrySettings& s,
                                     const QString& defaultPriceSource) {
  const SettingKind kind = item.kind;
  switch (kind) {
    case SettingKind::Handler:
    case SettingKind::Partner:
    case SettingKind::TreePicked:
    case SettingKind::TaxRate:
    case SettingKind::Settlement:
    case SettingKind::Currency: return requiredOrProposed(kind, s);
    case SettingKind::Warehouse:
      if (s.defaultOf(item.suffix).isEmpty()) return std::nullopt;
      return SettingRow{kNo, s.defaultOf(item.suffix), {}};
    case SettingKind::Listed: {
      const bool required = s.isRequired(item.suffix);
      const QString value = s.defaultOf(item.suffix);
      if (!required && value.isEmpty()) return std::nullopt;
      return SettingRow{required ? kYes : kNo, value, {}};
    }
    case SettingKind::Contact:
      if (!s.isRequired(kind)) return std::nullopt;
      return SettingRow{kYes, {}, {}};
    case SettingKind::Quantity:
      // Text that does not parse counts as 0 and keeps no row; other text is stored as entered,
      // not reformatted.
      if (data::parseNumber(s.defaultQuantity).value_or(0) == 0) return std::nullopt;
      return SettingRow{kNo, s.defaultQuantity, {}};
    case SettingKind::Price:
      if (s.priceSource == defaultPriceSource) return std::nullopt;
      return SettingRow{kNo, s.priceSource, {}};
    case SettingKind::Discount:
      // Hiding wins over the chosen rule: the source and uniform discount are not kept, and bt N
      // marks the row as hidden.
      if (!s.discountsShown) return SettingRow{kNo, u"1"_s, u"1"_s};
      if (s.discountSource == u"1"_s) return std::nullopt;
      // Source "2" with a discount of "0.9" gives Y, "2", "0.9"; source "3" gives Y, "3", "1",
      // whatever defaultDiscount holds.
      return SettingRow{kYes, s.discountSource, s.discountSource == u"2"_s ? s.defaultDiscount : u"1"_s};
    case SettingKind::Voucher:
      // Tested first, so with the voucher off a choice of unaudited is not stored.
      if (!s.voucherOn) return SettingRow{kNo, u"1"_s, {}};
      if (!s.voucherUnaudited) return std::nullopt;
      return SettingRow{kYes, u"2"_s, {}};
    case SettingKind::Cursor:
      if (!s.cursorOnBarcode) return std::nullopt;
      return SettingRow{kNo, u"2"_s, {}};
    case SettingKind::AfterSave:
      if (s.afterSave != u"1"_s && s.afterSave != u"2"_s) return std::nullopt;
      return SettingRow{kNo, s.afterSave, {}};
  }
  return std::nullopt;
}

void writeEntrySettings(const db::Connection& conn, const QString& prefix, const QList<SettingItem>& items,
                        const EntrySettings& settings, const QString& defaultPriceSource) {
  for (const SettingItem& item : items) {
    const QString key = prefix + item.suffix;
    const std::optional<SettingRow> row = settingRow(item, settings, defaultPriceSource);
    if (!row) {
      // An item at its default has no row; there may be none to delete.
      conn.exec(u"delete from sp_kdszb where gjz = ?"_s, {key});
      continue;
    }
    // The upsert relies on gjz being unique, and a repeated save also refreshes the caption in mc.
    const int written = conn.exec(
        u"insert into sp_kdszb (gjz, mc, bt, sz, cs) values (?, ?, ?, ?, ?) "
        "on conflict (gjz) do update set mc = excluded.mc, bt = excluded.bt, sz = excluded.sz, cs = excluded.cs"_s,
        {key, item.caption, row->bt, row->sz.isEmpty() ? QVariant() : QVariant(row->sz),
         row->cs.isEmpty() ? QVariant() : QVariant(row->cs)});
    if (written != 1) throw db::DbError(u"写入设置"_s + key + u"时没有写入一行"_s);
  }
}

}  // namespace sd::document
