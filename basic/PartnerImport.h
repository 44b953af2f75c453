#pragma once

#include <QDateTime>

#include "core/data/RecordSet.h"
#include "core/dictionary/WorkbookImport.h"

class QWidget;

namespace sd::basic {

// The partner import (Tsp_wldwdr_frm "导入往来单位信息"): partners, each with
// at most one contact, from the 33 columns of the partner template into
// sp_wldwb and sp_wldw_lxrb, all rows in one transaction. Codes come from the
// counter "WLDWBH" while partner codes are automatic; category, region and
// industry codes are looked up by name; source, settlement method and
// currency must be listed (the currency is dropped while multiple currencies
// are off). The option "名称重复提示" asks before a name that already exists.
// Codes and names of earlier rows of the file count as existing.
class PartnerImport final : public dictionary::WorkbookImportMember {
 public:
  PartnerImport();
  const dictionary::WorkbookImportDescriptor& descriptor() const override;
  void begin(const dictionary::ImportContext& context) override;
  void prepare(const dictionary::ImportContext& context, const QList<dictionary::ImportRow>& rows) override;
  dictionary::RowVerdict checkRow(const dictionary::ImportContext& context, const dictionary::ImportRow& row) override;
  void write(const dictionary::ImportContext& context, QList<QVariantMap>& rows) override;

 private:
  QDateTime stamp_;
  bool automatic_ = false;
  dictionary::ImportKeys codes_;
  dictionary::ImportKeys names_;
  // The dictionaries a row's names are looked up in.
  dictionary::ImportLookup categories_;
  dictionary::ImportLookup regions_;
  dictionary::ImportLookup industries_;
  dictionary::ImportLookup sources_;
  dictionary::ImportLookup settlements_;
  dictionary::ImportLookup currencies_;
  dictionary::ImportCodeSeries series_;
  // Contacts of the rows the batch accepted.
  QList<QVariantMap> contacts_;
};

// Shows the import dialog modally over the partner list; `target` is read
// again after each import.
void runPartnerImport(data::RecordSet& target, QWidget* parent);

}  // namespace sd::basic
