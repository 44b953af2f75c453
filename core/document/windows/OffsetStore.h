#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

#include "core/data/RecordSet.h"
#include "core/db/Connection.h"
#include "core/document/windows/OffsetDescriptor.h"

namespace sd::document {

// The advance voucher `djbh` as stored; nothing when there is none. Throws
// db::DbError.
std::optional<QVariantMap> storedAdvance(const db::Connection& conn, const OffsetDescriptor& o, const QString& djbh);

// The refusal of working the offset of an advance voucher row: another
// type, unaudited, void; empty when none.
QString advanceRefusal(const OffsetDescriptor& o, const QVariantMap& voucher);

// The outcome of a write: empty when done, else the message to show.
using OffsetOutcome = QString;

// Writes the offset of voucher `djbh` anew with `lines` (dh, rq, ze, yje,
// wje, bckje, hsje, bz, in their order) in one transaction on `conn`: what
// the stored offset settled is taken back, the lines replace the stored
// ones and settle their documents, the voucher gets its amount offset, its
// used-up flag and the operator's offset stamp (sp_offset_save, which
// locks and checks the voucher and the documents again). Without lines the
// offset is deleted. A refusal or failure rolls everything back.
OffsetOutcome saveOffset(const db::Connection& conn, const OffsetDescriptor& o, const QString& djbh,
                         const data::RecordSet& lines);
OffsetOutcome deleteOffset(const db::Connection& conn, const OffsetDescriptor& o, const QString& djbh);

// Marks voucher `djbh` used up (sfone "Y") in one transaction, the voucher
// locked and checked again; its lines, ycje and documents stay.
OffsetOutcome markAdvanceComplete(const db::Connection& conn, const OffsetDescriptor& o, const QString& djbh);

}  // namespace sd::document
