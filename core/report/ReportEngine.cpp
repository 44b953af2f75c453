#include "core/report/ReportEngine.h"

#include <QAbstractTableModel>
#include <QPixmap>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/report/BandSplit.h"
#include "core/report/ObjectPainter.h"
#include "core/report/ReportData.h"

namespace sd::report {
namespace {

constexpr double kLeastSplit = 10;  // mm: with less room left a band taller than a page starts a new one
constexpr int kMostPieces = 1000;  // pages one band may run over
constexpr int kMostSheets = 50;  // sheets across one page

// A band evaluated for one place in the report, not yet positioned.
struct Instance {
  const Band* band = nullptr;
  int row = -1;
  double height = 0;
  QList<PlacedObject> objects;  // rectangles relative to the band
};

QImage pictureOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::QImage:
      return value.value<QImage>();
    case QMetaType::QPixmap:
      return value.value<QPixmap>().toImage();
    case QMetaType::QByteArray:
      return QImage::fromData(value.toByteArray());
    default:
      return {};
  }
}

// Some rows of a model, as a model of their own.
class RowSubset : public QAbstractTableModel {
 public:
  RowSubset(const QAbstractItemModel& source, const QList<int>& rows) : source_(source), rows_(rows) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : source_.columnCount(); }
  QVariant data(const QModelIndex& index, int role) const override {
    return source_.index(rows_.value(index.row()), index.column()).data(role);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    return orientation == Qt::Horizontal ? source_.headerData(section, orientation, role) : QVariant();
  }

 private:
  const QAbstractItemModel& source_;
  QList<int> rows_;
};

class Builder {
 public:
  Builder(const ReportLayout& layout, const QAbstractItemModel* model, const ReportValues& values,
          const QDateTime& now)
      : layout_(layout), model_(model), data_(model), values_(values), now_(now) {
    for (const Band& band : layout_.bands) {
      if (band.type == BandType::GroupHeader) groupHeaders_ << &band;
    }
    for (const Band* header : groupHeaders_) {
      QList<const Band*> footers;
      for (const Band& band : layout_.bands) {
        if (band.type == BandType::GroupFooter &&
            band.groupField.compare(header->groupField, Qt::CaseInsensitive) == 0) {
          footers << &band;
        }
      }
      groupFooters_ << footers;
      groupColumns_ << data_.column(header->groupField);
    }
    content_ = layout_.page.contentRect();
    report_.page = layout_.page;
    sheets_ = sheetCount();
    // A group that holds every row prints no footer that only repeats the
    // totals the summary prints right under it.
    for (qsizetype l = 0; l < groupFooters_.size(); ++l) {
      if (data_.rowCount() > 0 && groupLastRow(static_cast<int>(l), 0) == data_.rowCount() - 1) {
        groupFooters_[l].removeIf([&](const Band* footer) { return repeatsSummary(*footer); });
      }
    }
  }

  PreparedReport build() {
    const int rows = data_.rowCount();
    groupStart_.fill(0, groupHeaders_.size());
    groupEnd_.fill(-1, groupHeaders_.size());
    groupTail_.fill(-1, groupHeaders_.size());
    titleLast_ = rows - 1;
    startPage(true);
    for (int row = 0; row < rows; ++row) {
      const int level = breakLevel(row);
      if (level >= 0) {
        if (row > 0) closeGroups(level, row - 1);
        openGroups(level, row);
      }
      ++line_;
      keepTailWithFooters(row);
      keepLastRowWithSummary(row);
      placeMaster(row);
      lastRow_ = row;
    }
    if (rows > 0) closeGroups(0, rows - 1);
    flushColumns();
    // The totals of several groups printed as reports of their own are the
    // figures of them all: they stand on a page of their own after them,
    // never on the last group's.
    if (sections() > 1 && !bands(BandType::Summary).isEmpty()) {
      titleLast_ = rows - 1;
      newPage(nullptr, true);
    }
    for (const Band* band : bands(BandType::Summary)) {
      for (const Instance& inst : makeTotals(*band, rows - 1, 0, rows - 1)) placeFitting(inst);
    }
    finishPage(true);
    // Pages are counted within their group where groups have pages of their own.
    QList<int> counts;
    for (int section : std::as_const(pageSection_)) counts << static_cast<int>(pageSection_.count(section)) * sheets_;
    splitSheets();
    for (qsizetype p = 0; p < report_.pages.size(); ++p) {
      const QString count = QString::number(counts.value(p / sheets_));
      for (PlacedObject& o : report_.pages[p].objects) o.text.replace(kPageCountMarker, count);
    }
    return report_;
  }

