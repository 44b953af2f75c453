#pragma once

#include <QString>

#include "core/db/Connection.h"
#include "core/session/SystemSettings.h"

namespace sd::admin {

// The goods panel's pages in the order of the default-page list.
enum class PanelPage { Info, Stock, Barcodes, Pictures };

// What the system-parameter dialog shows and saves, as plain values.
struct ParameterValues {
  QString qtyDecimals = QStringLiteral("2");
  QString priceDecimals = QStringLiteral("2");
  QString amountDecimals = QStringLiteral("2");
  bool panelHidden = false;                       // 不显示商品小精灵
  QString defaultPage = QStringLiteral("商品信息");  // a page name, or typed text
  bool hidePage[4] = {false, false, false, false};  // 不显示商品信息 … 不显示高清图
  bool noPictures = false;                        // 商品无图片
  int pictureMode = 0;                            // 0 database, 1 addresses, 2 folder, -1 none chosen
  QString pictureFolder;
  bool multiCurrency = true;         // 多种交易币别
  bool negativeStockReminder = true;  // 商品负库存时提醒
  bool salesPerformance = true;      // 统计销售业绩
};

// The page names of the default-page list.
const QStringList& panelPageNames();

// Reads the values from sp_szb (a missing row gives its default).
ParameterValues readParameters(const db::Connection& conn);

// Which box a refusal points at.
enum class ParameterBox { None, Qty, Price, Amount, Page, PictureMode, Folder };

struct ParameterRefusal {
  QString message;
  ParameterBox box = ParameterBox::None;
  bool refused() const { return !message.isEmpty(); }
};

// Checks the values before a save. Cleans the folder (trailing "\" and "/"
// removed) in place.
ParameterRefusal checkParameters(ParameterValues& values);

// Writes the values into sp_szb in one transaction (a key at its default has
// no row). Throws db::DbError; nothing is written then: a session that keeps
// the settings from being written past a short wait is named in its text.
// A change of the amount decimals commits at once and then judges the
// settled flags it turns, in short batches (see sp_settled_flags_catch_up).
void saveParameters(const db::Connection& conn, const ParameterValues& values);

// What the client's own record takes at once after a save (multiple
// currencies and sales performance wait for the restart).
void applyParameters(const ParameterValues& values, session::SystemSettings& settings);

// Whether the save changes a switch that only a restart brings into effect.
bool restartNeeded(const ParameterValues& values, const session::SystemSettings& settings);

}  // namespace sd::admin
