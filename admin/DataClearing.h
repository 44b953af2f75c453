#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/db/Connection.h"

namespace sd::admin {

// An item of the clearing catalogue (sp_sjqkb).
struct ClearingItem {
  QString pxbh;
  QString qkmc;
  QString bm;  // tables, "/" between names
};

QList<ClearingItem> readClearingCatalogue(const db::Connection& conn);

// The tables an item empties: its list split at "/", a trailing "/"
// allowed. A name that is not a plain table name (an empty one between two
// slashes included) throws std::invalid_argument.
QStringList clearingTables(const QString& bm);

// Clears the items in the order given, all in ONE transaction: for each item
// the actions its caption carries, then its tables emptied, then its number
// counter deleted; finally the shared purchase or sales tables when all three
// items of that group were cleared. Throws on any error, and then nothing is
// cleared. `progress` runs after each item. Files (the picker options file,
// the goods picture folder) are removed only after the commit; failures there
// are ignored.
void clearItems(const db::Connection& conn, const QList<ClearingItem>& items,
                const std::function<void()>& progress = {});

// The files clearing removes after the commit, for the captions given.
QStringList filesToRemove(const QStringList& captions);

}  // namespace sd::admin
