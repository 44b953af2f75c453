#pragma once

#include "core/document/kindreports/DocumentReport.h"

namespace sd::finance {

// The money reports of each side, over what the trade documents and orders
// hold of the vouchers and offsets that settled them (their paid amounts,
// settled flags and deposits received).

// The customer's and the supplier's statement: each document with its goods
// lines, partner by partner.
const document::DocumentReportDescriptor& customerStatement();
const document::DocumentReportDescriptor& supplierStatement();

// The documents whose money is still open.
const document::DocumentReportDescriptor& salesReceivables();
const document::DocumentReportDescriptor& purchasePayables();

// Every document with how far it is settled, settled or not.
const document::DocumentReportDescriptor& salesCollections();
const document::DocumentReportDescriptor& purchasePayments();

// The orders asking a deposit with what is received of it.
const document::DocumentReportDescriptor& salesOrderDeposits();
const document::DocumentReportDescriptor& purchaseOrderDeposits();

}  // namespace sd::finance
