/*
 * Builds the filter box that chooses among document kinds and puts it into a report's filter.
 * addKindFilterBox asks kindFilterItem for the item, which looks up each kind's caption and number
 * prefix and takes its picker from slotOf. The slots are shared by the whole process and keyed by
 * picker class, so reports naming the same class share one picker, its status and its result. A
 * slot once taken is kept, and misuse such as an unknown kind or mixed prefix lengths throws.
 */
#include "core/document/kindreports/KindFilterBox.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "core/dictionary/MultiSelectPicker.h"
#include "core/document/windows/DocumentDescriptor.h"
#include "core/kinds/DocumentKinds.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {
namespace {

// The key of the box among the filter's values.
const QString kBoxKey = u"djlx"_s;

// A picker of kinds and its result record. The pickers and filter boxes
// take plain functions, so each picker made lives in one of a few slots,
// whose functions are instantiated once.
struct Slot {
  dictionary::MultiSelectDescriptor descriptor;
  QStringList captions;
  int pickerStatus = 0;
  QString value;
};

// Counts distinct picker classes, not boxes: a seventeenth class makes slotOf throw.
constexpr std::size_t kSlots = 16;

// The array never moves or grows, so the references handed out by the slot descriptors stay valid.
std::array<Slot, kSlots>& pickerSlots() {
  static std::array<Slot, kSlots> all;
  return all;
}

std::size_t& slotsUsed() {
  static std::size_t used = 0;
  return used;
}

// The slot number is a template argument because a lambda that captured it could not become a
// plain function.
template <std::size_t I>
dictionary::FilterPicker slotPicker() {
  return {[](QString& value, QString&) { return dictionary::pickKindFilter(pickerSlots()[I].descriptor, value); },
          [] { dictionary::freeKindFilterPicker(pickerSlots()[I].descriptor); }};
}

template <std::size_t I>
dictionary::MultiSelectDescriptor slotDescriptor(const QString& className, const QString& label) {
  return {.className = className,
          .caption = u"选择"_s + label,
          .table = {},
          .nameColumn = {},
          .nameLabel = label,
          .pickerStatus = []() -> int& { return pickerSlots()[I].pickerStatus; },
          .resultField = []() -> QString& { return pickerSlots()[I].value; },
          .items = [] { return pickerSlots()[I].captions; }};
}

struct SlotFunctions {
  dictionary::FilterPicker picker;
  dictionary::MultiSelectDescriptor (*descriptor)(const QString& className, const QString& label);
};

template <std::size_t... I>
std::array<SlotFunctions, kSlots> slotFunctions(std::index_sequence<I...>) {
  return {SlotFunctions{slotPicker<I>(), &slotDescriptor<I>}...};
}

const std::array<SlotFunctions, kSlots>& functions() {
  static const std::array<SlotFunctions, kSlots> all = slotFunctions(std::make_index_sequence<kSlots>());
  return all;
}

// The slot of a picker class, filled with its kinds at first.
std::size_t slotOf(const KindFilterBox& box, const QStringList& captions) {
  // A class already known keeps its first label; its captions must match in order too, since the
  // slot holds one list.
  for (std::size_t i = 0; i < slotsUsed(); ++i) {
    if (pickerSlots()[i].descriptor.className == box.pickerClass) {
      if (pickerSlots()[i].captions != captions) throw std::invalid_argument("a kind picker lists other kinds elsewhere");
      return i;
    }
  }
  if (slotsUsed() == kSlots) throw std::length_error("too many kind pickers");
  const std::size_t i = slotsUsed()++;
  pickerSlots()[i].descriptor = functions()[i].descriptor(box.pickerClass, box.label);
  pickerSlots()[i].captions = captions;
  return i;
}

}  // namespace

KindFilterBox kindFilterBoxOf(const MoneySide& side) { return {side.documents, side.kindPicker}; }

dictionary::FilterItem kindFilterItem(const QList<QStringView>& kinds, const KindFilterBox& box) {
  QStringList captions;
  QStringList prefixes;
  for (QStringView code : kinds) {
    const DocumentKind* kind = findKind(code);
    if (!kind) throw std::invalid_argument("no such kind");
    // The match cuts one fixed length from the number: with two-letter prefixes it is
    // left(a.djbh::text, 2), which could never equal a three-letter one.
    if (!prefixes.isEmpty() && kind->prefix.size() != prefixes.first().size()) {
      throw std::invalid_argument("kinds of one box share a prefix length");
    }
    captions << kind->caption.toString();
    prefixes << kind->prefix.toString();
  }
  // Must come before prefixes.first() below, which needs a non-empty list.
  if (prefixes.isEmpty()) throw std::invalid_argument("a kind box lists kinds");
  // Numbers are drawn in capitals: their first letters are the prefix.
  const QString prefix = u"left(a.djbh::text, "_s + QString::number(prefixes.first().size()) + u")"_s;
  // Captions and prefixes run parallel: the caption at index i stands for the prefix at index i.
  return {.kind = dictionary::FilterKind::KindList,
          .label = box.label,
          .column = kBoxKey,
          .items = captions,
          .picker = functions()[slotOf(box, captions)].picker,
          .match = prefix,
          .pickCaption = u"多单据"_s,
          .itemValues = prefixes};
}

void addKindFilterBox(dictionary::FilterDescription& filter, const QList<QStringView>& kinds,
                      const KindFilterBox& box) {
  // Built before the filter is touched, so a throw leaves the filter unchanged.
  const dictionary::FilterItem item = kindFilterItem(kinds, box);
  for (dictionary::FilterSection& section : filter.sections) {
    for (qsizetype i = 0; i < section.items.size(); ++i) {
      if (section.items[i].column == u"a.ckmc"_s) {
        section.items.insert(i + 1, item);
        // Returning at once keeps the box single, even if another section has a warehouse box.
        return;
      }
    }
  }
  // last() needs at least one section.
  if (filter.sections.isEmpty()) filter.sections << dictionary::FilterSection{};
  filter.sections.last().items << item;
}

}  // namespace sd::document
