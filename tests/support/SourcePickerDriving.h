#pragma once

#include <gtest/gtest.h>

#include "core/data/RecordSet.h"
#include "core/dictionary/GlobalForms.h"
#include "core/document/windows/DocumentHost.h"
#include "core/document/windows/SourcePicker.h"
#include "tests/support/RowsHost.h"

namespace sd::test {

// The source picker `d` (created on first use) writing into `target`, on
// its opening list.
inline document::SourcePicker& sourcePickerOver(const document::SourcePickerDescriptor& d,
                                                document::DocumentTarget* target) {
  auto& p =
      dictionary::obtainGlobalForm<document::SourcePicker>(d.className, [&d] { return new document::SourcePicker(d); });
  EXPECT_TRUE(p.isReady());
  p.setTarget(target);
  p.showOpening();
  return p;
}

// Makes a document the picker's current one, and a line of it current (none
// for -1).
inline void selectSource(document::SourcePicker& p, const QString& djbh, int line = 0) {
  data::RecordSet& rows = p.headerRows();
  const int row = rows.findRow(QStringLiteral("djbh"), djbh);
  ASSERT_GE(row, 0) << djbh.toStdString();
  rows.setCurrentRow(row);
  if (line < 0) return;
  ASSERT_LT(line, p.browser().lines().rowCount());
  p.browser().lines().setCurrentRow(line);
}

}  // namespace sd::test
