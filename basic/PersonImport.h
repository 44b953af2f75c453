#pragma once

#include "core/data/RecordSet.h"
#include "core/dictionary/WorkbookImport.h"

class QWidget;

namespace sd::basic {

// The personnel import (Tsp_rydr_frm "导入人员信息"): persons from the
// columns "人员编号", "人员姓名", "所在部门", "职位名称" and "备注" into sp_ryb,
// with the person entry form's rules; codes come from the counter "RYBH"
// while person codes are automatic, the department code is looked up by
// name. The option "姓名重复提示" asks before a name that already exists.
// Codes and names of earlier rows of the file count as existing.
class PersonImport final : public dictionary::WorkbookImportMember {
 public:
  const dictionary::WorkbookImportDescriptor& descriptor() const override;
  void begin(const dictionary::ImportContext& context) override;
  void prepare(const dictionary::ImportContext& context, const QList<dictionary::ImportRow>& rows) override;
  dictionary::RowVerdict checkRow(const dictionary::ImportContext& context, const dictionary::ImportRow& row) override;
  void write(const dictionary::ImportContext& context, QList<QVariantMap>& rows) override;

 private:
  bool automatic_ = false;
  dictionary::ImportKeys codes_{QStringLiteral("select 1 from sp_ryb where rybh = t.v limit 1")};
  dictionary::ImportKeys names_{QStringLiteral("select 1 from sp_ryb where ryxm = t.v limit 1")};
  dictionary::ImportLookup departments_{QStringLiteral("select bmbh from sp_bmb where bmmc = t.v order by id limit 1")};
  dictionary::ImportCodeSeries series_{QStringLiteral("RYBH")};
};

// Shows the import dialog modally over the personnel list; `target` is read
// again after each import.
void runPersonImport(data::RecordSet& target, QWidget* parent);

}  // namespace sd::basic
