/*
 * Serves the flat dictionaries from tables indexed by the FlatDictionary value: descriptors,
 * result records, and members that tie one of each together. The tables are static and built at
 * first use, the member table from the other two. A pick travels from storePick into the
 * dictionary's FlatPick, from which pickIntoCombo takes the name for the combo box.
 */
#include "core/dictionary/FlatDictionaries.h"

#include <array>

#include "core/dictionary/ComboPicker.h"
#include "core/dictionary/NameEntryForm.h"

namespace sd::dictionary {
namespace {

using namespace Qt::StringLiterals;

// The seven flat dictionaries. Everything else about their windows derives
// from these rows.
const QList<DictionaryDescriptor>& descriptors() {
  // The rows must stand in the order of the FlatDictionary enumerators. They carry no enumerator
  // themselves, so swapped rows would still compile and hand out the wrong dictionary.
  static const QList<DictionaryDescriptor> list = {
      {.stem = u"sp_zffs"_s, .caption = u"支付方式"_s, .action = u"jcxx_zffs"_s, .table = u"sp_zffsb"_s,
       .nameColumn = u"zffs"_s, .nameLabel = u"支付方式"_s, .rightCode = u"03a5f1"_s,
       .emptyNameMessage = u"支付方式不能为空!"_s,
       .duplicateNameMessage = u"已经存在这个支付方式,请输入另外一个!"_s,
       .helpFolder = u"基础信息\\财务"_s, .helpPage = u"支付方式.htm"_s},
      {.stem = u"sp_jzfs"_s, .caption = u"结帐方式"_s, .action = u"jcxx_jzfs"_s, .table = u"sp_jzfsb"_s,
       .nameColumn = u"jzfs"_s, .nameLabel = u"结帐方式"_s, .rightCode = u"03a2f4"_s,
       .emptyNameMessage = u"结帐方式不能为空!"_s,
       .duplicateNameMessage = u"已经存在这个结帐方式,请输入另外一个!"_s,
       .helpFolder = u"基础信息\\往来单位"_s, .helpPage = u"结帐方式.htm"_s},
      {.stem = u"sp_wldwly"_s, .caption = u"往来单位来源"_s, .action = u"jcxx_wldwly"_s,
       .table = u"sp_wldwlyb"_s, .nameColumn = u"wldwly"_s, .nameLabel = u"往来单位来源"_s,
       .rightCode = u"03a2f6"_s, .emptyNameMessage = u"往来单位来源不能为空!"_s,
       .duplicateNameMessage = u"已经存在这个往来单位来源,请输入另外一个!"_s,
       .helpFolder = u"基础信息\\往来单位"_s, .helpPage = u"往来单位来源.htm"_s},
      {.stem = u"sp_dw"_s, .caption = u"商品单位信息"_s, .action = u"jcxx_spdwxx"_s, .table = u"sp_dwb"_s,
       .nameColumn = u"dwmc"_s, .nameLabel = u"单位名称"_s, .rightCode = u"03a3f7"_s,
       .emptyNameMessage = u"单位名称不能为空!"_s,
       .duplicateNameMessage = u"已经存在这个单位名称,请输入另外一个!"_s,
       .helpFolder = u"基础信息\\商品"_s, .helpPage = u"商品单位信息.htm"_s},
      {.stem = u"sp_rklb"_s, .caption = u"入库类别"_s, .action = u"kcgl_rklb"_s, .table = u"sp_rklbb"_s,
       .nameColumn = u"rklb"_s, .nameLabel = u"入库类别"_s, .rightCode = u"06b9f4"_s,
       .emptyNameMessage = u"入库类别不能为空!"_s,
       .duplicateNameMessage = u"已经存在这个入库类别,请输入另外一个!"_s,
       .helpFolder = u"库存管理\\其它入库"_s, .helpPage = u"入库类别.htm"_s},
      {.stem = u"sp_cklb"_s, .caption = u"出库类别"_s, .action = u"kcgl_cklb"_s, .table = u"sp_cklbb"_s,
       .nameColumn = u"cklb"_s, .nameLabel = u"出库类别"_s, .rightCode = u"06c1f4"_s,
       .emptyNameMessage = u"出库类别不能为空!"_s,
       .duplicateNameMessage = u"已经存在这个出库类别,请输入另外一个!"_s,
       .helpFolder = u"库存管理\\其它出库"_s, .helpPage = u"出库类别.htm"_s},
      {.stem = u"sp_kctzyy"_s, .caption = u"库存调整原因"_s, .action = u"kcgl_kctzyy"_s,
       .table = u"sp_kctzyyb"_s, .nameColumn = u"kctzyy"_s, .nameLabel = u"库存调整原因"_s,
       .rightCode = u"06a9f4"_s, .emptyNameMessage = u"库存调整原因不能为空!"_s,
       .duplicateNameMessage = u"已经存在这个库存调整原因,请输入另外一个!"_s,
       .helpFolder = u"库存管理\\库存调整"_s, .helpPage = u"库存调整原因.htm"_s},
  };
  return list;
}

// The enumerators have no explicit values and so count from 0: Units is 3 and finds the fourth
// row, "sp_dw".
int indexOf(FlatDictionary which) { return static_cast<int>(which); }

// The hooks of a flat dictionary: the name-only entry form, a filter on the
// name, and a picker that returns the name.
class FlatMember final : public DictionaryMember {
 public:
  // Both arguments are kept by reference, so they must outlive the member; the elements of the
  // static tables do.
  FlatMember(const DictionaryDescriptor& d, FlatPick& pick) : d_(d), pick_(pick) {}

