/*
 * Provides the fixed texts of the stock history: the captions of the document kinds, the names of
 * the posting operations, and an SQL function holding the same operation names. The lists and the
 * SQL are built from one array of operations, so they cannot drift apart.
 */
#include "core/kinds/StockHistoryTexts.h"

#include "core/kinds/DocumentKinds.h"

namespace sd::document {
namespace {

// The kinds that move stock, by code, in the order of the history's filter.
constexpr QStringView kHistoryOrder[] = {
    u"cgjh",  u"cgth",   u"cghh",   u"xsch", u"xsth", u"xshh", u"jrd",   u"jrghd", u"jcd",
    u"jcghd", u"wfjgck", u"wfjgrk", u"zsd",  u"hzd",  u"lld",  u"llghd", u"scrk",  u"lyd",
    u"lyghd", u"kctz",   u"zzycx",  u"spdb", u"sprk", u"spck", u"sppd",
};

// Edit and Delete have neither a code nor a text, so adding them would put an empty branch into
// the generated SQL.
constexpr DocumentOperation kOperations[] = {DocumentOperation::Audit, DocumentOperation::Unaudit,
                                             DocumentOperation::Void};

}  // namespace

QStringList historyKindCaptions() {
  QStringList captions;
  for (QStringView code : kHistoryOrder) {
    // A code that the catalogue lacks, or whose kind moves no stock, is left out silently.
    if (const DocumentKind* kind = findKind(code); kind && movesStock(*kind)) captions << kind->caption.toString();
  }
  return captions;
}

QString historyOperationText(DocumentOperation operation) {
  switch (operation) {
    case DocumentOperation::Audit: return QStringLiteral("审核");
    case DocumentOperation::Unaudit: return QStringLiteral("反审");
    case DocumentOperation::Void: return QStringLiteral("作废");
    default: return {};
  }
}

QStringList historyOperationTexts() {
  QStringList texts;
  for (DocumentOperation operation : kOperations) texts << historyOperationText(operation);
  return texts;
}

QString historyOperationFunctionSql() {
  QString cases;
  for (DocumentOperation operation : kOperations) {
    // Program constants: codes of two letters and texts without quotes.
    cases += QStringLiteral(" WHEN '%1' THEN '%2'").arg(operationCode(operation), historyOperationText(operation));
  }
  // The audit branch reads WHEN 'sh' THEN '审核'. Without an ELSE, an unknown action gives NULL.
  return QStringLiteral(
             "-- The operation texts of the stock history, written from the program's catalogue.\n"
             "CREATE FUNCTION sp_history_operation(p_action text)\n"
             "RETURNS text\n"
             "LANGUAGE sql IMMUTABLE\n"
             "AS $$ SELECT CASE p_action%1 END $$;\n")
      .arg(cases);
}

}  // namespace sd::document
