/*
 * Maintains the money accounts almost entirely by description: one descriptor supplies the list
 * columns, the entry boxes, the filter and the texts, and the common name form does the editing.
 * The member class ties this to the shared pick record, into which the picker writes and from
 * which pickAccountIntoCombo() reads the chosen name.
 */
#include "basic/MoneyAccounts.h"


#include "core/dictionary/ComboPicker.h"
#include "core/dictionary/NameEntryForm.h"

namespace sd::basic {
namespace {

using namespace Qt::StringLiterals;
using enum dictionary::FilterKind;


// The name has no entry among the fields because nameColumn and nameLabel already describe it to
// the name form. The other four columns appear in the list, the entry fields and the filter, so a
// new column usually needs an entry in all three, besides its place in the table.
const dictionary::DictionaryDescriptor& moneyAccountsDescriptor() {
  static const dictionary::DictionaryDescriptor d = {
      .stem = u"sp_zhxx"_s,
      .caption = u"帐户信息"_s,
      .action = u"jcxx_zhxx"_s,
      .table = u"sp_zhxxb"_s,
      .nameColumn = u"zhmc"_s,
      .nameLabel = u"帐户名称"_s,
      .rightCode = u"03a5f2"_s,
      .emptyNameMessage = u"帐户名称不能为空!"_s,
      .duplicateNameMessage = u"已经存在这个帐户名称,请输入另外一个!"_s,
      .helpFolder = u"基础信息\\财务"_s,
      .helpPage = u"帐户信息.htm"_s,
      .columns = {{u"zhmc"_s, u"帐户名称"_s, 120},
                  {u"zh"_s, u"帐号"_s, 180},
                  {u"khr"_s, u"开户人"_s, 60},
                  {u"khh"_s, u"开户行"_s, 200},
                  {u"bz"_s, u"备注"_s, 150}},
      .fields = {{.kind = dictionary::FieldKind::Text, .label = u"帐号"_s, .column = u"zh"_s, .name = u"Edit2"_s},
                 {.kind = dictionary::FieldKind::Text, .label = u"开户人"_s, .column = u"khr"_s, .name = u"Edit3"_s},
                 {.kind = dictionary::FieldKind::Text, .label = u"开户行"_s, .column = u"khh"_s, .name = u"Edit4"_s},
                 {.kind = dictionary::FieldKind::Memo, .label = u"备注"_s, .column = u"bz"_s, .name = u"Memo1"_s}},
      .suggestionWidth = 103,
      .frozenColumns = 2,
      .columnsButton = true,
      .filter = {.sections = {{.items = {{Contains, u"帐户名称%"_s, u"zhmc"_s},
                                         {Contains, u"帐号%"_s, u"zh"_s},
                                         {Contains, u"开户人%"_s, u"khr"_s},
                                         {Contains, u"开户行%"_s, u"khh"_s},
                                         {Contains, u"备注%"_s, u"bz"_s}}}}},
      .pickerWidth = 760,
  };
  return d;
}

class AccountMember final : public dictionary::DictionaryMember {
 public:
  const dictionary::DictionaryDescriptor& descriptor() const override { return moneyAccountsDescriptor(); }
  // The plain name form is enough here, since the additional boxes come from the descriptor's
  // fields and need no checks of their own.
  dictionary::EntryForm* createEntryForm(QWidget* parent) const override {
    return new dictionary::NameEntryForm(descriptor(), parent);
  }
  int& pickerStatus() const override { return accountPick().pickerStatus; }
  // Keeps the name alone; the account number, holder and bank of the picked row are not passed on.
  void storePick(const data::RecordSet& rows, int row) const override {
    accountPick().zhmc = rows.value(row, u"zhmc"_s).toString();
  }
};

}  // namespace

// The record lives until the program ends and is shared by all account pickers, so each pick
// replaces the last.
AccountPick& accountPick() {
  static AccountPick record;
  return record;
}

const dictionary::DictionaryMember& accountMember() {
  static const AccountMember member;
  return member;
}

// The name is fetched through a lambda so that it is read after the pick and not before it.
bool pickAccountIntoCombo(QComboBox& combo) {
  return dictionary::pickIntoCombo(accountMember(), combo, [] { return accountPick().zhmc; });
}

}  // namespace sd::basic
