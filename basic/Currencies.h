#pragma once

#include <QString>

#include "core/dictionary/DictionaryMember.h"

class QComboBox;

namespace sd::basic {

// The result record of the currency picker (Tsp_bbyhl).
struct CurrencyPick {
  QString bbmc;
  int pickerStatus = 0;
};

CurrencyPick& currencyPick();

// Currencies and exchange rates (sp_bbyhlb): name, rate in the base currency
// and the base-currency flag, of which at most one row holds "Y".
const dictionary::DictionaryMember& currencyMember();

inline const QString kCurrencyInUse = QStringLiteral("这个币别已经被往来单位或单据使用了,不能删除!");

// The refusal of a typed rate, or empty; `formatted` receives the rate in
// the common number format (what the box shows and the row stores).
QString rateRefusal(const QString& text, QString* formatted);
// "系统已经设置了[X]为本位币了,只能设置一个币别为本位币!" when a currency other
// than `own` (empty when adding) is the base currency, else empty.
QString baseCurrencyRefusal(const db::Connection& conn, const QString& own);
// Why the currency may not be deleted (partners or documents name it), or empty.
QString currencyDeleteRefusal(const db::Connection& conn, const QString& bbmc);

// "▼" beside a currency combo box: the picker, then the combo shows the
// picked name and its items are reloaded. Answers whether one was picked.
bool pickCurrencyIntoCombo(QComboBox& combo);

}  // namespace sd::basic
