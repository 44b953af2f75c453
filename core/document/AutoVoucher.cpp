#include "core/document/AutoVoucher.h"

#include "core/data/SqlNames.h"
#include "core/db/DbError.h"
#include "core/db/PgExecute.h"
#include "core/document/RoundedValues.h"
#include "core/kinds/DocumentNumber.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

QString name(const QString& table) {
  data::requireSqlIdentifier(table);
  return table;
}

// The document's own columns a voucher copies.
const QStringList kCopied = {u"wldwbh"_s,     u"wldwmc"_s, u"dz"_s,     u"yb"_s,     u"shouji"_s, u"zk"_s,
                             u"dh"_s,         u"cz"_s,     u"lxr_bh"_s, u"lxr_xm"_s, u"lxr_bm"_s, u"lxr_lxdh"_s,
                             u"lxr_shouji"_s, u"zffs"_s,   u"zhmc"_s,   u"bbmc"_s};

void writeVoucher(const AutoVoucher& v, const VoucherRule& rule, const PostingContext& c) {
  const QString header = name(c.kind.headerTable.toString());
  const db::PgResult doc =
      db::executeKept(c.conn,
                      u"select cxyje, ze, "_s + name(c.kind.paidColumn.toString()) + u", kdrq, "_s +
                          kCopied.join(u", "_s) + u" from "_s + header + u" where djbh = ?"_s,
                      {c.djbh});
  if (doc.rowCount() == 0) throw PostingFailure(postingErrorMessage(c.operation));
  const double paid = roundedAmount(doc.value(0, 0).toDouble());
  if (paid == 0 || !rule.on) return;
  const double total = roundedAmount(doc.value(0, 1).toDouble());
  const double paidBefore = roundedAmount(doc.value(0, 2).toDouble());

  const QString number = nextDocumentNumber(c.conn, v.counterKey, c.stamp.time.date());
  if (number.isEmpty()) throw PostingFailure(kVoucherNumberFailed);

  QStringList columns = {u"djbh"_s,  u"kdrq"_s,  u"czrq"_s, u"jbrbh"_s, u"jbrxm"_s, u"ysdh"_s,
                         u"czybh"_s, u"czyxm"_s, u"sfsh"_s, u"shrbh"_s, u"shrxm"_s, u"shrq"_s,
                         u"sfzf"_s,  u"lx"_s,    u"ze"_s,   u"dddh"_s,  u"djlx"_s,  u"yddh"_s};
  const bool audited = !rule.unaudited;
  db::Params values = {number,
                       QDateTime(c.stamp.time.date(), QTime(0, 0)),
                       c.stamp.time,
                       u""_s,
                       u""_s,
                       u""_s,
                       c.stamp.czybh,
                       c.stamp.czyxm,
                       audited ? u"Y"_s : u"N"_s,
                       audited ? c.stamp.czybh : u""_s,
                       audited ? c.stamp.czyxm : u""_s,
                       audited ? QVariant(c.stamp.time) : QVariant(QMetaType(QMetaType::QDateTime)),
                       u"N"_s,
                       v.typeText,
                       roundedAmount(v.amountSign * paid),
                       v.namesDocument ? c.djbh : u""_s,
                       u"自动生成"_s,
                       c.djbh};
  for (int i = 0; i < kCopied.size(); ++i) {
    columns << kCopied.at(i);
    values << doc.value(0, 4 + i);
  }
  // The header and its allocation line go in one statement, with the link
  // alone for a voucher left unaudited; an audited one then settles the
  // document and links it (its kind's sp_doc_settle_<kind>, which reads the
  // voucher as written and checks it), the two sent in one call. Each statement is
  // planned once for the connection's session: the counter row locked by
  // the number is held from here to the commit, over one call and the
  // statements' own work. The document's lock is the posting's.
  QString sql = u"with voucher as (insert into "_s + name(v.headerTable) + u" ("_s + columns.join(u", "_s) +
                u") values ("_s + QStringList(columns.size(), u"?"_s).join(u", "_s) + u"))"_s;
  if (v.allocationLine) {
    // The document's amounts as the voucher counts them, each rounded.
    const double lineTotal = roundedAmount(v.amountSign * total);
    const double linePaid = roundedAmount(v.amountSign * paidBefore);
    const double lineNow = roundedAmount(v.amountSign * paid);
    const double open = roundedAmount(lineTotal - linePaid);
    sql += u", allocation as (insert into "_s + name(v.lineTable) +
           u" (djbh, dh, rq, ze, yje, wje, bckje, hsje, bz) values (?, ?, ?, ?, ?, ?, ?, ?, ''))"_s;
    values << number << c.djbh << doc.value(0, 3) << lineTotal << linePaid << open << lineNow
           << roundedAmount(open - lineNow);
  }
  if (audited) {
    db::executeKeptTogether(c.conn, {{sql + u" select 1"_s, values},
                                     {u"select sp_doc_settle_"_s + name(c.kind.code.toString()) + u"(?, ?, ?)"_s,
                                      {c.djbh, roundedAmount(v.amountSign * paid), number}}});
    return;
  }
  sql += u", linked as (update "_s + header + u" set cwdh = ? where djbh = ? returning 1) "
         "select count(*) from linked"_s;
  values << number << c.djbh;
  if (db::executeKept(c.conn, sql, values).value(0, 0).toInt() != 1) {
    throw db::DbError(u"单据"_s + c.djbh + u"已经不存在了!"_s);
  }
}

}  // namespace

AutoVoucher settlingVoucher(const DocumentKind& kind, const QString& typeText, VoucherRemoval removal) {
  const DocumentKind* voucher = findKind(kind.settledBy);
  if (!voucher) return {};
  return {.headerTable = voucher->headerTable.toString(),
          .lineTable = voucher->lineTable.toString(),
          .counterKey = voucher->prefix.toString(),
          .name = voucher->caption.toString(),
          .typeText = typeText,
          .removal = removal,
          .amountSign = moneySign(kind)};
}

AutoVoucher advanceVoucher(const DocumentKind& kind, const QString& typeText) {
  AutoVoucher v = settlingVoucher(kind, typeText);
  v.allocationLine = false;
  v.namesDocument = true;
  return v;
}

VoucherRule readVoucherRule(const db::Connection& conn, const QString& key) {
  // Read before every posting: planned once for the session.
  const db::KeptStatement read = voucherRuleStatement(key);
  return voucherRuleOf(db::executeKept(conn, read.sql, read.params));
}

db::KeptStatement voucherRuleStatement(const QString& key) {
  return {u"select bt, sz from sp_kdszb where gjz = ?"_s, {key}};
}

VoucherRule voucherRuleOf(const db::PgResult& row) {
  VoucherRule rule;
  if (row.rowCount() > 0) {
    rule.on = row.value(0, 0).toString() != u"N"_s;
    rule.unaudited = rule.on && row.value(0, 1).toString() == u"2"_s;
  }
  return rule;
}

PostingHook autoVoucherHook(const AutoVoucher& voucher, const VoucherRule& rule, const QString& writeFailed) {
  return [voucher, rule, writeFailed](const PostingContext& c) {
    // A reverse audit or a void has taken the voucher back on the server.
    if (voucher.isNone() || c.operation != DocumentOperation::Audit) return;
    try {
      writeVoucher(voucher, rule, c);
    } catch (const PostingFailure&) {
      throw;
    } catch (const std::exception& e) {
      throw PostingFailure(db::passingTextOr(e, writeFailed));
    }
  };
}

}  // namespace sd::document