 private:
  // Whether every value `footer` prints (each field, total or expression in
  // its texts) is one the summary prints as well.
  bool repeatsSummary(const Band& footer) const {
    static const QRegularExpression expression(QStringLiteral("\\[[^\\]]*\\]"));
    const auto valuesOf = [](const ReportObject& o) {
      QStringList values;
      if (!o.field.isEmpty()) values << o.field;
      for (const QRegularExpressionMatch& m : expression.globalMatch(o.text)) values << m.captured();
      return values;
    };
    QStringList totals;
    for (const Band* band : bands(BandType::Summary)) {
      for (const ReportObject& o : band->objects) totals << valuesOf(o);
    }
    if (totals.isEmpty()) return false;
    return std::all_of(footer.objects.begin(), footer.objects.end(), [&](const ReportObject& o) {
      const QStringList values = valuesOf(o);
      return std::all_of(values.begin(), values.end(), [&](const QString& v) { return totals.contains(v); });
    });
  }

  // A layout wider than its paper prints on further sheets across: an object
  // that begins beyond the content's width goes on the sheet where it begins.
  int sheetCount() const {
    double furthest = 0;
    for (const Band& band : layout_.bands) {
      for (const ReportObject& o : band.objects) furthest = std::max(furthest, o.rect.left());
    }
    return std::clamp(sheetOf(furthest) + 1, 1, kMostSheets);
  }

  int sheetOf(double left) const {
    return content_.width() > 0 ? static_cast<int>(std::floor((left + kBandEdge) / content_.width())) : 0;
  }

  // Cuts every page into its sheets, in order: the sheets of the first page,
  // then those of the next. Each sheet keeps the page's bands; an object
  // moves onto the sheet where it begins.
  void splitSheets() {
    if (sheets_ <= 1) return;
    QList<PreparedPage> across;
    for (const PreparedPage& page : std::as_const(report_.pages)) {
      QList<PreparedPage> sheets(sheets_);
      for (PreparedPage& sheet : sheets) sheet.bands = page.bands;
      for (PlacedObject o : page.objects) {
        const int sheet = std::clamp(sheetOf(o.object.rect.left() - content_.left()), 0, sheets_ - 1);
        o.object.rect.translate(-sheet * content_.width(), 0);
        sheets[sheet].objects << o;
      }
      across << sheets;
    }
    report_.pages = across;
  }

  QList<const Band*> bands(BandType type) const {
    QList<const Band*> list;
    for (const Band& band : layout_.bands) {
      if (band.type == type) list << &band;
    }
    return list;
  }

  double bandsHeight(BandType type) const {
    double h = 0;
    for (const Band* band : bands(type)) h += band->height;
    return h;
  }

  // The outermost group level whose value changes at this row; -1 for none.
  int breakLevel(int row) const {
    for (int level = 0; level < groupHeaders_.size(); ++level) {
      if (row == 0) return level;
      const int column = groupColumns_[level];
      if (data_.value(row, column) != data_.value(row - 1, column)) return level;
    }
    return -1;
  }

  // How many groups the rows make that print as reports of their own.
  int sections() const {
    int count = 0;
    for (int level = 0; level < groupHeaders_.size(); ++level) {
      if (!groupHeaders_[level]->ownPages) continue;
      for (int row = 0; row < data_.rowCount(); row = groupLastRow(level, row) + 1) ++count;
      return count;
    }
    return count;
  }

  int groupLastRow(int level, int start) const {
    int row = start;
    while (row + 1 < data_.rowCount()) {
      bool same = true;
      for (int l = 0; l <= level && same; ++l) {
        same = data_.value(row + 1, groupColumns_[l]) == data_.value(start, groupColumns_[l]);
      }
      if (!same) break;
      ++row;
    }
    return row;
  }

  EvalContext context(int row, int first, int last, const ReportData* data = nullptr) const {
    EvalContext c;
    c.data = data ? data : &data_;
    c.values = &values_;
    c.row = row;
    c.first = first;
    c.last = last;
    c.page = (static_cast<int>(report_.pages.size()) - 1 - sectionFirstPage_) * sheets_ + sheet_ + 1;
    c.line = line_;
    c.now = now_;
    return c;
  }

