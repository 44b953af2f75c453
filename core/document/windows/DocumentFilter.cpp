#include "core/document/windows/DocumentFilter.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {

dictionary::FilterDialog* createDocumentFilter(
    const DocumentDescriptor& descriptor,
    std::function<void(const QStringList& where, const QVariantList& params)> apply, QWidget* parent) {
  // The form name (the class without its "T") is the dialog's object name.
  const dictionary::FilterTarget target{descriptor.filterClass().mid(1), u"查询"_s, descriptor.headerTable(),
                                        u"id desc"_s};
  auto* dialog = new dictionary::FilterDialog(descriptor.filter, target, parent);
  dialog->listRows = std::move(apply);
  return dialog;
}

}  // namespace sd::document
