#include "core/document/windows/DocumentFilter.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

dictionary::FilterDialog* filterDialog(const dictionary::FilterDescription& filter, const QString& className,
                                       const QString& table, QWidget* parent) {
  // The form name (the class without its "T") is the dialog's object name.
  const dictionary::FilterTarget target{className.mid(1), u"查询"_s, table, u"id desc"_s};
  return new dictionary::FilterDialog(filter, target, parent);
}

}  // namespace

dictionary::FilterItem completionFilter(const QString& column) {
  return {.kind = dictionary::FilterKind::Choice,
          .label = u"执行情况"_s,
          .column = column,
          .items = {u"全部"_s, u"已完成"_s, u"未完成"_s},
          .itemValues = {QString(), u"Y"_s, u"N"_s}};
}

dictionary::FilterDialog* createDocumentFilter(
    const DocumentDescriptor& descriptor,
    std::function<void(const QStringList& where, const QVariantList& params)> apply, QWidget* parent) {
  auto* dialog = filterDialog(descriptor.filter, descriptor.filterClass(), descriptor.headerTable(), parent);
  dialog->listRows = std::move(apply);
  return dialog;
}

dictionary::FilterDialog* createPickerFilter(
    const DocumentDescriptor& descriptor, const QString& className, const QString& completionFlag,
    std::function<void(const QStringList& where, const QVariantList& params)> apply, QWidget* parent) {
  dictionary::FilterDescription filter = descriptor.filter;
  if (!completionFlag.isEmpty() && !filter.sections.isEmpty()) {
    filter.sections.last().items << completionFilter(completionFlag);
  }
  auto* dialog = filterDialog(filter, className, descriptor.headerTable(), parent);
  dialog->listRows = std::move(apply);
  return dialog;
}

}  // namespace sd::document
