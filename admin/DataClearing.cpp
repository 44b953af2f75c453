/*
 * Clears chosen parts of an account set in PostgreSQL. An item's caption is the key to everything
 * beyond its own table list: it selects extra statements in before(), a number counter in after()
 * and membership in a group of kinds that share tables. clearItems() drives the work inside one
 * transaction and keeps the captions it has handled, first to decide which shared groups can be
 * emptied whole and then, after the commit, which files go. The two lookup tables are built once
 * from the catalogue of document kinds.
 */
#include "admin/DataClearing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <stdexcept>

#include "core/data/SqlNames.h"
#include "core/db/Transaction.h"
#include "core/kinds/DocumentKinds.h"
#include "core/platform/SettingsStore.h"
#include "core/session/SystemSettings.h"

namespace sd::admin {
namespace {

using namespace Qt::StringLiterals;

// The number counter each caption resets: the dictionaries' code counters
// and one per document kind, from the catalogue of kinds.
const QHash<QString, QString>& counters() {
  static const QHash<QString, QString> map = [] {
    QHash<QString, QString> m = {
        {u"人员信息"_s, u"RYBH"_s},
        {u"往来单位信息"_s, u"WLDWBH"_s},
        {u"商品信息"_s, u"SPBH"_s},
        {u"商品构造表"_s, u"GZBH"_s},
    };
    for (const document::DocumentKind& k : document::documentKinds()) {
      m.insert(k.clearingCaption.toString(), k.prefix.toString());
    }
    return m;
  }();
  return map;
}

// Kinds that share their tables with other kinds (purchase receipts, returns
// and exchanges; sales shipments, returns and exchanges): an item removes its
// own numbers, and the tables are emptied when every kind of the group was.
struct SharedGroup {
  QStringList captions;
  QStringList tables;
};

// Groups the kinds by header table. Three kinds on one header table give one group with three
// captions and two tables, the header table first, because the search compares tables.first().
const QList<SharedGroup>& sharedGroups() {
  static const QList<SharedGroup> groups = [] {
    QList<SharedGroup> all;
    for (const document::DocumentKind& k : document::documentKinds()) {
      const QString header = k.headerTable.toString();
      auto it = std::find_if(all.begin(), all.end(),
                             [&header](const SharedGroup& g) { return g.tables.first() == header; });
      if (it == all.end()) {
        all.append({{}, {header, k.lineTable.toString()}});
        // Appending can move the list's storage, so the iterator is taken anew before it is used.
        it = all.end() - 1;
      }
      it->captions << k.clearingCaption.toString();
    }
    // A kind alone on its header table is no group; only the table list of its own catalogue item
    // can empty its tables.
    all.removeIf([](const SharedGroup& g) { return g.captions.size() < 2; });
    return all;
  }();
  return groups;
}

// to_regclass gives null for an unknown table instead of an error; inside a transaction an error
// would make PostgreSQL refuse every later statement.
bool tableExists(const db::Connection& conn, const QString& table) {
  return !conn.scalar(u"select to_regclass(?)"_s, {table}).isNull();
}

// A table name cannot be a bound value, so it is checked and then joined into the statement.
// PostgreSQL rolls a truncate back like any other change, which the single transaction relies on.
void truncate(const db::Connection& conn, const QString& table) {
  data::requireSqlIdentifier(table);
  conn.exec(u"truncate table "_s + table);
}

// Runs the statements tied to a caption; a caption not named here does nothing. The deletes keep
// the '00000' row of sp_czyb and the '管理员' row of sp_jsqxb.
void before(const db::Connection& conn, const QString& caption) {
  if (caption == u"权限设置"_s) {
    conn.exec(u"delete from sp_czyb where czybh <> '00000'"_s);
    if (tableExists(conn, u"sp_jsqxb"_s)) conn.exec(u"delete from sp_jsqxb where jsmc <> '管理员'"_s);
  } else if (caption == u"操作日志"_s) {
    conn.exec(u"delete from sp_czrzb"_s);
  } else if (caption == u"恢复初始报表"_s) {
    conn.exec(u"update sp_reportb set zdybb = mrbb"_s);
  } else if (caption == u"恢复初始设置"_s) {
    for (const QString& table : {u"sp_szb"_s, u"sp_kdszb"_s, u"sp_jmwgxslb"_s}) truncate(conn, table);
    conn.exec(u"update sp_spcbjsfsb set bs = 'N' where djh <> 'cgjh' and lx = 'spcbjs'"_s);
  }
}

// Resets the counter behind a caption and removes what hangs on it; a caption without a counter
// ends here. In shared tables the kinds are told apart by the prefix of djbh, so within a group no
// prefix may be the beginning of another.
void after(const db::Connection& conn, const QString& caption) {
  const QString counter = counters().value(caption);
  if (counter.isEmpty()) return;
  conn.exec(u"delete from sp_lsh where dh = ?"_s, {counter});
  // What the cleared documents' audits moved goes with them.
  if (const document::DocumentKind* kind = document::findKindByPrefix(counter)) {
    const QString code = kind->code.toString();
    conn.exec(u"delete from sp_doc_moves where djh = ?"_s, {code});
    conn.exec(u"delete from sp_doc_source_moves where djh = ?"_s, {code});
  }
  for (const SharedGroup& g : sharedGroups()) {
    if (!g.captions.contains(caption)) continue;
    for (const QString& table : g.tables) {
      // The document tables of a later area may not be there yet.
      if (!tableExists(conn, table)) continue;
      data::requireSqlIdentifier(table);
      // Deletes by prefix instead of truncating, since the other kinds of the group may not have
      // been chosen and their documents must stay.
      conn.exec(u"delete from "_s + table + u" where djbh like ? || '%'"_s, {counter});
    }
  }
}

}  // namespace

QList<ClearingItem> readClearingCatalogue(const db::Connection& conn) {
  QList<ClearingItem> items;
  for (const db::Row& r : conn.query(u"select pxbh, qkmc, bm from sp_sjqkb order by px"_s)) {
    items.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString()});
  }
  return items;
}