  // `data`: the rows the band is evaluated over, where not the report's.
  Instance make(const Band& band, int row, int first, int last, const ReportData* data = nullptr) const {
    const EvalContext c = context(row, first, last, data);
    Instance inst;
    inst.band = &band;
    inst.row = row;
    double height = band.height;
    for (const ReportObject& object : band.objects) {
      PlacedObject placed{object, {}, {}};
      if (const auto named = values_.constFind(object.name); !object.name.isEmpty() && named != values_.constEnd()) {
        placed.text = named.value();
      } else if (object.kind == ObjectKind::Field) {
        placed.text = evaluateField(object, c);
      } else if (object.kind == ObjectKind::Text || object.kind == ObjectKind::Barcode) {
        placed.text = evaluateText(object.text, c, object.format);
      } else if (object.kind == ObjectKind::Picture && !object.field.isEmpty()) {
        placed.picture = pictureOf(c.data->value(row, c.data->column(object.field)));
      }
      if (object.stretch && (object.kind == ObjectKind::Text || object.kind == ObjectKind::Field)) {
        const double needed = textHeightMm(object, placed.text);
        if (needed > object.rect.height()) {
          placed.object.rect.setHeight(needed);
          height = qMax(height, object.rect.y() + needed);
        }
      }
      inst.objects << placed;
    }
    if (height > band.height) {
      const double grow = height - band.height;
      for (int i = 0; i < inst.objects.size(); ++i) {
        const QRectF& design = band.objects[i].rect;
        if (qAbs(design.bottom() - band.height) < kBandEdge) {
          inst.objects[i].object.rect.setBottom(design.bottom() + grow);
        }
      }
    }
    inst.height = height;
    return inst;
  }

  // A band of totals over the rows first..last: once, or as its values
  // rule says over the values of Band::valuesOf among them.
  QList<Instance> makeTotals(const Band& band, int row, int first, int last) const {
    const int column = band.valuesOf.isEmpty() || !model_ ? -1 : data_.column(band.valuesOf);
    if (column < 0 || band.valuesRule == ValuesRule::Always) return {make(band, row, first, last)};
    QStringList values;
    QList<QList<int>> rowsOf;
    for (int r = qMax(0, first); r <= last && r < data_.rowCount(); ++r) {
      const QString value = data_.value(r, column).toString();
      qsizetype k = values.indexOf(value);
      if (k < 0) {
        k = values.size();
        values << value;
        rowsOf << QList<int>{};
      }
      rowsOf[k] << r;
    }
    const bool several = values.size() > 1;
    switch (band.valuesRule) {
      case ValuesRule::OneValue:
        if (several) return {};
        return {make(band, row, first, last)};
      case ValuesRule::Several:
        if (!several) return {};
        return {make(band, row, first, last)};
      default:
        break;
    }
    QList<Instance> made;
    for (const QList<int>& some : std::as_const(rowsOf)) {
      if (!several) break;
      const RowSubset subset(*model_, some);
      const ReportData data(&subset);
      made << make(band, 0, 0, static_cast<int>(some.size()) - 1, &data);
    }
    return made;
  }

  double totalsHeight(const Band& band, int row, int first, int last) const {
    double h = 0;
    for (const Instance& inst : makeTotals(band, row, first, last)) h += inst.height;
    return h;
  }

  void put(const Instance& inst, double x, double y) {
    PreparedPage& page = report_.pages.last();
    const QPointF origin(x, y);
    const double width = content_.width() / qMax(1, inst.band->columns);
    page.bands << PlacedBand{inst.band->type, QRectF(origin, QSizeF(width, inst.height)), inst.row};
    for (PlacedObject o : inst.objects) {
      o.object.rect.translate(origin);
      page.objects << o;
    }
  }

  double bottomLimit() const { return content_.bottom() - bandsHeight(BandType::PageFooter); }

  // The room for bands on a page after the first, between its headers and its footer.
  double pageRoom() const {
    return bottomLimit() - content_.top() - bandsHeight(BandType::PageHeader) - bandsHeight(BandType::ColumnHeader);
  }

