/*
 * Builds the descriptors for the three uses of a picker: drawing lines from a source, naming a
 * document, and copying lines. Each builder sets only the fields its use needs and leaves the
 * others at their declared defaults. The descriptor keeps the address of `source`, which must
 * therefore outlive it.
 */
#include "core/document/windows/SourcePickerDescriptor.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

// Tsp_cgjhglselect_frm: Tsp_cgjhglselectfind_frm.
QString filterClassOf(const QString& className) { return className.chopped(4) + u"find_frm"_s; }

// The completion flag that a later kind sets on documents of `source`.
QString completionFlagOf(const DocumentKind& source) {
  // The first match in catalogue order wins; kinds drawing on the source without a flag are passed
  // over.
  for (const DocumentKind& k : documentKinds()) {
    if (k.sourceKind == source.code && !k.completionFlag.isEmpty()) return k.completionFlag.toString();
  }
  return {};
}

}  // namespace

SourcePickerDescriptor sourcePickerOf(const DocumentDescriptor& source, QStringView target, const QString& className,
                                      const QString& executedCaption, const QString& partnerName) {
  const DocumentKind* kind = findKind(target);
  // `target` must be a catalogued kind that draws on `source`; only builds with assertions enabled
  // check this.
  Q_ASSERT(kind && kind->sourceKind == source.kind->code);
  return {.source = &source,
          .className = className,
          .filterClass = filterClassOf(className),
          .executedColumn = kind->executedColumn.toString(),
          .executedCaption = executedCaption,
          .completionFlag = kind->completionFlag.toString(),
          .refusesNegativeLines = movesStock(*source.kind),
          .optionSection = source.code() + u"gl"_s,
          .partnerName = partnerName,
          .samePartnerOnly = source.kind->family == DocumentFamily::Trade};
}

SourcePickerDescriptor numberPickerOf(const DocumentDescriptor& source, const QString& className,
                                      const QString& column) {
  // A non-empty `numberColumn` is what makes namesDocument() true.
  return {.source = &source,
          .className = className,
          .filterClass = filterClassOf(className),
          .numberColumn = column,
          .optionSection = source.code() + u"gl"_s,
          .headerFooterRows = 1};
}

SourcePickerDescriptor copyPickerOf(const DocumentDescriptor& source, const QString& className,
                                    const QString& partnerName) {
  // With no target kind to ask, the flag is looked up from the source's side. It goes into
  // `shownFlag`, so `completionFlag` stays empty.
  return {.source = &source,
          .className = className,
          .filterClass = filterClassOf(className),
          .copy = true,
          .shownFlag = completionFlagOf(*source.kind),
          .optionSection = source.code() + u"gl"_s,
          .partnerName = partnerName};
}

}  // namespace sd::document
