/*
 * Turns the settings rows whose keys start with a form's prefix into one EntrySettings. Each row
 * is matched to an item by its suffix, and the item's kind decides how bt, sz and cs are read.
 * What no row sets keeps its initial value.
 */
#include "core/document/EntrySettings.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

bool proposesValue(SettingKind kind) {
  switch (kind) {
    case SettingKind::Handler:
    case SettingKind::Warehouse:
    case SettingKind::Partner:
    case SettingKind::TreePicked:
    case SettingKind::TaxRate:
    case SettingKind::Settlement:
    case SettingKind::Currency:
    case SettingKind::Listed: return true;
    // A new kind that should propose a value must be listed above, or its sz never becomes a
    // default.
    default: return false;
  }
}

bool mayBeRequired(SettingKind kind) { return proposesValue(kind) || kind == SettingKind::Contact; }

// These kinds are kept by lower-cased suffix, so that several items of one kind can each have
// their own value.
bool byBox(SettingKind kind) { return kind == SettingKind::Warehouse || kind == SettingKind::Listed; }

}  // namespace

QStringList allPriceSources() { return priceSourcesWithoutStockCost() << u"8"_s; }

QStringList priceSourcesWithoutStockCost() { return {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s}; }

EntrySettings readEntrySettings(const db::Connection& conn, const QString& prefix, const QList<SettingItem>& items,
                                const QStringList& priceSources, const QString& defaultPriceSource) {
  EntrySettings s;
  s.priceSource = defaultPriceSource;
  // LIKE takes an underscore in the prefix as any character, so foreign rows may come back; the
  // comparison of the whole key below drops them. The order by id settles which warehouse is
  // first.
  const auto rows = conn.query(u"select gjz, bt, sz, cs from sp_kdszb where gjz like ? || '%' order by id"_s, {prefix});
  for (const db::Row& r : rows) {
    const QString key = r.value(0).toString();
    const QString bt = r.value(1).toString();
    const QString sz = r.value(2).toString();
    const QString cs = r.value(3).toString();
    for (const SettingItem& item : items) {
      if (key.compare(prefix + item.suffix, Qt::CaseInsensitive) != 0) continue;
      // A warehouse row's "Y" is passed over here, so warehouses never enter requiredBoxes.
      if (mayBeRequired(item.kind) && item.kind != SettingKind::Warehouse && bt == u"Y"_s) {
        if (byBox(item.kind)) {
          s.requiredBoxes << item.suffix.toLower();
        } else {
          s.required << item.kind;
        }
      }
      if (proposesValue(item.kind) && !sz.isEmpty()) {
        if (byBox(item.kind)) s.boxDefaults.insert(item.suffix.toLower(), sz);
        // The first warehouse also answers for the kind.
        if (!byBox(item.kind) || (item.kind == SettingKind::Warehouse && !s.defaults.contains(item.kind))) {
          s.defaults.insert(item.kind, sz);
        }
      }
      switch (item.kind) {
        case SettingKind::Quantity: s.defaultQuantity = sz; break;
        // An sz outside the sources the caller allows, an empty one included, falls back to the
        // default.
        case SettingKind::Price: s.priceSource = priceSources.contains(sz) ? sz : defaultPriceSource; break;
        case SettingKind::Discount:
          // "N" overrides whatever sz and cs still hold, setting both source and discount to "1".
          if (bt == u"N"_s) {
            s.discountsShown = false;
            s.discountSource = u"1"_s;
            s.defaultDiscount = u"1"_s;
          } else {
            s.discountSource = sz;
            s.defaultDiscount = cs;
          }
          break;
        case SettingKind::Voucher:
          s.voucherOn = bt != u"N"_s;
          // Unaudited counts only while the voucher is on: bt "N" with sz "2" gives false for
          // both, as in voucherRuleOf.
          s.voucherUnaudited = s.voucherOn && sz == u"2"_s;
          break;
        case SettingKind::Cursor: s.cursorOnBarcode = sz == u"2"_s; break;
        case SettingKind::AfterSave: s.afterSave = sz; break;
        default: break;
      }
    }
  }
  return s;
}

QString settingValue(const db::Connection& conn, const QString& key) {
  return conn.scalar(u"select sz from sp_kdszb where gjz = ?"_s, {key}).toString();
}

}  // namespace sd::document
