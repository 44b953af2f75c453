/*
 * Builds the client's parameter record from the defaults overlaid with the key rows of sp_szb.
 * loadSystemSettings() runs readSettings(), which gathers the rows by key, starts from
 * defaultSystemSettings() and changes just the fields whose key is present, so a missing row means
 * the default. All of this happens on a separate copy that replaces the shared record in one
 * assignment at the end.
 */
#include "core/session/SystemSettings.h"

#include <QCoreApplication>
#include <QHash>
#include <stdexcept>


namespace sd::session {
namespace {

struct KeyRow {
  QString mc;
  int sz = 0;
};

// A numbering row: mc is the prefix, a comma and one digit; sz 1 for automatic
// codes. Without a comma the prefix is empty and the width 5; a comma not
// followed by a digit makes the row unreadable.
void applyNumbering(const KeyRow& row, int& autoNumber, QString& prefix, int& digits) {
  // Set before the digit is checked; a throw below discards it along with the half-filled copy.
  autoNumber = row.sz;
  const qsizetype comma = row.mc.indexOf(QLatin1Char(','));
  if (comma < 0) {
    prefix.clear();
    digits = 5;
    return;
  }
  // The size is tested first because the comma may be the last character; the null QChar then
  // fails the range test below.
  const QChar digit = comma + 1 < row.mc.size() ? row.mc.at(comma + 1) : QChar();
  if (digit < QLatin1Char('0') || digit > QLatin1Char('9')) {
    throw std::runtime_error("unreadable numbering row");
  }
  // For "SP,4" the comma is at 2, so the prefix is "SP" and the width 4.
  prefix = row.mc.left(comma);
  digits = digit.unicode() - '0';
}

// Searches the text for tokens, in whatever order they stand. If several default-page tokens
// occur, the one latest in the table below wins; with none, the page stays as it was.
void applyGoodsPanel(const KeyRow& row, SystemSettings& s) {
  s.goodsPanelEnabled = row.sz;
  const struct {
    const char* token;
    const char* page;
  } pages[] = {{"spxjl_mrxsy:spxx;", "spxx"},
               {"spxjl_mrxsy:kcxx;", "kcxx"},
               {"spxjl_mrxsy:sptxm;", "sptxm"},
               {"spxjl_mrxsy:gqt;", "gqt"}};
  for (const auto& p : pages) {
    if (row.mc.contains(QLatin1String(p.token))) s.goodsPanelDefaultPage = QLatin1String(p.page);
  }
  // The show fields come in as 1, so a token switches its page off. "spxjl_mrxsy:spxx;" does not
  // match here, as it lacks the run "spxjl_spxx;".
  if (row.mc.contains(QLatin1String("spxjl_spxx;"))) s.goodsPanelShowInfo = 0;
  if (row.mc.contains(QLatin1String("spxjl_kcxx;"))) s.goodsPanelShowStock = 0;
  if (row.mc.contains(QLatin1String("spxjl_sptxm;"))) s.goodsPanelShowBarcodes = 0;
  if (row.mc.contains(QLatin1String("spxjl_gqt;"))) s.goodsPanelShowPictures = 0;
}

SystemSettings readSettings(const db::Connection& conn) {
  // The last row of a key wins.
  QHash<QString, KeyRow> rows;
  // The order by id makes the highest id the last, since insert() replaces an earlier value of the
  // same key.
  for (const db::Row& r : conn.query(QStringLiteral("select gjz, mc, sz from sp_szb order by id"))) {
    rows.insert(r.value(0).toString(), KeyRow{r.value(1).toString(), r.value(2).toInt()});
  }

  SystemSettings s = defaultSystemSettings();
  // The returned pointers point into rows, which must not change while they are in use.
  auto row = [&rows](const char* key) -> const KeyRow* {
    const auto it = rows.constFind(QLatin1String(key));
    return it == rows.constEnd() ? nullptr : &it.value();
  };
  // A sz of 3 gives "0.###" and "0.000".
  if (const KeyRow* r = row("sn")) {
    s.qtyFormat = formatOptionalDecimals(r->sz);
    s.qtyFormatFixed = formatFixedDecimals(r->sz);
  }
  if (const KeyRow* r = row("dj")) {
    s.priceFormat = formatOptionalDecimals(r->sz);
    s.priceFormatFixed = formatFixedDecimals(r->sz);
  }
  if (const KeyRow* r = row("ze")) {
    s.amountFormat = formatOptionalDecimals(r->sz);
    s.amountFormatFixed = formatFixedDecimals(r->sz);
  }
  if (const KeyRow* r = row("bbmc")) s.multiCurrencyEnabled = r->sz;
  if (const KeyRow* r = row("spfkcstx")) s.negativeStockReminder = r->sz;
  if (const KeyRow* r = row("xsyj")) s.salesPerformanceEnabled = r->sz;
  if (const KeyRow* r = row("spcbjsfs")) s.costingMethod = r->mc;
  if (const KeyRow* r = row("sptp")) s.picturesEnabled = r->sz;
  if (const KeyRow* r = row("wz")) s.pictureMode = r->sz;
  if (const KeyRow* r = row("lj")) {
    // The program folder already ends in "/"; a stored folder gets its slash here, so "D:/pic"
    // becomes "D:/pic/".
    s.pictureRootFolder = r->mc.isEmpty() ? programFolder() : r->mc + QLatin1Char('/');
  }
  if (const KeyRow* r = row("rybh")) {
    applyNumbering(*r, s.personAutoNumber, s.personNumberPrefix, s.personNumberDigits);
  }
  if (const KeyRow* r = row("wldwbh")) {
    applyNumbering(*r, s.partnerAutoNumber, s.partnerNumberPrefix, s.partnerNumberDigits);
  }
  if (const KeyRow* r = row("spbh")) {
    applyNumbering(*r, s.goodsAutoNumber, s.goodsNumberPrefix, s.goodsNumberDigits);
  }
  if (const KeyRow* r = row("gzbh")) {
    applyNumbering(*r, s.structureAutoNumber, s.structureNumberPrefix, s.structureNumberDigits);
  }
  if (const KeyRow* r = row("spxjl")) applyGoodsPanel(*r, s);
  return s;
}

}  // namespace

SystemSettings defaultSystemSettings() {
  SystemSettings s;
  s.pictureRootFolder = programFolder();
  return s;
}

// The first call must come after the QCoreApplication exists, because the default picture folder
// is taken from its path.
SystemSettings& sysSettings() {
  static SystemSettings settings = defaultSystemSettings();
  return settings;
}

bool loadSystemSettings(const db::Connection& conn) {
  try {
    sysSettings() = readSettings(conn);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

QString formatOptionalDecimals(int places) {
  // Zero places would otherwise give "0." with a bare point.
  if (places < 1 || places > 9) return QStringLiteral("0");
  return QStringLiteral("0.") + QString(places, QLatin1Char('#'));
}

QString formatFixedDecimals(int places) {
  if (places < 1 || places > 9) return QStringLiteral("0");
  return QStringLiteral("0.") + QString(places, QLatin1Char('0'));
}

QString programFolder() {
  QString folder = QCoreApplication::applicationDirPath();
  // A program in a root folder such as "C:/" already has the slash, so it is added only where
  // missing.
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

}  // namespace sd::session