QStringList clearingTables(const QString& bm) {
  QStringList tables;
  if (bm.isEmpty()) return tables;
  // "a/b/" splits into "a", "b" and "", and only that last empty part is dropped; "a//b" keeps its
  // empty middle part, which the check below refuses.
  QStringList parts = bm.split(u'/');
  if (parts.last().isEmpty()) parts.removeLast();
  for (const QString& name : parts) {
    data::requireSqlIdentifier(name);
    tables << name;
  }
  return tables;
}

QStringList filesToRemove(const QStringList& captions) {
  QStringList files;
  if (captions.contains(u"恢复初始设置"_s)) {
    files << QDir(platform::SettingsStore::defaultFolder()).filePath(u"ZuzAD.ini"_s);
  }
  // The folder name is joined on without a separator, so the setting has to end with one.
  if (captions.contains(u"商品信息"_s)) files << session::sysSettings().pictureRootFolder + u"sp_picture"_s;
  return files;
}

void clearItems(const db::Connection& conn, const QList<ClearingItem>& items, const std::function<void()>& progress) {
  QStringList cleared;
  {
    // The inner block ends the transaction's life before any file is touched, because a removed
    // file could not be brought back by a rollback.
    db::Transaction tx(conn);
    for (const ClearingItem& item : items) {
      before(conn, item.qkmc);
      for (const QString& table : clearingTables(item.bm)) truncate(conn, table);
      after(conn, item.qkmc);
      cleared << item.qkmc;
      // Runs before the commit, so a reported step is not yet saved, and an exception from the
      // callback undoes the whole clearing.
      if (progress) progress();
    }
    for (const SharedGroup& g : sharedGroups()) {
      // One caption of the group missing from the cleared ones leaves the tables alone; after()
      // has then removed just the chosen kinds' rows.
      const bool all = std::all_of(g.captions.cbegin(), g.captions.cend(),
                                   [&cleared](const QString& c) { return cleared.contains(c); });
      if (!all) continue;
      for (const QString& table : g.tables) {
        if (tableExists(conn, table)) truncate(conn, table);
      }
    }
    tx.commit();
  }
  for (const QString& path : filesToRemove(cleared)) {
    const QFileInfo info(path);
    if (info.isDir()) {
      QDir(path).removeRecursively();
    } else if (info.exists()) {
      QFile::remove(path);
    }
  }
}

}  // namespace sd::admin
