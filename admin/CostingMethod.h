#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/db/Connection.h"

namespace sd::admin {

// The four goods costing methods, in their list order.
const QStringList& costingMethods();
// Whether the method keeps a stock unit cost that audits recompute, so that
// the document checklist applies ("移动平均法", "最新进价法").
bool methodUsesChecklist(const QString& method);

// A document kind of the costing checklist (sp_spcbjsfsb, lx 'spcbjs').
struct CostingKind {
  QString djh;
  QString djmc;
  bool recomputes = false;
};

// The method in sp_szb ("商品成本价" without a row) and the checklist by px.
QString readCostingMethod(const db::Connection& conn);
QList<CostingKind> readCostingChecklist(const db::Connection& conn);

// Saves in one transaction: "商品成本价" deletes the spcbjsfs row, any other
// text (empty included) writes it; with the checklist in force each kind's
// flag is written. Throws db::DbError; nothing is written then.
void saveCostingMethod(const db::Connection& conn, const QString& method, const QList<CostingKind>* checklist);

}  // namespace sd::admin
