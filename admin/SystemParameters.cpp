/*
 * Carries the program-wide parameters between the key rows of sp_szb, the plain ParameterValues of
 * the dialog and the running session's SystemSettings. The expected order is readParameters, then
 * checkParameters, which also cleans the folder in place, then saveParameters and applyParameters;
 * the last two convert the decimals without checking them again. Reading and writing mirror each
 * other around one rule, that a value at its default has no row, so a changed default has to reach
 * the readers as well as the conditions under which the writer deletes a row. The page table links
 * a page's index in hidePage, its name in the dialog and its stored token.
 */
#include "admin/SystemParameters.h"

#include <QDir>
#include <QHash>

#include "core/db/DbError.h"
#include "core/db/LockHolders.h"
#include "core/db/Log.h"
#include "core/db/Transaction.h"

namespace sd::admin {
namespace {

using namespace Qt::StringLiterals;

// ParameterValues::defaultPage holds the name, while sp_szb and SystemSettings hold the token;
// pageIndex and this table translate between them.
struct Page {
  QString name;
  QString token;  // spxx
};

// The position of an entry is its index in ParameterValues::hidePage and its place in
// panelPageNames. applyParameters also assigns indexes 0 to 3 to info, stock, barcodes and
// pictures, so a new order has to be carried through there too.
const Page kPages[] = {{u"商品信息"_s, u"spxx"_s}, {u"库存信息"_s, u"kcxx"_s}, {u"多条码"_s, u"sptxm"_s},
                       {u"高清图"_s, u"gqt"_s}};

struct KeyRow {
  QString mc;
  int sz = 0;
};

using KeyRows = QHash<QString, KeyRow>;

// One query loads the whole table, so all values of a read come from the same state of it.
KeyRows readRows(const db::Connection& conn) {
  KeyRows rows;
  for (const db::Row& r : conn.query(u"select gjz, mc, sz from sp_szb order by id"_s)) {
    rows.insert(r.value(0).toString(), KeyRow{r.value(1).toString(), r.value(2).toInt()});
  }
  return rows;
}

// The fallback "2" is the other half of writeParameters, which deletes the row at 2 places. A row
// with sz 0 is a real setting and gives "0".
QString decimalsOf(const KeyRows& rows, const QString& key) {
  const auto it = rows.constFind(key);
  return it == rows.constEnd() ? u"2"_s : QString::number(it->sz);
}

// A missing row means on, because the writer keeps a row only for a switch that is off. In a row
// that exists only sz 1 counts as on; any other number reads as off.
bool switchOf(const KeyRows& rows, const QString& key) {
  const auto it = rows.constFind(key);
  return it == rows.constEnd() || it->sz == 1;
}

// Gives the first refusal in the order empty, not an integer, below 0, above 9, or an empty
// refusal when the text passes. "2.5" fails the conversion, while "10" converts and fails the
// upper limit. Blanks need a test of their own because toInt reads " 3" as 3.
ParameterRefusal checkDecimals(const QString& text, const QString& label, ParameterBox box) {
  if (text.isEmpty()) return {label + u"不能为空!"_s, box};
  bool ok = false;
  const int value = text.toInt(&ok);
  // Blanks around the digits are refused too rather than dropped unseen.
  if (!ok || text != text.trimmed()) return {u"您输入的不是整数类型的"_s + label + u"!"_s, box};
  if (value < 0) return {label + u"不能小于零!"_s, box};
  if (value > 9) return {label + u"不能大于9!"_s, box};
  return {};
}

// A row already as given is left as it stands: a save that changes nothing
// writes nothing (a change of the amount decimals judges every settled flag
// they can change).
void writeRow(const db::Connection& conn, const QString& key, int sz, const QString& mc) {
  // `is distinct from` treats null as a comparable value. With a plain `<>` a null mc would make
  // the condition null, and the row would never get its caption.
  conn.exec(u"insert into sp_szb (gjz, mc, sz) values (?, ?, ?) "
            "on conflict (gjz) do update set mc = excluded.mc, sz = excluded.sz "
            "where sp_szb.mc is distinct from excluded.mc or sp_szb.sz is distinct from excluded.sz"_s,
            {key, mc, sz});
}

// Deleting a key that has no row does nothing, so the writer can call this for a value at its
// default without looking first.
void deleteRow(const db::Connection& conn, const QString& key) {
  conn.exec(u"delete from sp_szb where gjz = ?"_s, {key});
}

// Gives -1 for an empty name or typed text that matches no page exactly; callers have to test for
// it before they index kPages or hidePage.
int pageIndex(const QString& name) {
  for (int i = 0; i < 4; ++i) {
    if (kPages[i].name == name) return i;
  }
  return -1;
}

}  // namespace

const QStringList& panelPageNames() {
  static const QStringList names = {kPages[0].name, kPages[1].name, kPages[2].name, kPages[3].name};
  return names;
}

ParameterValues readParameters(const db::Connection& conn) {
  const KeyRows rows = readRows(conn);
  ParameterValues v;
  v.qtyDecimals = decimalsOf(rows, u"sn"_s);
  v.priceDecimals = decimalsOf(rows, u"dj"_s);
  v.amountDecimals = decimalsOf(rows, u"ze"_s);
  v.multiCurrency = switchOf(rows, u"bbmc"_s);
  v.negativeStockReminder = switchOf(rows, u"spfkcstx"_s);
  v.salesPerformance = switchOf(rows, u"xsyj"_s);

  // Without this row the panel shows all its pages and opens on the first. With sz 0 the text in
  // mc is not looked at, and the page values keep their defaults.
  if (const auto it = rows.constFind(u"spxjl"_s); it != rows.constEnd()) {
    if (it->sz == 0) {
      v.panelHidden = true;
    } else {
      for (const Page& p : kPages) {
        if (it->mc.contains(u"spxjl_mrxsy:"_s + p.token + u';')) {
          v.defaultPage = p.name;
          break;
        }
      }
      // The default-page entry cannot be taken for a hidden page: there the token follows
      // "spxjl_mrxsy:", here it follows "spxjl_" directly. The closing ';' keeps a token from
      // matching the start of a longer one.
      for (int i = 0; i < 4; ++i) v.hidePage[i] = it->mc.contains(u"spxjl_"_s + kPages[i].token + u';');
    }
  }

  const auto pictures = rows.constFind(u"sptp"_s);
  v.noPictures = pictures != rows.constEnd() && pictures->sz == 0;
  if (v.noPictures) {
    // No storage mode is preselected in this case, so turning pictures back on without choosing
    // one is refused by checkParameters.
    v.pictureMode = -1;
  } else {
    const auto mode = rows.constFind(u"wz"_s);
    // A missing row and any number other than 1 or 2 both read as mode 0.
    v.pictureMode = mode == rows.constEnd() ? 0 : mode->sz == 1 ? 1 : mode->sz == 2 ? 2 : 0;
    const auto folder = rows.constFind(u"lj"_s);
    if (folder != rows.constEnd()) v.pictureFolder = folder->mc;
  }
  return v;
}

// Returns the first refusal only, decimals before pages before pictures. Values that another
// switch makes meaningless are not judged: the pages while the panel is hidden, the picture mode
// and folder while there are no pictures.
ParameterRefusal checkParameters(ParameterValues& v) {
  for (const ParameterRefusal& r : {checkDecimals(v.qtyDecimals, u"数量"_s, ParameterBox::Qty),
                                    checkDecimals(v.priceDecimals, u"单价"_s, ParameterBox::Price),
                                    checkDecimals(v.amountDecimals, u"金额"_s, ParameterBox::Amount)}) {
    if (r.refused()) return r;
  }
  if (!v.panelHidden) {
    if (!v.defaultPage.isEmpty()) {
      const int page = pageIndex(v.defaultPage);
      if (page < 0) return {u"没有这个默认显示页,请从下拉框中选择!"_s, ParameterBox::Page};
      if (v.hidePage[page]) {
        return {u"由于已经选择了不显示"_s + kPages[page].name + u",请选择其它的默认显示页!"_s, ParameterBox::Page};
      }
    }
    if (v.hidePage[0] && v.hidePage[1] && v.hidePage[2] && v.hidePage[3]) {
      return {u"显示商品小精灵,则至少要有一个界面显示!"_s, ParameterBox::None};
    }
  }
  if (!v.noPictures) {
    if (v.pictureMode < 0) return {u"请选择一种商品图片存放方式!"_s, ParameterBox::PictureMode};
    if (v.pictureMode == 2 && !v.pictureFolder.isEmpty()) {
      while (v.pictureFolder.endsWith(u'\\')) v.pictureFolder.chop(1);
      while (v.pictureFolder.endsWith(u'/')) v.pictureFolder.chop(1);
      // Removing the separators can leave nothing, and an empty folder is allowed: applyParameters
      // puts the program folder in its place.
      if (!v.pictureFolder.isEmpty() && !QDir(v.pictureFolder).exists()) {
        return {u"图片路径不存在,请重新设置!"_s, ParameterBox::Folder};
      }
    }
  }
  return {};
}

// How long a save waits for another session's hold on the settings before
// it names who holds them.
constexpr const char* kSettingsWait = "3s";

// Expects values that have passed checkParameters: the decimals are converted here without a test,
// and text that is no number would be stored as 0 places.
static void writeParameters(const db::Connection& conn, const ParameterValues& v) {
  db::Transaction tx(conn);
  // The settings' table first, against writers only (a report or a posting
  // reading the settings holds up nothing): a session that holds it past a
  // short wait is named.
  try {
    // The session's own lock_timeout is remembered and put back once the lock is held, so the
    // short wait covers the lock statement and not the writes after it. The `true` limits each
    // set_config to this transaction, so a rollback undoes it as well.
    const QString wait = conn.scalar(u"select current_setting('lock_timeout')"_s).toString();
    conn.exec(u"select set_config('lock_timeout', ?, true)"_s, {QString::fromLatin1(kSettingsWait)});
    conn.exec(u"lock table sp_szb in exclusive mode"_s);
    conn.exec(u"select set_config('lock_timeout', ?, true)"_s, {wait});
  } catch (const db::DbError& e) {
    // 55P03 is PostgreSQL's lock_not_available, raised when lock_timeout runs out; other errors
    // pass on unchanged. The rollback has to come before the holders are looked up on the same
    // connection, since a failed transaction accepts no further query.
    if (e.sqlState() != u"55P03"_s) throw;
    tx.rollback();
    // In the operator's words, naming who holds them.
    throw db::DbError(db::heldText(u"系统参数"_s, db::lockHolders(conn, {u"sp_szb"_s})), QString());
  }
  // Each row carries the caption of its key in `mc`.
  const struct {
    QString key;
    QString caption;
    QString text;
  } decimals[] = {{u"sn"_s, u"数量"_s, v.qtyDecimals}, {u"dj"_s, u"单价"_s, v.priceDecimals},
                  {u"ze"_s, u"金额"_s, v.amountDecimals}};
  for (const auto& d : decimals) {
    const int places = d.text.trimmed().toInt();
    if (places == 2) {
      deleteRow(conn, d.key);
    } else {
      writeRow(conn, d.key, places, d.caption);
    }
  }
  const struct {
    QString key;
    QString caption;
    bool on;
  } switches[] = {{u"bbmc"_s, u"多种交易币别"_s, v.multiCurrency},
                  {u"spfkcstx"_s, u"商品负库存时提醒"_s, v.negativeStockReminder},
                  {u"xsyj"_s, u"统计销售业绩"_s, v.salesPerformance}};
  // Only an off switch gets a row, with sz 0, which switchOf reads back as off; switching on
  // removes it.
  for (const auto& s : switches) {
    if (s.on) {
      deleteRow(conn, s.key);
    } else {
      writeRow(conn, s.key, 0, s.caption);
    }
  }

  const bool anyHidden = v.hidePage[0] || v.hidePage[1] || v.hidePage[2] || v.hidePage[3];
  // Hiding the panel overwrites mc as well, so the pages chosen before are not kept for a later
  // return.
  if (v.panelHidden) {
    writeRow(conn, u"spxjl"_s, 0, {});
  } else if (anyHidden || v.defaultPage != kPages[0].name) {
    // One row holds both the default page and the hidden ones. With 库存信息 as default and 高清图
    // hidden, mc becomes "spxjl_mrxsy:kcxx;spxjl_gqt;" and sz is 1.
    QString mc;
    const int page = pageIndex(v.defaultPage);
    if (page >= 0) mc += u"spxjl_mrxsy:"_s + kPages[page].token + u';';
    for (int i = 0; i < 4; ++i) {
      if (v.hidePage[i]) mc += u"spxjl_"_s + kPages[i].token + u';';
    }
    writeRow(conn, u"spxjl"_s, 1, mc);
  } else {
    deleteRow(conn, u"spxjl"_s);
  }

  // Both branches settle all three picture keys, so no row of an earlier choice survives to
  // contradict the new one.
  if (v.noPictures) {
    writeRow(conn, u"sptp"_s, 0, u"商品图片"_s);
    deleteRow(conn, u"wz"_s);
    deleteRow(conn, u"lj"_s);
  } else {
    deleteRow(conn, u"sptp"_s);
    if (v.pictureMode == 0) {
      deleteRow(conn, u"wz"_s);
    } else {
      writeRow(conn, u"wz"_s, v.pictureMode, u"商品图片存放方式"_s);
    }
    if (v.pictureMode == 2 && !v.pictureFolder.isEmpty()) {
      // Unlike the other rows, this one carries its value in mc: the folder itself, which
      // readParameters takes back from there.
      writeRow(conn, u"lj"_s, 0, v.pictureFolder);
    } else {
      deleteRow(conn, u"lj"_s);
    }
  }
  tx.commit();
}

// An error from writeParameters reaches the caller and the procedure is not called. An error from
// the procedure ends in the log, because the settings are committed by then and the save has
// succeeded.
void saveParameters(const db::Connection& conn, const ParameterValues& v) {
  writeParameters(conn, v);
  // A change of the amount decimals has committed owing the judgement of
  // the settled flags it can turn: run at once, in short batches that hold
  // each document a moment (a save that changed nothing finds nothing
  // owed). What is left undone (a document held past the lock wait) the
  // next login finishes; the setting stands either way.
  try {
    conn.exec(u"call sp_settled_flags_catch_up()"_s);
  } catch (const db::DbError& e) {
    qCWarning(lcStockdesk).noquote() << "the settled flags' judgement stopped:" << e.what();
  }
}

// Values that a switch makes meaningless are left as they were in `s`: the page fields while the
// panel is hidden, the mode and folder while there are no pictures.
void applyParameters(const ParameterValues& v, session::SystemSettings& s) {
  const int qty = v.qtyDecimals.toInt();
  const int price = v.priceDecimals.toInt();
  const int amount = v.amountDecimals.toInt();
  s.qtyFormat = session::formatOptionalDecimals(qty);
  s.qtyFormatFixed = session::formatFixedDecimals(qty);
  s.priceFormat = session::formatOptionalDecimals(price);
  s.priceFormatFixed = session::formatFixedDecimals(price);
  s.amountFormat = session::formatOptionalDecimals(amount);
  s.amountFormatFixed = session::formatFixedDecimals(amount);
  s.negativeStockReminder = v.negativeStockReminder ? 1 : 0;
  if (v.panelHidden) {
    s.goodsPanelEnabled = 0;
  } else {
    s.goodsPanelEnabled = 1;
    const int page = pageIndex(v.defaultPage);
    s.goodsPanelDefaultPage = page >= 0 ? kPages[page].token : QString();
    s.goodsPanelShowInfo = v.hidePage[0] ? 0 : 1;
    s.goodsPanelShowStock = v.hidePage[1] ? 0 : 1;
    s.goodsPanelShowBarcodes = v.hidePage[2] ? 0 : 1;
    s.goodsPanelShowPictures = v.hidePage[3] ? 0 : 1;
  }
  if (v.noPictures) {
    s.picturesEnabled = 0;
  } else {
    s.picturesEnabled = 1;
    s.pictureMode = v.pictureMode;
    if (v.pictureMode == 2) {
      // checkParameters strips the trailing separator, so it is added again here: "D:/pics"
      // becomes "D:/pics/".
      s.pictureRootFolder = v.pictureFolder.isEmpty() ? session::programFolder() : v.pictureFolder + u'/';
    }
  }
}

// The answer is the same before and after applyParameters, which leaves both of these fields
// untouched.
bool restartNeeded(const ParameterValues& v, const session::SystemSettings& s) {
  return (v.multiCurrency ? 1 : 0) != s.multiCurrencyEnabled || (v.salesPerformance ? 1 : 0) != s.salesPerformanceEnabled;
}

}  // namespace sd::admin
