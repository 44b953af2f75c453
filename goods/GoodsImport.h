#pragma once

#include <QDateTime>
#include <QHash>

#include "core/data/RecordSet.h"
#include "core/dictionary/WorkbookImport.h"

class QWidget;

namespace sd::goods {

// The goods import (Tsp_spdr_frm "导入商品信息"): goods from the 21 columns of
// the goods template into sp_spb, all rows in one transaction, with the
// goods rules: codes typed in the file must be new and usable as picture
// folder names, or come from the counter "SPBH" while goods codes are
// automatic; category and unit must be known by name, the default supplier by
// code (its name is taken from the partner); prices are rounded by the price
// format, limits and reasonable stock by the quantity format. The option
// "名称重复提示" asks before a name that already exists. Codes and names of
// earlier rows of the file count as existing; a code another client stores
// while the file is imported refuses its row as a stored one does.
class GoodsImport : public dictionary::WorkbookImportMember {
 public:
  const dictionary::WorkbookImportDescriptor& descriptor() const override;
  void begin(const dictionary::ImportContext& context) override;
  void prepare(const dictionary::ImportContext& context, const QList<dictionary::ImportRow>& rows) override;
  dictionary::RowVerdict checkRow(const dictionary::ImportContext& context, const dictionary::ImportRow& row) override;
  void write(const dictionary::ImportContext& context, QList<QVariantMap>& rows) override;

 private:
  QDateTime stamp_;
  bool automatic_ = false;
  dictionary::ImportKeys codes_{QStringLiteral("select 1 from sp_spb where spbh = t.v limit 1")};
  dictionary::ImportKeys names_{QStringLiteral("select 1 from sp_spb where spmc = t.v limit 1")};
  dictionary::ImportLookup categories_{
      QStringLiteral("select flbh from sp_flb where flmc = t.v order by flbh limit 1")};
  dictionary::ImportLookup units_{QStringLiteral("select 1 from sp_dwb where dwmc = t.v limit 1")};
  dictionary::ImportLookup suppliers_{
      QStringLiteral("select coalesce(wldwmc, '') from sp_wldwb where wldwbh = t.v order by id limit 1")};
  dictionary::ImportCodeSeries series_{QStringLiteral("SPBH")};
  // The sheet row of each code the batch accepted.
  QHash<QString, int> sheetRows_;
};

// Shows the import dialog modally over the goods list; `target` is read again
// after each import.
void runGoodsImport(data::RecordSet& target, QWidget* parent);

}  // namespace sd::goods