  // Places a band below the last one. One that does not fit there starts a new
  // page when the page already holds more than its headers, unless it is
  // taller than a whole page: that one is split where it stands (or on the
  // new page when little room is left) and goes on over the next pages.
  void placeFitting(Instance inst) {
    flushColumns();
    const bool fits = y_ + inst.height <= bottomLimit() + kBandEdge;
    if (!fits && y_ > bodyTop_ + kBandEdge && (inst.height <= pageRoom() + kBandEdge || bottomLimit() - y_ < kLeastSplit)) {
      newPage(inst.band);
    }
    for (int piece = 0; piece < kMostPieces && y_ + inst.height > bottomLimit() + kBandEdge && bottomLimit() - y_ > kBandEdge;
         ++piece) {
      const auto [head, tail] =
          splitBand(BandPiece{inst.objects, inst.height}, bottomLimit() - y_, y_ <= bodyTop_ + kBandEdge);
      put(Instance{inst.band, inst.row, head.height, head.objects}, content_.left(), y_);
      newPage(inst.band);
      inst.objects = tail.objects;
      inst.height = tail.height;
    }
    put(inst, content_.left(), y_);
    y_ += inst.height;
  }

  void flushColumns() {
    if (column_ > 0) y_ += lineHeight_;
    column_ = 0;
    lineHeight_ = 0;
  }

  // Whether a master band prints on this row (its field's value empty or not).
  bool printsOn(const Band& band, int row) const {
    if (band.onlyWhen.isEmpty()) return true;
    const QVariant value = data_.value(row, data_.column(band.onlyWhen));
    const bool empty = value.isNull() || value.toString().isEmpty();
    return empty == band.whenEmpty;
  }

  // The height of the master bands printed on `row`; `leading` says whether
  // to count the repeated ones (0 when the row prints one and they are not).
  double rowHeight(int row, bool leading) const {
    double h = 0;
    for (const Band* band : bands(BandType::MasterData)) {
      if (!printsOn(*band, row)) continue;
      if (band->repeat && !leading) return 0;
      h += make(*band, row, 0, row).height;
    }
    return h;
  }

  // The height of what `row` prints and, when that is a repeated band, of
  // the first row after it that it heads: what is kept together there.
  double headingHeight(int row) const {
    const double own = rowHeight(row, true);
    const QList<const Band*> master = bands(BandType::MasterData);
    const bool heads = std::any_of(master.begin(), master.end(),
                                   [&](const Band* b) { return b->repeat && printsOn(*b, row); });
    const bool follows = heads && row + 1 < data_.rowCount() && breakLevel(row + 1) < 0;
    return own + (follows ? rowHeight(row + 1, false) : 0);
  }

  // Starts a new page when the page cannot hold what `needed` mm ask to be
  // kept together but a page can; never within a line of records side by side.
  void keepTogether(double needed, const Band* next) {
    if (column_ > 0) return;
    if (y_ + needed > bottomLimit() + kBandEdge && y_ > bodyTop_ + kBandEdge && needed <= pageRoom() + kBandEdge) {
      newPage(next);
    }
  }

  // The height of a group's rows from its tail (its last repeated row, or
  // its last row) with the footers closing after them, where `row` is such a
  // tail; 0 where it is none.
  double tailHeight(int row) const {
    for (int l = 0; l < groupHeaders_.size(); ++l) {
      if (groupTail_[l] != row || groupFooters_[l].isEmpty()) continue;
      double needed = 0;
      for (int r = row; r <= groupEnd_[l]; ++r) needed += rowHeight(r, true);
      for (int k = l; k < groupHeaders_.size(); ++k) {
        if (groupEnd_[k] != groupEnd_[l]) continue;
        for (const Band* footer : groupFooters_[k]) {
          needed += totalsHeight(*footer, groupEnd_[k], groupStart_[k], groupEnd_[k]);
        }
      }
      return needed;
    }
    return 0;
  }

  // A group footer never starts a page alone: the rows from its group's
  // tail go with it (a group's first row keeps with its headers instead).
  void keepTailWithFooters(int row) {
    for (int l = 0; l < groupHeaders_.size(); ++l) {
      if (groupStart_[l] == row) return;
    }
    if (const double needed = tailHeight(row); needed > 0) keepTogether(needed, nullptr);
  }

