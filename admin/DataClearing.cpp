#include "admin/DataClearing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <stdexcept>

#include "core/data/SqlNames.h"
#include "core/db/Transaction.h"
#include "core/platform/SettingsStore.h"
#include "core/session/SystemSettings.h"

namespace sd::admin {
namespace {

using namespace Qt::StringLiterals;

// The number counter each caption resets.
const QHash<QString, QString>& counters() {
  static const QHash<QString, QString> map = {
      {u"人员信息"_s, u"RYBH"_s},   {u"往来单位信息"_s, u"WLDWBH"_s}, {u"商品信息"_s, u"SPBH"_s},
      {u"采购申请"_s, u"CS"_s},     {u"采购订单"_s, u"CD"_s},         {u"采购进货"_s, u"CJ"_s},
      {u"采购退货"_s, u"CT"_s},     {u"采购换货"_s, u"CH"_s},         {u"销售报价"_s, u"XB"_s},
      {u"销售订单"_s, u"XD"_s},     {u"销售出货"_s, u"XC"_s},         {u"销售退货"_s, u"XT"_s},
      {u"销售换货"_s, u"XH"_s},     {u"领料单"_s, u"KS"_s},           {u"领料归还单"_s, u"KY"_s},
      {u"生产入库"_s, u"KA"_s},     {u"领用单"_s, u"KL"_s},           {u"领用归还单"_s, u"KT"_s},
      {u"外发加工出库"_s, u"KQ"_s}, {u"外发加工入库"_s, u"KW"_s},     {u"商品调拨"_s, u"KB"_s},
      {u"库存调整管理"_s, u"KM"_s}, {u"商品盘点"_s, u"KF"_s},         {u"借入单"_s, u"KJ"_s},
      {u"借入归还单"_s, u"KK"_s},   {u"借出单"_s, u"KD"_s},           {u"借出归还单"_s, u"KE"_s},
      {u"赠送单"_s, u"KZ"_s},       {u"获赠单"_s, u"KH"_s},           {u"组装与拆卸管理"_s, u"KX"_s},
      {u"商品构造表"_s, u"GZBH"_s}, {u"其它入库管理"_s, u"KR"_s},     {u"其它出库管理"_s, u"KC"_s},
      {u"收款单"_s, u"YS"_s},       {u"付款单"_s, u"YF"_s},
  };
  return map;
}

// Purchase receipts, returns and exchanges share one pair of tables, as do
// sales shipments, returns and exchanges: an item removes its own numbers.
struct SharedGroup {
  QStringList captions;
  QStringList tables;
};

const SharedGroup kGroups[] = {
    {{u"采购进货"_s, u"采购退货"_s, u"采购换货"_s}, {u"sp_cgjhb"_s, u"sp_cgjhjlb"_s}},
    {{u"销售出货"_s, u"销售退货"_s, u"销售换货"_s}, {u"sp_xschb"_s, u"sp_xschjlb"_s}},
};

bool tableExists(const db::Connection& conn, const QString& table) {
  return !conn.scalar(u"select to_regclass(?)"_s, {table}).isNull();
}

void truncate(const db::Connection& conn, const QString& table) {
  data::requireSqlIdentifier(table);
  conn.exec(u"truncate table "_s + table);
}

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

void after(const db::Connection& conn, const QString& caption) {
  const QString counter = counters().value(caption);
  if (counter.isEmpty()) return;
  conn.exec(u"delete from sp_lsh where dh = ?"_s, {counter});
  for (const SharedGroup& g : kGroups) {
    if (!g.captions.contains(caption)) continue;
    for (const QString& table : g.tables) {
      // The document tables of a later area may not be there yet.
      if (!tableExists(conn, table)) continue;
      data::requireSqlIdentifier(table);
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
  if (captions.contains(u"商品信息"_s)) files << session::sysSettings().pictureRootFolder + u"sp_picture"_s;
  return files;
}

void clearItems(const db::Connection& conn, const QList<ClearingItem>& items, const std::function<void()>& progress) {
  QStringList cleared;
  {
    db::Transaction tx(conn);
    for (const ClearingItem& item : items) {
      before(conn, item.qkmc);
      for (const QString& table : clearingTables(item.bm)) truncate(conn, table);
      after(conn, item.qkmc);
      cleared << item.qkmc;
      if (progress) progress();
    }
    for (const SharedGroup& g : kGroups) {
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
