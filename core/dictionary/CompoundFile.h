#pragma once

#include <QByteArray>
#include <QStringList>

namespace sd::dictionary {

// One stream of a compound file, the container of the older binary workbooks
// (.xls): a small file system of fixed-size sectors chained through an
// allocation table, with a directory of named streams; streams below the
// cut-off size live in 64-byte sectors of a mini stream. Every chain is
// checked against the file: a sector outside it, a chain that loops or is
// shorter than its stream marks the file as damaged, so a crafted file cannot
// make the reading run long or large.
struct CompoundStream {
  enum class Status { Found, NotCompound, Missing, Damaged };
  Status status = Status::Damaged;
  QByteArray bytes;
};

// The first stream of the directory, in directory order, whose name is one of
// `names`.
CompoundStream readCompoundStream(const QByteArray& file, const QStringList& names);

}  // namespace sd::dictionary