  // The totals under the last row never start a page alone, where they
  // print right after it: the last row, with the footers of the groups it
  // closes, goes with them to the next page.
  void keepLastRowWithSummary(int row) {
    const int last = data_.rowCount() - 1;
    if (row != last || sections() > 1 || bands(BandType::Summary).isEmpty()) return;
    double needed = rowHeight(row, true);
    for (int l = 0; l < groupHeaders_.size(); ++l) {
      if (groupEnd_[l] != row) continue;
      for (const Band* footer : groupFooters_[l]) needed += totalsHeight(*footer, row, groupStart_[l], row);
    }
    for (const Band* band : bands(BandType::Summary)) needed += totalsHeight(*band, last, 0, last);
    keepTogether(needed, nullptr);
  }

  void placeMaster(int row) {
    for (const Band* band : bands(BandType::MasterData)) {
      if (!printsOn(*band, row)) continue;
      const Instance inst = make(*band, row, 0, row);
      const int columns = qMax(1, band->columns);
      if (band->repeat) {
        // Kept with the first row it heads.
        if (row != pageGroupRow_) keepTogether(headingHeight(row), band);
        leadBand_ = band;
        leadRow_ = row;
      }
      if (columns == 1) {
        placeFitting(inst);
        continue;
      }
      if (column_ == 0 && y_ + inst.height > bottomLimit() + kBandEdge && y_ > bodyTop_ + kBandEdge) newPage(band);
      const double cell = content_.width() / columns;
      put(inst, content_.left() + column_ * cell, y_);
      lineHeight_ = qMax(lineHeight_, inst.height);
      if (++column_ >= columns) flushColumns();
    }
  }

  // The last row of the group at `level` that a repeated master band prints
  // on, or the group's last row.
  int groupTail(int level) const {
    const QList<const Band*> master = bands(BandType::MasterData);
    const bool repeats = std::any_of(master.begin(), master.end(), [](const Band* b) { return b->repeat; });
    for (int r = groupEnd_[level]; repeats && r >= groupStart_[level]; --r) {
      for (const Band* band : master) {
        if (band->repeat && printsOn(*band, r)) return r;
      }
    }
    return groupEnd_[level];
  }

  void openGroups(int level, int row) {
    leadBand_ = nullptr;
    openLevels_ = level;
    QList<Instance> headers;
    for (int l = level; l < groupHeaders_.size(); ++l) {
      groupStart_[l] = row;
      groupEnd_[l] = groupLastRow(l, row);
      groupTail_[l] = groupTail(l);
      headers << make(*groupHeaders_[l], row, row, groupEnd_[l]);
    }
    line_ = 0;
    // Keep the headers together with the group's first row; a group that
    // asks for it starts a new page, or a report of its own.
    double needed = 0;
    bool ownPage = false;
    bool ownReport = false;
    for (int l = level; l < groupHeaders_.size() && row > 0; ++l) {
      ownPage = ownPage || groupHeaders_[l]->newPage || groupHeaders_[l]->ownPages;
      if (groupHeaders_[l]->ownPages && !ownReport) {
        ownReport = true;
        titleLast_ = groupEnd_[l];
      }
    }
    for (const Instance& h : headers) needed += h.height;
    // With a group that is one block, the whole of it where a page holds it.
    const double whole = needed + tailHeight(row);
    needed += headingHeight(row);
    if (whole > needed && whole <= pageRoom() + kBandEdge) needed = whole;
    flushColumns();
    if (ownReport || ((ownPage || y_ + needed > bottomLimit() + kBandEdge) && y_ > bodyTop_ + kBandEdge)) {
      newPage(nullptr, ownReport);
    }
    for (const Instance& h : headers) placeFitting(h);
    openLevels_ = static_cast<int>(groupHeaders_.size());
    pageGroupRow_ = row;
  }

  void closeGroups(int level, int lastRow) {
    for (int l = groupHeaders_.size() - 1; l >= level; --l) {
      for (const Band* footer : groupFooters_[l]) {
        for (const Instance& inst : makeTotals(*footer, lastRow, groupStart_[l], lastRow)) placeFitting(inst);
      }
    }
    openLevels_ = level;
    leadBand_ = nullptr;
  }

