#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/db/Connection.h"

namespace sd::document {
struct DocumentDescriptor;
}

namespace sd::test {

// A month of a real firm's trade, as the windows and prints meet it: partner
// codes such as KH-2026-0001 with names of 21 to 24 characters (some with a
// space), goods codes of 15 characters (SP-20261201-849) with names and
// sizes (规格) of 22 to 24 characters with spaces and cost prices of four
// digits with decimals (the stock is valued at 8-digit amounts), warehouses, handlers
// and a department of long names, and in December 2026 purchase receipts
// and sales shipments of 1 to 8 lines, 100 lines of each, with line amounts
// of 8 and 9 digits and a shipment totalling 247 367 650.00. Everything is
// stored and audited as the windows store and audit it (stock, history,
// receivables and payables follow), then receipt vouchers settle part of
// the shipments and a sales return takes goods back.
struct FirmData {
  QDate first;  // the month's first day
  QDate last;   // and its last
  QStringList customers;  // codes, KH-2026-0001 …
  QStringList suppliers;  // GY-2026-0001 …
  QStringList goods;      // SP-2026120x-nnn …
  QStringList receipts;   // document numbers, audited
  QStringList shipments;
  QStringList returns;
  QStringList vouchers;   // receipt vouchers, audited
  QString largestShipment;  // the one of 247 367 650.00
  QString company;  // the firm's name, as the prints head their pages
};

// Seeds the firm into the account set of `conn` (an empty template copy) and
// sets the session's company and operator to the firm's; answers what it
// stored.
FirmData seedFirm(const db::Connection& conn);

// A month of one further customer of a long name (KH-2026-0007): twenty
// audited shipments of one line each in January 2027, of the firm's goods
// with their long names and sizes (规格) and amounts of 9 digits.
struct OneLineMonth {
  QDate first;
  QDate last;
  QString customer;
  QString name;
  QStringList shipments;
};

// Adds that month to the firm seeded by seedFirm; the firm's December stays
// as it was.
OneLineMonth seedOneLineMonth(const db::Connection& conn, const FirmData& firm);

// A month of a firm whose codes run to 18 characters, kept in February
// 2027 apart from the firm's December: a warehouse CK-HD-2027-0000001 of a
// 19-character name, a customer KH-HD-2027-0000001 and a supplier
// GY-HD-2027-0000001 of long names, goods SP-20270215-000nnn of the firm's
// 24-character names and sizes with spaces, 12 receipts and 37 shipments
// of one line each with 9-digit amounts (the customer's own order numbers
// PO-2027-02-3000 …), all audited, and receipt vouchers settling part of the
// first six shipments.
struct LongCodeMonth {
  QDate first;
  QDate last;
  QString warehouse;      // its name
  QString customer;
  QString supplier;
  QStringList goods;
  QStringList receipts;
  QStringList shipments;
  QStringList vouchers;
};

// Adds that month to the firm seeded by seedFirm.
LongCodeMonth seedLongCodeMonth(const db::Connection& conn, const FirmData& firm);

// A month of a firm whose goods have codes of 15 to 18 characters and names
// and sizes (规格) of 22 to 26 characters with spaces, of the category
// "紧固件 标准件", kept in March 2027 apart from the firm's other months:
// three customers of 18-character codes and long names, the first with
// twenty one-line shipments of 7-, 8- and 9-digit amounts, the second with
// two shipments, one of goods of a 48-character name, the third with three
// shipments of two lines; all audited, the goods received first.
struct LongNameMonth {
  QDate first;
  QDate last;
  QStringList customers;
  QStringList names;  // the customers'
  QString category;
  QString longName;  // the goods name of 48 characters
  QStringList goods;
  QStringList shipments;
};

// Adds that month to the firm seeded by seedFirm.
LongNameMonth seedLongNameMonth(const db::Connection& conn, const FirmData& firm);

// A firm whose every sales row is of the long shape a real firm's are:
// a warehouse of 19 characters (CK-HD-2027-0000002), customers of codes of
// 18 characters and names of 23 to 26 characters with spaces, goods of
// codes of 15 to 18 characters, names and sizes (规格) of 22 to 26 with
// spaces, sold by weight (千克), a department of 16 characters, and in
// April 2027 126 shipment lines, in shipments of one to three, of
// quantities with decimals and 9-digit amounts with decimals, three
// shipments in four paid in part as they leave (9-digit receipts);
// everything audited, the goods received first. Seeds the firm's masters too, into an empty account set.
struct LongShapedFirm {
  FirmData firm;  // the masters; its own December is not seeded
  QDate first;
  QDate last;
  QString warehouse;      // its name
  QStringList customers;  // codes
  QStringList names;      // the customers'
  QStringList goods;
  QStringList shipments;
  int lines = 0;          // shipment lines in all
};

LongShapedFirm seedLongShapedFirm(const db::Connection& conn);

// A month of a firm that trades in three currencies, kept in May 2027 apart
// from the firm's other months: US dollars at 7.1234 and euros at 7.8567
// beside yuan. A customer and a supplier in each currency with names of 22
// to 24 characters (one with brackets: "上海（浦东）张江…"), 15-character
// goods codes, and receipts and shipments of one to three lines of
// quantities with decimals and 9-digit amounts with decimals, all audited,
// the goods received first; a return from the dollar customer, and receipt
// vouchers settling part of the first shipments of each customer.
struct ForeignMonth {
  QDate first;
  QDate last;
  QStringList customers;  // codes: dollars, euros, yuan
  QStringList names;      // the customers'
  QStringList suppliers;  // codes: dollars, euros, yuan
  QStringList currencies;  // 美元, 欧元, 人民币
  QStringList receipts;
  QStringList shipments;
  QStringList returns;
  QStringList vouchers;
  int lines = 0;  // shipment lines in all
};

// Adds that month to the firm seeded by seedFirm.
ForeignMonth seedForeignMonth(const db::Connection& conn, const FirmData& firm);

// Adds one document of kind `d` (goods lines and a partner) for the firm's
// partner `partner` on 17 December 2026: `lines` lines of the firm's goods
// with their long names and sizes and amounts of 8 digits, stored and
// audited; answers its number. A print of it runs over several pages.
QString seedLongDocument(const db::Connection& conn, const FirmData& firm, const document::DocumentDescriptor& d,
                         const QString& partner, int lines);

}  // namespace sd::test
