#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QVariant>

#include "core/db/Connection.h"

namespace sd::stock {

// A goods structure as the entry form holds it: the header boxes as typed
// and the component lines of the grid. A structure says that the lines'
// quantities of their goods make `quantity` of the parent goods.
struct StructureHeader {
  QString code;      // gzbh; empty in "add" while codes are generated
  QString goods;     // spbh of the parent
  QString unit;      // spdwmc
  QString quantity;  // sl as typed
  QString remark;    // bz
};

struct StructureLine {
  QVariant id;  // sp_spgzjlb.id of a stored line; null for a new one
  QString goods;
  QString unit;
  double quantity = 0;
  QString remark;
};

enum class StructureMode { Add, Update };

// Why a structure is not saved, and the box the focus goes to; or that the
// operator stopped the save at a question (no message).
struct StructureRefusal {
  enum class Box { None, Code, Goods, Quantity, Unit, Lines };
  QString message;
  Box box = Box::None;
  bool stopped = false;
  explicit operator bool() const { return stopped || !message.isEmpty(); }
};

// What the save does between its checks: `parentKnown` as soon as the
// parent goods passed (the form refills the parent's boxes, whatever a later
// check says), and `keepZeroQuantities`, the question about lines of zero
// quantity, after the lines' goods and units and before a line naming the
// parent is refused; its false stops the save. No question without it.
struct StructureSteps {
  std::function<void(const StructureHeader& header)> parentKnown = {};
  std::function<bool()> keepZeroQuantities = {};
};

// Checks a structure before it is written: the typed code (manual codes in
// "add"), the parent goods (known, not stopped), the header quantity (a
// number, rewritten in the quantity format, above zero), the unit (a name
// of sp_dwb) and the lines (at least one, each with goods and a unit, the
// zero quantities asked about, none naming the parent). On success the
// header holds the parent's stored code and the rounded quantity. Throws
// db::DbError.
StructureRefusal checkStructure(const db::Connection& conn, StructureMode mode, StructureHeader& header,
                                const QList<StructureLine>& lines, const StructureSteps& steps = {});

// The questions asked before the save: a line of zero quantity, another
// structure of the same parent (in "update" one with another code).
bool hasZeroQuantityLine(const QList<StructureLine>& lines);
bool parentHasOtherStructure(const db::Connection& conn, StructureMode mode, const StructureHeader& header);

// What a failed save says; nothing of it is written.
struct StructureSaveError {
  QString message;
};

// Writes a checked structure in one transaction: in "add" with generated
// codes the code is drawn from the counter GZBH (prefix and width of the
// numbering settings), then the lines (in "add" all inserted; in "update"
// new ones inserted, stored ones updated by id and `removed` ids deleted,
// each change of a stored line checked to touch one row) and the header
// with the creator and modifier stamps ("update": the modifier stamp).
// Answers the structure code. Throws StructureSaveError with the database
// as it was.
QString saveStructure(const db::Connection& conn, StructureMode mode, const StructureHeader& header,
                      const QList<StructureLine>& lines, const QList<QVariant>& removed = {});

}  // namespace sd::stock
