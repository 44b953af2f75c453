#pragma once

#include <QString>

#include "core/db/Connection.h"

namespace sd::session {

// The account set's system parameters as this client holds them: defaults,
// then the key rows of sp_szb read at login. The parameter dialogs update the
// record in place after they have saved.
struct SystemSettings {
  QString commonFormat = QStringLiteral("0.######");  // rates, discounts, number columns
  QString qtyFormat = QStringLiteral("0.##");         // optional decimals
  QString priceFormat = QStringLiteral("0.##");
  QString amountFormat = QStringLiteral("0.##");
  QString qtyFormatFixed = QStringLiteral("0.00");    // fixed decimals
  QString priceFormatFixed = QStringLiteral("0.00");
  QString amountFormatFixed = QStringLiteral("0.00");
  int multiCurrencyEnabled = 1;     // bbmc
  int negativeStockReminder = 1;    // spfkcstx
  int salesPerformanceEnabled = 1;  // xsyj
  QString costingMethod = QStringLiteral("商品成本价");  // spcbjsfs
  int personAutoNumber = 1;  // rybh
  QString personNumberPrefix;
  int personNumberDigits = 5;
  int partnerAutoNumber = 1;  // wldwbh
  QString partnerNumberPrefix;
  int partnerNumberDigits = 5;
  int goodsAutoNumber = 1;  // spbh
  QString goodsNumberPrefix;
  int goodsNumberDigits = 5;
  int structureAutoNumber = 1;  // gzbh
  QString structureNumberPrefix;
  int structureNumberDigits = 5;
  int picturesEnabled = 1;    // sptp
  int pictureMode = 0;        // wz: 0 database, 1 web addresses, 2 folder
  QString pictureRootFolder;  // lj, always ending in "/"
  int goodsPanelEnabled = 1;  // spxjl
  QString goodsPanelDefaultPage;  // "spxx", "kcxx", "sptxm", "gqt" or empty
  int goodsPanelShowInfo = 1;
  int goodsPanelShowStock = 1;
  int goodsPanelShowBarcodes = 1;
  int goodsPanelShowPictures = 1;

  friend bool operator==(const SystemSettings&, const SystemSettings&) = default;
};

// Every field at its default; the picture folder is the program's folder.
SystemSettings defaultSystemSettings();

// The process-wide record.
SystemSettings& sysSettings();

// Fills sysSettings() from the defaults and the rows of sp_szb. A database
// error or an unreadable numbering row returns false and leaves the record as
// it was; the caller then shows kSystemSettingsLoadFailed. (This library sits
// below the messages service, so it shows nothing itself.)
bool loadSystemSettings(const db::Connection& conn);

inline const QString kSystemSettingsLoadFailed =
    QStringLiteral("处理公用变量时出现异常,可能是网络连接失败引起的,请重新启动尝试!");

// Display format of a number of decimal places: "0.##" (optional decimals)
// and "0.00" (fixed) for 2; "0" for anything outside 1..9.
QString formatOptionalDecimals(int places);
QString formatFixedDecimals(int places);

// The folder of the program, with a trailing "/".
QString programFolder();

}  // namespace sd::session