  // Starts a page: the report title when the page is `titled` (the first of
  // the report or of a group with pages of its own), the page and column
  // headers, then what goes on from the page before: the headers of the open
  // groups that repeat, and the repeated row heading the rows that go on
  // when `next`, the band to be placed, is one of those rows.
  void startPage(bool titled, const Band* next = nullptr) {
    report_.pages << PreparedPage{};
    pageSection_ << section_;
    y_ = content_.top();
    pageFirstRow_ = lastRow_ + 1;
    const int rows = data_.rowCount();
    const int nextRow = qMin(lastRow_ + 1, rows - 1);
    if (titled) {
      for (const Band* band : bands(BandType::ReportTitle)) {
        const Instance inst = make(*band, rows > 0 ? nextRow : -1, qMax(0, nextRow), titleLast_);
        put(inst, content_.left(), y_);
        putOnFurtherSheets(*band, rows > 0 ? nextRow : -1, qMax(0, nextRow), titleLast_, y_);
        y_ += inst.height;
      }
    }
    for (const Band* band : bands(BandType::PageHeader)) {
      if (titled && !band->printOnFirstPage) continue;
      const Instance inst = make(*band, nextRow, 0, rows - 1);
      put(inst, content_.left(), y_);
      putOnFurtherSheets(*band, nextRow, 0, rows - 1, y_);
      y_ += inst.height;
    }
    for (const Band* band : bands(BandType::ColumnHeader)) {
      const Instance inst = make(*band, nextRow, 0, rows - 1);
      put(inst, content_.left(), y_);
      y_ += inst.height;
    }
    for (int l = 0; l < openLevels_; ++l) {
      if (!groupHeaders_[l]->repeat) continue;
      const Instance inst = make(*groupHeaders_[l], groupStart_[l], groupStart_[l], groupEnd_[l]);
      put(inst, content_.left(), y_);
      y_ += inst.height;
    }
    if (leadBand_ && next && next->type == BandType::MasterData && !next->repeat) {
      const Instance inst = make(*leadBand_, leadRow_, 0, leadRow_);
      put(inst, content_.left(), y_);
      y_ += inst.height;
    }
    bodyTop_ = y_;
  }

  void finishPage(bool last) {
    const QList<const Band*> footers = bands(BandType::PageFooter);
    double y = content_.bottom() - bandsHeight(BandType::PageFooter);
    for (const Band* band : footers) {
      if (!(last && !band->printOnLastPage)) {
        put(make(*band, lastRow_, pageFirstRow_, lastRow_), content_.left(), y);
        putOnFurtherSheets(*band, lastRow_, pageFirstRow_, lastRow_, y);
      }
      y += band->height;
    }
  }

  // The report title, the page header and footer print on every sheet: what
  // they hold on the first sheet again on each further one, numbered as
  // that sheet.
  void putOnFurtherSheets(const Band& band, int row, int first, int last, double y) {
    for (sheet_ = 1; sheet_ < sheets_; ++sheet_) {
      Instance inst = make(band, row, first, last);
      inst.objects.removeIf([this](const PlacedObject& o) { return sheetOf(o.object.rect.left()) > 0; });
      PreparedPage& page = report_.pages.last();
      for (PlacedObject o : std::as_const(inst.objects)) {
        o.object.rect.translate(content_.left() + sheet_ * content_.width(), y);
        page.objects << o;
      }
    }
    sheet_ = 0;
  }

  // Ends the page and starts the next; `ownReport` starts the pages of a
  // group printed as a report of its own.
  void newPage(const Band* next = nullptr, bool ownReport = false) {
    flushColumns();
    finishPage(false);
    if (ownReport) {
      ++section_;
      sectionFirstPage_ = static_cast<int>(report_.pages.size());
    }
    startPage(ownReport, next);
  }

  const ReportLayout& layout_;
  const QAbstractItemModel* model_;
  ReportData data_;
  const ReportValues& values_;
  QDateTime now_;
  QRectF content_;
  PreparedReport report_;

  QList<const Band*> groupHeaders_;
  QList<QList<const Band*>> groupFooters_;  // each group's footers, in the layout's order
  QList<int> groupColumns_;
  QList<int> groupStart_;
  QList<int> groupEnd_;
  QList<int> groupTail_;  // the row from which the rest of the group keeps with its footer
  int openLevels_ = 0;  // the group levels whose headers are printed and whose rows go on
  const Band* leadBand_ = nullptr;  // the repeated master band heading the rows being printed
  int leadRow_ = -1;
  int pageGroupRow_ = -1;  // the first row of the groups opened last, kept with their headers
  int titleLast_ = -1;  // the last row of the rows the report title heads
  int section_ = 0;  // groups with pages of their own: the one being printed
  int sectionFirstPage_ = 0;
  QList<int> pageSection_;  // per page, its group's section

