/*
 * Keeps one list of descriptor functions for the whole program and answers lookups over it, by
 * catalogue order or by kind code. Registration appends a source once, gives the window registry a
 * factory for its list window and passes its captions on. Lookups call the sources afresh, so they
 * find just the kinds registered before them.
 */
#include "core/document/windows/DocumentRegistry.h"

#include <algorithm>

#include "core/db/ColumnCaptions.h"
#include "core/document/windows/DocumentDescriptor.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/kinds/MoneySides.h"
#include "core/ui/WindowRegistry.h"

namespace sd::document {

namespace {

// Built on the first call, so a registration during static initialisation finds the list ready.
QList<DescriptorSource>& sources() {
  static QList<DescriptorSource> list;
  return list;
}

// The position of a kind in the catalogue; kinds outside it go last.
qsizetype catalogueIndex(const DocumentKind* kind) {
  const std::span<const DocumentKind> kinds = documentKinds();
  for (qsizetype i = 0; i < qsizetype(kinds.size()); ++i) {
    // Compares addresses, not codes: a copy of a catalogue entry counts as outside it.
    if (&kinds[i] == kind) return i;
  }
  return qsizetype(kinds.size());
}

}  // namespace

void registerDocument(DescriptorSource source) {
  if (!sources().contains(source)) sources().append(source);
  // The factory holds the function pointer and fetches the descriptor when a window is made.
  ui::registerWindow(source().listClass(), [source] { return new DocumentListWindow(source()); });
  addColumnCaptions(source());
}

void addColumnCaptions(const DocumentDescriptor& d) {
  const auto add = [](const QString& table, const QList<grid::GridColumn>& columns) {
    // Removes the level separator from a copy of the title: "A|B" becomes "AB".
    for (const grid::GridColumn& c : columns) db::addColumnCaption(table, c.field, QString(c.title).remove(u'|'));
  };
  const QString header = d.headerTable();
  for (const HeaderBox& b : d.header) db::addColumnCaption(header, b.column, b.caption);
  add(header, d.headerColumns);
  // What the vouchers settle on a document: its paid amount (已收金额), an
  // order's deposit received (已收订金).
  if (const MoneySide* side = moneySideOf(*d.kind); side && !d.kind->paidColumn.isEmpty()) {
    const QString paid = d.kind->paidColumn.toString();
    db::addColumnCaption(header, paid, side->done + (paid == u"cwyje" ? QStringLiteral("订金") : QStringLiteral("金额")));
  }
  for (const DocumentLines& set : d.lineSets()) {
    add(set.table, set.shape->entryColumns);
    add(set.table, set.shape->listColumns);
  }
}

QList<const DocumentDescriptor*> documentDescriptors() {
  QList<const DocumentDescriptor*> out;
  for (const DescriptorSource source : sources()) out.append(&source());
  // Kinds outside a catalogue of 3 all get index 3; the stable sort keeps them in registration
  // order.
  std::stable_sort(out.begin(), out.end(), [](const DocumentDescriptor* a, const DocumentDescriptor* b) {
    return catalogueIndex(a->kind) < catalogueIndex(b->kind);
  });
  return out;
}

const DocumentDescriptor* findDescriptor(QStringView code) {
  for (const DescriptorSource source : sources()) {
    const DocumentDescriptor& d = source();
    // A descriptor without a kind is passed over; the code must match exactly, case included.
    if (d.kind && d.kind->code == code) return &d;
  }
  return nullptr;
}

}  // namespace sd::document
