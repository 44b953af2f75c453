#include "core/document/windows/DocumentRegistry.h"

#include <algorithm>

#include "core/document/windows/DocumentDescriptor.h"
#include "core/document/windows/DocumentListWindow.h"
#include "core/ui/WindowRegistry.h"

namespace sd::document {

namespace {

QList<DescriptorSource>& sources() {
  static QList<DescriptorSource> list;
  return list;
}

// The position of a kind in the catalogue; kinds outside it go last.
qsizetype catalogueIndex(const DocumentKind* kind) {
  const std::span<const DocumentKind> kinds = documentKinds();
  for (qsizetype i = 0; i < qsizetype(kinds.size()); ++i) {
    if (&kinds[i] == kind) return i;
  }
  return qsizetype(kinds.size());
}

}  // namespace

void registerDocument(DescriptorSource source) {
  if (!sources().contains(source)) sources().append(source);
  ui::registerWindow(source().listClass(), [source] { return new DocumentListWindow(source()); });
}

QList<const DocumentDescriptor*> documentDescriptors() {
  QList<const DocumentDescriptor*> out;
  for (const DescriptorSource source : sources()) out.append(&source());
  std::stable_sort(out.begin(), out.end(), [](const DocumentDescriptor* a, const DocumentDescriptor* b) {
    return catalogueIndex(a->kind) < catalogueIndex(b->kind);
  });
  return out;
}

const DocumentDescriptor* findDescriptor(QStringView code) {
  for (const DescriptorSource source : sources()) {
    const DocumentDescriptor& d = source();
    if (d.kind && d.kind->code == code) return &d;
  }
  return nullptr;
}

}  // namespace sd::document
