/*
 * Builds the filter dialogs of document lists and pickers from filter descriptions, which are
 * plain data until a dialog is made. Both the list and the picker entry points end in the overload
 * taking a bare description, which creates the dialog and then attaches the caller's callback. The
 * item builders and the insertion helper work on a description, so they have to run before the
 * dialog is created from it; the partner preset works on the finished dialog.
 */
#include "core/document/windows/DocumentFilter.h"

#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

// The first character of the class name is dropped unchecked: Tsp_cgjhglfind_frm gives
// sp_cgjhglfind_frm.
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

dictionary::FilterItem settledFilter(const QString& column, const QString& money) {
  return {.kind = dictionary::FilterKind::Choice,
          .label = money + u"状态"_s,
          .column = column,
          .items = {u"全部"_s, u"已"_s + money, u"未"_s + money},
          .itemValues = {QString(), u"Y"_s, u"N"_s}};
}

// A description without sections stays unchanged, as there is nowhere to put the item.
void insertBeforeDates(dictionary::FilterDescription& filter, const dictionary::FilterItem& item) {
  if (filter.sections.isEmpty()) return;
  for (dictionary::FilterSection& section : filter.sections) {
    for (qsizetype i = 0; i < section.items.size(); ++i) {
      if (section.items[i].kind != dictionary::FilterKind::DateRange) continue;
      section.items.insert(i, item);
      // The insert moves the date range from i to i + 1; without leaving here the loop would meet
      // it again and insert endlessly.
      return;
    }
  }
  filter.sections.last().items << item;
}

dictionary::FilterDialog* createDocumentFilter(
    const DocumentDescriptor& descriptor,
    std::function<void(const QStringList& where, const QVariantList& params)> apply, QWidget* parent) {
  return createPickerFilter(descriptor.filter, descriptor.filterClass(), descriptor.headerTable(), std::move(apply),
                            parent);
}

dictionary::FilterDialog* createPickerFilter(
    const DocumentDescriptor& descriptor, const QString& className, const QString& completionFlag,
    std::function<void(const QStringList& where, const QVariantList& params)> apply, QWidget* parent) {
  // A copy, so the completion choice added for a picker never reaches the descriptor's own filter,
  // which the list window's dialog uses.
  dictionary::FilterDescription filter = descriptor.filter;
  if (!completionFlag.isEmpty() && !filter.sections.isEmpty()) {
    filter.sections.last().items << completionFilter(completionFlag);
  }
  // Passing a description instead of a descriptor selects the overload below, not this one again.
  return createPickerFilter(filter, className, descriptor.headerTable(), std::move(apply), parent);
}

dictionary::FilterDialog* createPickerFilter(
    const dictionary::FilterDescription& filter, const QString& className, const QString& table,
    std::function<void(const QStringList& where, const QVariantList& params)> apply, QWidget* parent) {
  auto* dialog = filterDialog(filter, className, table, parent);
  dialog->listRows = std::move(apply);
  return dialog;
}

void startOnPartner(dictionary::FilterDialog& dialog, const QString& partner) {
  QLineEdit* box = dialog.textBox(u"wldwbh"_s);
  // A filter without a partner code box gives null here and is left alone.
  if (box && !partner.isEmpty()) box->setText(partner);
}

}  // namespace sd::document
