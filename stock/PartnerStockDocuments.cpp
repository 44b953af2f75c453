/*
 * Lists the eight partner-stock kinds without a category as sets of values for buildPartnerStock,
 * each built at its first call and then shared. Since no category is given, the builder makes them
 * refuse negative lines. Whether goods enter or leave is not stated here: it comes from the
 * catalogue row of the code.
 */
#include "stock/PartnerStockDocuments.h"

#include "stock/PartnerStockBuilder.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::stock {

const document::DocumentDescriptor& borrowings() {
  static const document::DocumentDescriptor d = buildPartnerStock(
      {.code = u"jrd", .date = u"借入日期"_s, .headerOnFourRows = true, .settingsWarehouseAfterPartner = true, .settingsHelpOnLeft = true});
  return d;
}

// A return repeats the layout flags of the borrowing, so both settings dialogs look alike; the
// code and the date caption are what differ.
const document::DocumentDescriptor& borrowingReturns() {
  static const document::DocumentDescriptor d = buildPartnerStock(
      {.code = u"jrghd", .date = u"归还日期"_s, .headerOnFourRows = true, .settingsWarehouseAfterPartner = true, .settingsHelpOnLeft = true});
  return d;
}

// settingsWarehouseAfterPartner stays false, so the settings show the warehouse before the
// partner, unlike the borrowing pair.
const document::DocumentDescriptor& lendings() {
  static const document::DocumentDescriptor d =
      buildPartnerStock({.code = u"jcd", .date = u"借出日期"_s, .headerOnFourRows = true, .settingsHelpOnLeft = true});
  return d;
}

const document::DocumentDescriptor& lendingReturns() {
  static const document::DocumentDescriptor d =
      buildPartnerStock({.code = u"jcghd", .date = u"归还日期"_s, .headerOnFourRows = true, .settingsHelpOnLeft = true});
  return d;
}

const document::DocumentDescriptor& giftsGiven() {
  static const document::DocumentDescriptor d =
      buildPartnerStock({.code = u"zsd", .date = u"赠送日期"_s, .headerOnFourRows = true, .settingsHelpOnLeft = true});
  return d;
}

const document::DocumentDescriptor& giftsReceived() {
  static const document::DocumentDescriptor d =
      buildPartnerStock({.code = u"hzd", .date = u"获赠日期"_s, .headerOnFourRows = true, .settingsHelpOnLeft = true});
  return d;
}

// The processing pair keeps the default layout, with header boxes flowing over rows of four and
// the help button last, but sets a noun of its own for the look mode's messages.
const document::DocumentDescriptor& processingIssues() {
  static const document::DocumentDescriptor d =
      buildPartnerStock({.code = u"wfjgck", .date = u"出库日期"_s, .documentNoun = u"外发加工出库"_s});
  return d;
}

const document::DocumentDescriptor& processingReceipts() {
  static const document::DocumentDescriptor d =
      buildPartnerStock({.code = u"wfjgrk", .date = u"入库日期"_s, .documentNoun = u"外发加工入库"_s});
  return d;
}

}  // namespace sd::stock
