/*
 * Sets the related column's contains-condition into `within`; the outer parentheses keep an OR
 * inside from regrouping neighbouring conditions.
 */
#include "core/dictionary/RelatedContains.h"

#include "core/dictionary/DictionaryStore.h"

namespace sd::dictionary {

QString RelatedContains::condition(const QString& text, QVariantList& params) const {
  return QLatin1Char('(') +
         within.arg(DictionaryStore::containsCondition(column, text, true, params, byStatistics)) +
         QLatin1Char(')');
}

}  // namespace sd::dictionary
