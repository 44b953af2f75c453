#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/report/ReportExpression.h"
#include "core/report/ReportLayout.h"

class QAbstractItemModel;

namespace sd::report {

// An object as it stands on a prepared page: its rectangle in page
// millimetres (from the paper's top left corner) and its evaluated text.
struct PlacedObject {
  ReportObject object;
  QString text;
  QImage picture;  // a picture object's picture taken from its field
};

// A band as printed on a page (for the renderer's order and for tests).
struct PlacedBand {
  BandType type = BandType::MasterData;
  QRectF rect;  // page millimetres
  int row = -1;  // the data row it was printed for
};

struct PreparedPage {
  QList<PlacedBand> bands;
  QList<PlacedObject> objects;
  // The page's own paper, where it is not the report's: the pages of a
  // group printed as a report of its own are on the paper its rows need.
  std::optional<PageSetup> paper = std::nullopt;
  // The texts of the page's objects, top to bottom and left to right.
  QStringList texts() const;
};

struct PreparedReport {
  PageSetup page;  // the paper of the pages without one of their own
  QList<PreparedPage> pages;
  // The paper page `n` prints on.
  const PageSetup& paperOf(qsizetype n) const {
    return n >= 0 && n < pages.size() && pages[n].paper ? *pages[n].paper : page;
  }
};

// Lays the layout out over the rows of `model` into pages:
// - the report title once on the first page, above the page header (which may
//   skip the pages with the title) and the column header, both on every page;
// - per row the master-data bands, side by side when a band has several
//   columns; group headers where the value of their field changes (groups
//   nest in the order of their headers) and the matching group footers after
//   the group's last row; a group header never stays alone at a page's foot,
//   nor a group footer at a page's top: the group's rows from its last
//   repeated row (or its last row) go with it;
// - a group with pages of its own (Band::ownPages) starts a page with the
//   report title, and its pages are numbered within it;
// - repeated bands (Band::repeat) again at the top of a page that goes on
//   with the rows they head: the open groups' headers, then the row heading
//   the rows that go on;
// - a group footer or summary with Band::valuesOf as its values rule says:
//   only over rows of one value, once over rows of several, or once for
//   each value (a line of totals per currency);
// - the summary once after the last row; where several groups have pages of
//   their own, on a page of its own after them, titled and numbered as one
//   more of them;
// - the page footer at the foot of every page (it may skip the last page).
// Objects named in `values` show that text; other texts are evaluated
// (see evaluateText). A band whose stretching objects need more room grows,
// and the objects reaching its bottom edge grow with it. A band that does not
// fit below the last one starts a new page; one taller than the room there is
// split (see splitBand) and goes on over the next pages, never over the page
// footer. A layout with objects that begin beyond the width between the
// margins prints on further sheets across: each page is followed by its
// sheets, an object is printed on the sheet where it begins, and the page
// header and footer are printed on every sheet, [PAGE] and [PAGES] counting
// the sheets.
PreparedReport prepareReport(const ReportLayout& layout, const QAbstractItemModel* model,
                             const ReportValues& values = {},
                             const QDateTime& now = QDateTime::currentDateTime());

// The layout a group's rows print in as a report of their own: the window's
// default layout fitted to them, landscape or not as `landscape` says (none:
// on the paper they need).
using GroupLayout = std::function<ReportLayout(const QAbstractItemModel& rows, std::optional<bool> landscape)>;

// As prepareReport, where the layout's outermost group with pages of its own
// (Band::ownPages) makes several groups: each group prints as it would
// alone, in the layout `groupLayout` makes over its rows, and the totals of
// them all (the summary of `layout` with its title and column header) stand
// on a page of their own after them. Each group's pages are on the paper
// its own print takes (portrait or landscape), the totals' page on the one
// most of the pages take.
PreparedReport prepareGroupsAlone(const ReportLayout& layout, const QAbstractItemModel* model,
                                  const GroupLayout& groupLayout, const ReportValues& values = {},
                                  const QDateTime& now = QDateTime::currentDateTime());

}  // namespace sd::report
