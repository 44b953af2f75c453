#include "core/document/windows/DocumentFilter.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/data/SqlNames.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

dictionary::FilterDialog* filterDialog(const DocumentDescriptor& descriptor, const QString& className,
                                       QWidget* parent) {
  // The form name (the class without its "T") is the dialog's object name.
  const dictionary::FilterTarget target{className.mid(1), u"查询"_s, descriptor.headerTable(), u"id desc"_s};
  return new dictionary::FilterDialog(descriptor.filter, target, parent);
}

}  // namespace

dictionary::FilterDialog* createDocumentFilter(
    const DocumentDescriptor& descriptor,
    std::function<void(const QStringList& where, const QVariantList& params)> apply, QWidget* parent) {
  auto* dialog = filterDialog(descriptor, descriptor.filterClass(), parent);
  dialog->listRows = std::move(apply);
  return dialog;
}

dictionary::FilterDialog* createPickerFilter(
    const DocumentDescriptor& descriptor, const QString& className, const QString& completionFlag,
    std::function<void(const QStringList& where, const QVariantList& params)> apply, QWidget* parent) {
  auto* dialog = filterDialog(descriptor, className, parent);
  if (completionFlag.isEmpty()) {
    dialog->listRows = std::move(apply);
    return dialog;
  }
  data::requireSqlIdentifier(completionFlag);
  auto* group = new QGroupBox(u"执行情况"_s, dialog);
  group->setObjectName(u"RadioGroup1"_s);
  auto* all = new QRadioButton(u"全部"_s, group);
  auto* done = new QRadioButton(u"已完成"_s, group);
  auto* open = new QRadioButton(u"未完成"_s, group);
  all->setChecked(true);
  auto* row = new QHBoxLayout(group);
  for (QRadioButton* b : {all, done, open}) row->addWidget(b);
  row->addStretch();
  // Above the buttons, the dialog's last row.
  if (auto* layout = qobject_cast<QVBoxLayout*>(dialog->layout())) layout->insertWidget(layout->count() - 1, group);
  dialog->listRows = [apply = std::move(apply), completionFlag, done, open](QStringList where, QVariantList params) {
    if (done->isChecked() || open->isChecked()) {
      where << completionFlag + u" = ?"_s;
      params << (done->isChecked() ? u"Y"_s : u"N"_s);
    }
    apply(where, params);
  };
  return dialog;
}

}  // namespace sd::document
