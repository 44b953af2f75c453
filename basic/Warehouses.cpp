/*
 * Fits warehouses into the shared name dictionary by supplying a descriptor, an entry form and a
 * member object. The entry form vets the name and adds a generated code to a new row; the member
 * refuses the deletion of warehouses in use and copies a picked row into the process-wide record.
 * Callers such as the combo box picker read the choice from that record after the picker has
 * closed.
 */
#include "basic/Warehouses.h"

#include <QDate>

#include "core/dictionary/ComboPicker.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/NameEntryForm.h"
#include "core/kinds/DocumentNumber.h"
#include "core/ui/Messages.h"

namespace sd::basic {
namespace {

using namespace Qt::StringLiterals;

const dictionary::DictionaryDescriptor& warehousesDescriptor() {
  static const dictionary::DictionaryDescriptor d = {
      .stem = u"sp_ck"_s,
      .caption = u"仓库信息"_s,
      .action = u"jcxx_ckxx"_s,
      .table = u"sp_ckb"_s,
      .nameColumn = u"ckmc"_s,
      .nameLabel = u"仓库名称"_s,
      .rightCode = u"03a4f1"_s,
      .emptyNameMessage = u"仓库名称不能为空!"_s,
      .duplicateNameMessage = u"已经存在这个仓库名称,请输入另外一个!"_s,
      .helpFolder = u"基础信息\\仓库"_s,
      .helpPage = u"仓库信息.htm"_s,
      .columns = {{u"ckmc"_s, u"仓库名称"_s, 118}},
      .suggestionWidth = 103,
      .pickerHelp = true,
  };
  return d;
}

// The name may not hold the separators of a multi-select filter value.
class WarehouseEntryForm final : public dictionary::NameEntryForm {
 public:
  using NameEntryForm::NameEntryForm;

 protected:
  bool acceptsName(const QString& name) override {
    // Either slash refuses the name, so "A/B" is turned down with a message and "A-B" passes.
    if (name.contains(u'/') || name.contains(u'\\')) {
      ui::information(kWarehouseNameSeparators);
      return false;
    }
    return true;
  }

  // Adds ckbh to the values of the new row. When no code can be drawn, the values stay as they
  // were and false reports the failure after the message.
  bool completeNewRow(const db::Connection& conn, QVariantMap& values) override {
    const QString code = nextWarehouseCode(conn);
    if (code.isEmpty()) {
      ui::information(kWarehouseCodeFailed);
      return false;
    }
    values.insert(u"ckbh"_s, code);
    return true;
  }
};

class WarehouseMember final : public dictionary::DictionaryMember {
 public:
  const dictionary::DictionaryDescriptor& descriptor() const override { return warehousesDescriptor(); }
  dictionary::EntryForm* createEntryForm(QWidget* parent) const override {
    return new WarehouseEntryForm(descriptor(), parent);
  }
  QString deleteRefusal(const db::Connection& conn, const data::RecordSet& rows, int row) const override {
    return warehouseDeleteRefusal(conn, rows.value(row, u"ckbh"_s).toString());
  }
  // The status lives in the static record, not in the member, which is why a const method can hand
  // out a writable reference.
  int& pickerStatus() const override { return warehousePick().pickerStatus; }
  // Writes the code and name only; the record's category and filter fields keep what other pickers
  // left there.
  void storePick(const data::RecordSet& rows, int row) const override {
    warehousePick().ckbh = rows.value(row, u"ckbh"_s).toString();
    warehousePick().ckmc = rows.value(row, u"ckmc"_s).toString();
  }
};

}  // namespace

WarehousePick& warehousePick() {
  static WarehousePick record;
  return record;
}

const dictionary::DictionaryMember& warehouseMember() {
  static const WarehouseMember member;
  return member;
}

QString nextWarehouseCode(const db::Connection& conn) {
  return document::nextDocumentNumber(conn, 1, 4, u"CKBH"_s, u"CK"_s, u"仓库编号"_s, u"sp_ckb"_s, u"ckbh"_s,
                                      QDate::currentDate());
}

QString warehouseDeleteRefusal(const db::Connection& conn, const QString& ckbh) {
  // One stock row is enough to refuse, so the wider search on the server runs only when there is
  // none.
  if (conn.queryOne(u"select 1 from sp_spkcb where ckbh = ? limit 1"_s, {ckbh})) return kWarehouseHasStock;
  if (conn.scalar(u"select sp_warehouse_in_use(?)"_s, {ckbh}).toBool()) return kWarehouseInDocuments;
  return {};
}

bool pickWarehouseIntoCombo(QComboBox& combo) {
  // The name is passed as a function because the record is filled during the pick; a plain
  // argument would be read before it.
  return dictionary::pickIntoCombo(warehouseMember(), combo, [] { return warehousePick().ckmc; });
}

}  // namespace sd::basic