  const DictionaryDescriptor& descriptor() const override { return d_; }
  EntryForm* createEntryForm(QWidget* parent) const override { return new NameEntryForm(d_, parent); }
  int& pickerStatus() const override { return pick_.pickerStatus; }
  // Reads the name through the descriptor's nameColumn, so one class fits every row of the table,
  // and overwrites the name picked before.
  void storePick(const data::RecordSet& rows, int row) const override {
    pick_.name = rows.value(row, d_.nameColumn).toString();
  }

 private:
  const DictionaryDescriptor& d_;
  FlatPick& pick_;
};

// Must match the number of enumerators, descriptor rows and make() calls below. A new dictionary
// needs an enumerator, a row at the same position, an entry in flatDictionaries(), a higher count
// here and one more make().
constexpr int kCount = 7;

// The array never grows, so a reference to a record handed out by flatPick stays valid while the
// program runs.
std::array<FlatPick, kCount>& picks() {
  static std::array<FlatPick, kCount> records;
  return records;
}

}  // namespace

const QList<FlatDictionary>& flatDictionaries() {
  static const QList<FlatDictionary> list = {
      FlatDictionary::PaymentMethods,    FlatDictionary::SettlementMethods, FlatDictionary::PartnerSources,
      FlatDictionary::Units,             FlatDictionary::ReceiptCategories, FlatDictionary::IssueCategories,
      FlatDictionary::AdjustReasons};
  return list;
}

const DictionaryDescriptor& flatDescriptor(FlatDictionary which) { return descriptors().at(indexOf(which)); }

FlatPick& flatPick(FlatDictionary which) { return picks().at(indexOf(which)); }

const DictionaryMember& flatMember(FlatDictionary which) {
  // The initializer calls descriptors() and picks(), so both tables are complete before the
  // members refer to them, and as statics they are destroyed after the members.
  static const std::array<FlatMember, kCount> members = [] {
    const auto make = [](int i) { return FlatMember(descriptors().at(i), picks().at(i)); };
    // A FlatMember has reference members and no default constructor, so it can't be assigned
    // later; the array has to be filled in one expression.
    return std::array<FlatMember, kCount>{make(0), make(1), make(2), make(3), make(4), make(5), make(6)};
  }();
  return members.at(indexOf(which));
}

bool pickIntoCombo(FlatDictionary which, QComboBox& combo) {
  const FlatPick& pick = flatPick(which);
  // Three arguments select the other overload. The lambda holds the record by reference and reads
  // the name when called, so it sees what storePick has written by then.
  return pickIntoCombo(flatMember(which), combo, [&pick] { return pick.name; });
}

}  // namespace sd::dictionary
