#include "basic/MoneyAccounts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/dictionary/ComboPicker.h"
#include "core/dictionary/FilterDialog.h"
#include "core/dictionary/NameEntryForm.h"

namespace sd::basic {
namespace {

using namespace Qt::StringLiterals;

const dictionary::DictionaryDescriptor& descriptor() {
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
      .suggestionWidth = 103,
      .frozenColumns = 2,
      .columnsButton = true,
      .pickerWidth = 760,
  };
  return d;
}

// The name box, then the number, holder and bank boxes and the remark.
class AccountEntryForm final : public dictionary::NameEntryForm {
 public:
  AccountEntryForm(const dictionary::DictionaryDescriptor& d, QWidget* parent)
      : NameEntryForm(d, parent),
        number_(addBox(u"Edit2"_s, u"帐号"_s)),
        holder_(addBox(u"Edit3"_s, u"开户人"_s)),
        bank_(addBox(u"Edit4"_s, u"开户行"_s)),
        remark_(new QPlainTextEdit(this)) {
    remark_->setObjectName(u"Memo1"_s);
    remark_->setTabChangesFocus(true);
    remark_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    body()->addWidget(new QLabel(u"备注"_s, this));
    body()->addWidget(remark_);
  }

 protected:
  void loadRow(const data::RecordSet& rows, int row) override {
    NameEntryForm::loadRow(rows, row);
    number_->setText(rows.value(row, u"zh"_s).toString());
    holder_->setText(rows.value(row, u"khr"_s).toString());
    bank_->setText(rows.value(row, u"khh"_s).toString());
    remark_->setPlainText(rows.value(row, u"bz"_s).toString());
  }
  void clearBoxes() override {
    NameEntryForm::clearBoxes();
    number_->clear();
    holder_->clear();
    bank_->clear();
    remark_->clear();
  }
  QVariantMap values() const override {
    QVariantMap v = NameEntryForm::values();
    v.insert(u"zh"_s, number_->text());
    v.insert(u"khr"_s, holder_->text());
    v.insert(u"khh"_s, bank_->text());
    v.insert(u"bz"_s, remark_->toPlainText());
    return v;
  }

 private:
  QLineEdit* addBox(const QString& name, const QString& label) {
    body()->addWidget(new QLabel(label, this));
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    body()->addWidget(box);
    saveOnEnter(box);
    return box;
  }

  QLineEdit* number_;
  QLineEdit* holder_;
  QLineEdit* bank_;
  QPlainTextEdit* remark_;
};

class AccountMember final : public dictionary::DictionaryMember {
 public:
  const dictionary::DictionaryDescriptor& descriptor() const override { return basic::descriptor(); }
  dictionary::EntryForm* createEntryForm(QWidget* parent) const override {
    return new AccountEntryForm(descriptor(), parent);
  }
  dictionary::FilterDialog* createFilter() const override {
    return new dictionary::FilterDialog(descriptor(), {{u"帐户名称%"_s, u"zhmc"_s},
                                                       {u"帐号%"_s, u"zh"_s},
                                                       {u"开户人%"_s, u"khr"_s},
                                                       {u"开户行%"_s, u"khh"_s},
                                                       {u"备注%"_s, u"bz"_s}});
  }
  int& pickerStatus() const override { return accountPick().pickerStatus; }
  void storePick(const data::RecordSet& rows, int row) const override {
    accountPick().zhmc = rows.value(row, u"zhmc"_s).toString();
  }
};

}  // namespace

AccountPick& accountPick() {
  static AccountPick record;
  return record;
}

const dictionary::DictionaryMember& accountMember() {
  static const AccountMember member;
  return member;
}

bool pickAccountIntoCombo(QComboBox& combo) {
  return dictionary::pickIntoCombo(accountMember(), combo, [] { return accountPick().zhmc; });
}

}  // namespace sd::basic