  int sheets_ = 1;
  int sheet_ = 0;  // the sheet the page header or footer is made for
  double y_ = 0;
  double bodyTop_ = 0;
  int lastRow_ = -1;
  int pageFirstRow_ = 0;
  int line_ = 0;
  int column_ = 0;
  double lineHeight_ = 0;
};

// Rows first..last of a model, as a model of their own.
class RowRange : public QAbstractTableModel {
 public:
  RowRange(const QAbstractItemModel& source, int first, int last) : source_(source), first_(first), last_(last) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : last_ - first_ + 1; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : source_.columnCount(); }
  QVariant data(const QModelIndex& index, int role) const override {
    return source_.index(first_ + index.row(), index.column()).data(role);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    return source_.headerData(orientation == Qt::Horizontal ? section : first_ + section, orientation, role);
  }

 private:
  const QAbstractItemModel& source_;
  int first_;
  int last_;
};

// The first and last rows of each group of the outermost group header with
// pages of its own (and of the groups around it); none without such a header.
QList<QPair<int, int>> ownGroups(const ReportLayout& layout, const QAbstractItemModel& model) {
  const ReportData data(&model);
  QList<int> columns;
  bool own = false;
  for (const Band& band : layout.bands) {
    if (band.type != BandType::GroupHeader || own) continue;
    columns << data.column(band.groupField);
    own = band.ownPages;
  }
  QList<QPair<int, int>> groups;
  if (!own) return groups;
  const auto same = [&](int a, int b) {
    return std::all_of(columns.begin(), columns.end(), [&](int c) { return data.value(a, c) == data.value(b, c); });
  };
  for (int first = 0; first < data.rowCount();) {
    int last = first;
    while (last + 1 < data.rowCount() && same(first, last + 1)) ++last;
    groups << qMakePair(first, last);
    first = last + 1;
  }
  return groups;
}

}  // namespace

PreparedReport prepareGroupsAlone(const ReportLayout& layout, const QAbstractItemModel* model,
                                  const GroupLayout& groupLayout, const ReportValues& values, const QDateTime& now) {
  const QList<QPair<int, int>> groups = model && groupLayout ? ownGroups(layout, *model) : QList<QPair<int, int>>{};
  if (groups.size() < 2) return prepareReport(layout, model, values, now);
  std::vector<std::unique_ptr<RowRange>> ranges;
  PreparedReport report;
  int landscapePages = 0;
  for (const auto& [first, last] : groups) {
    ranges.push_back(std::make_unique<RowRange>(*model, first, last));
    // Each group on the paper its own print takes.
    PreparedReport group = prepareReport(groupLayout(*ranges.back(), std::nullopt), ranges.back().get(), values, now);
    if (report.pages.isEmpty()) report.page = group.page;
    for (PreparedPage& page : group.pages) {
      if (group.page != report.page) page.paper = group.page;
      landscapePages += group.page.landscape;
    }
    report.pages << group.pages;
  }
  // The totals of them all on a page of their own: the title, the columns'
  // captions and the summary over every row, on the paper most pages take.
  const bool landscape = 2 * landscapePages > report.pages.size();
  ReportLayout totals = layout.page.landscape == landscape ? layout : groupLayout(*model, landscape);
  totals.bands.removeIf([](const Band& b) {
    return b.type == BandType::GroupHeader || b.type == BandType::GroupFooter || b.type == BandType::MasterData;
  });
  const PreparedReport all = prepareReport(totals, model, values, now);
  for (PreparedPage page : all.pages) {
    if (all.page != report.page) page.paper = all.page;
    report.pages << page;
  }
  return report;
}

QStringList PreparedPage::texts() const {
  QList<const PlacedObject*> sorted;
  for (const PlacedObject& o : objects) sorted << &o;
  std::stable_sort(sorted.begin(), sorted.end(), [](const PlacedObject* a, const PlacedObject* b) {
    const QRectF& ra = a->object.rect;
    const QRectF& rb = b->object.rect;
    if (qAbs(ra.top() - rb.top()) > 0.01) return ra.top() < rb.top();
    return ra.left() < rb.left();
  });
  QStringList list;
  for (const PlacedObject* o : sorted) {
    if (!o->text.isEmpty()) list << o->text;
  }
  return list;
}

PreparedReport prepareReport(const ReportLayout& layout, const QAbstractItemModel* model, const ReportValues& values,
                             const QDateTime& now) {
  return Builder(layout, model, values, now).build();
}

}  // namespace sd::report
