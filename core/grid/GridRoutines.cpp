/*
 * Shared steps for setting up grids, record sets and forms, and small scans over record sets.
 * Column descriptions and the session's user-defined goods columns are turned into fields, grid
 * columns, number formats and footers. Comma-separated field lists go through splitFieldList(),
 * and number formats come from the system settings. Failures reach the caller in two ways: some
 * steps answer false, while others throw a standard exception for a name or number they cannot
 * use, so a caller must be ready for both.
 */
#include "core/grid/GridRoutines.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <stdexcept>

#include "core/data/NumberInput.h"
#include "core/session/Rights.h"
#include "core/session/Session.h"
#include "core/session/SystemSettings.h"

namespace sd::grid {
namespace {

// The footer cells a kind fills, by the grid's footer rows.
void putFooter(DataGrid& grid, const QString& field, const Footer& value, const QString& caption) {
  // A grid that has no footer yet gets one row here. With a single row there is no room for the
  // caption, so the value stands alone.
  if (grid.footerRowCount() <= 1) {
    grid.setFooterRowCount(1);
    grid.setFooter(field, 0, value);
    grid.setFooter(field, 1, {});
  } else {
    grid.setFooter(field, 0, Footer{FooterKind::Text, caption, {}, Qt::AlignCenter});
    grid.setFooter(field, 1, value);
  }
}

// An empty or unknown flag is neither yes nor no. The modes below are tested with isNo(), so
// anything but "N" means that nothing is left out.
bool isYes(const QString& flag) { return flag.compare(QStringLiteral("Y"), Qt::CaseInsensitive) == 0; }
bool isNo(const QString& flag) { return flag.compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0; }

}  // namespace

QStringList splitFieldList(const QString& fields) {
  QStringList names;
  for (const QString& part : fields.split(QLatin1Char(','))) {
    const QString name = part.trimmed();
    // "a, ,b," gives "a" and "b".
    if (!name.isEmpty()) names << name;
  }
  return names;
}

void setGridColumns(data::RecordSet& rows, DataGrid& grid, const QList<GridColumn>& columns) {
  setRecordFields(rows, columns);
  setGridColumnDesign(grid, columns);
}

void setRecordFields(data::RecordSet& rows, const QList<GridColumn>& columns) {
  QList<data::Field> fields;
  for (const GridColumn& c : columns) {
    fields.append({c.field, c.kind});
    rows.setCaption(c.field, c.title);
  }
  rows.setFields(fields);
}

void setGridColumnDesign(DataGrid& grid, const QList<GridColumn>& columns) {
  // The columns have to be in the grid before their widths and other properties are set by field
  // name.
  grid.setColumns(fieldsOf(columns));
  for (const GridColumn& c : columns) {
    grid.setFieldWidth(c.field, c.width);
    grid.setColumnBold(c.field, c.bold);
    grid.setColumnHolds(c.field, c.holds);
  }
}

QString displayFormatOf(const QString& kind) {
  const session::SystemSettings& s = session::sysSettings();
  if (kind == QLatin1String("sl")) return s.qtyFormat;
  if (kind == QLatin1String("dj")) return s.priceFormat;
  if (kind == QLatin1String("je")) return s.amountFormat;
  if (kind == QLatin1String("common")) return s.commonFormat;
  return {};
}

bool setDisplayFormat(data::RecordSet& set, const QString& kind, const QString& fields) {
  const QString format = displayFormatOf(kind);
  // A kind without a format ends here, before the names are looked at, so a wrong field name goes
  // unnoticed in that case.
  if (format.isEmpty()) return true;
  for (const QString& field : splitFieldList(fields)) {
    if (!set.setDisplayFormat(field, format)) return false;
  }
  return true;
}

bool setGridSorting(DataGrid& grid, const QString& fields, const QString& mode, bool allExcept) {
  const QStringList listed = splitFieldList(fields);
  // The names are checked before anything is changed, so the exception leaves the grid's sorting
  // as it was.
  for (const QString& field : listed) {
    if (!grid.hasColumn(field)) throw std::invalid_argument("grid has no column " + field.toStdString());
  }
  // First every column gets the common setting, then the listed ones get the opposite. For columns
  // a, b, c and the list "b", allExcept makes a and c sortable; without it just b is. An empty
  // list therefore means all columns or none.
  for (const QString& field : grid.columns()) grid.setColumnSortable(field, allExcept);
  for (const QString& field : listed) grid.setColumnSortable(field, !allExcept);
  grid.setTitleSorting(mode == QLatin1String("ado") || mode == QLatin1String("cli"));
  return true;
}

bool setGridFooter(DataGrid& grid, const QString& kind, const QString& fields, const QString& displayFormat,
                   bool firstColumn) {
  if (grid.footerRowCount() > 2) return true;
  if (kind == QStringLiteral("记录数")) {
    QString field;
    for (const QString& f : grid.columns()) {
      // With firstColumn the first column is taken even if it is hidden.
      if (firstColumn || grid.isColumnShown(f)) {
        field = f;
        break;
      }
    }
    if (field.isEmpty()) return false;
    putFooter(grid, field, Footer{FooterKind::Count, {}, {}, Qt::AlignRight | Qt::AlignVCenter}, kind);
    return true;
  }
  if (kind == QStringLiteral("合计")) {
    for (const QString& field : splitFieldList(fields)) {
      // Fields before the unknown name keep the sum footers they have already been given.
      if (!grid.hasColumn(field)) return false;
      putFooter(grid, field, Footer{FooterKind::Sum, {}, displayFormat, Qt::AlignRight | Qt::AlignVCenter}, kind);
    }
  }
  return true;
}

bool amountInRowCurrency(const GridColumn& column) {
  return column.footer == QLatin1String("sum") && column.format == QLatin1String("je") &&
         !column.title.startsWith(QStringLiteral("本位币"));
}

bool figureInRowCurrency(const GridColumn& column) {
  return (column.format == QLatin1String("je") || column.format == QLatin1String("dj")) &&
         !column.title.startsWith(QStringLiteral("本位币"));
}

bool setListFooters(DataGrid& grid, const QList<GridColumn>& columns, const QString& currencyField) {
  if (!setGridFooter(grid, QStringLiteral("记录数"), QString(), QString(), false)) return false;
  for (const GridColumn& c : columns) {
    if (c.footer != QLatin1String("sum")) continue;
    if (!setGridFooter(grid, QStringLiteral("合计"), c.field, displayFormatOf(c.format), false)) return false;
    // Without a currency field, amounts are summed over the rows regardless of currency.
    const bool inCurrency = !currencyField.isEmpty() && amountInRowCurrency(c);
    if (!c.sumOncePer.isEmpty() || inCurrency) {
      // This is the row where putFooter() has just put the value: 0 in a grid with one footer row,
      // 1 below the caption in a grid with two.
      const int row = grid.footerRowCount() <= 1 ? 0 : 1;
      // The footer is read back and extended, so the kind, format and alignment set by
      // setGridFooter() stay.
      Footer sum = grid.footer(c.field, row);
      sum.oncePer = c.sumOncePer;
      if (inCurrency) sum.currencyOf = currencyField;
      grid.setFooter(c.field, row, sum);
    }
  }
  return true;
}

bool hideStaffColumns(DataGrid& grid) {
  // Any setting other than 1 counts as not tracked.
  if (session::sysSettings().salesPerformanceEnabled == 1) return true;
  static const QStringList staff{QStringLiteral("zrbh"),  QStringLiteral("zrxm"),  QStringLiteral("kfybh"),
                                 QStringLiteral("kfyxm"), QStringLiteral("gdybh"), QStringLiteral("gdyxm"),
                                 QStringLiteral("ywybh"), QStringLiteral("ywyxm"), QStringLiteral("bmbh"),
                                 QStringLiteral("bmmc")};
  grid.setFrozenColumns(0);
  for (const QString& field : staff) grid.setColumnShown(field, false);
  // Counted after the hiding: four columns left give two frozen ones, three give none. This is the
  // same limit as in freezeByRule().
  if (grid.shownColumnCount() > 3) grid.setFrozenColumns(2);
  return true;
}

bool setFormReadOnly(QWidget& form) {
  // Parts of the form built later (a page first shown) follow it.
  form.setProperty(kReadOnlyForm, true);
  // Combo boxes, spin boxes and item views contain widgets of their own, such as a line edit or a
  // header. These are skipped, since the outer control is handled as a whole; blocking the signals
  // of an inner line edit would cut it off from its owner.
  const auto insideComposite = [](const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
      if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
          qobject_cast<const QAbstractItemView*>(p)) {
        return true;
      }
    }
    return false;
  };
  // This covers the widgets that exist now, at whatever depth. Parts built later have to look at
  // the property set above.
  for (QWidget* w : form.findChildren<QWidget*>()) {
    if (insideComposite(w)) continue;
    // The grid is tested ahead of the general item view so that it is switched through its own
    // setReadOnly().
    if (auto* grid = qobject_cast<DataGrid*>(w)) {
      grid->setReadOnly(true);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
      view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      edit->setReadOnly(true);
      // The block also covers changes made by code: filling the box later does not run its
      // handlers until the signals are unblocked.
      edit->blockSignals(true);
      edit->setCursorPosition(0);
    } else if (auto* memo = qobject_cast<QTextEdit*>(w)) {
      memo->setReadOnly(true);
      memo->blockSignals(true);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
      plain->setReadOnly(true);
      plain->blockSignals(true);
    } else if (qobject_cast<QComboBox*>(w) || qobject_cast<QDateTimeEdit*>(w) || qobject_cast<QCheckBox*>(w)) {
      // Date boxes are also spin boxes and check boxes are also buttons, so this branch must come
      // before those two. Otherwise a date box would become read-only instead of disabled, and a
      // check box would keep its signals. Enabling one of these again is not enough for its
      // handlers to run; blockSignals(false) is needed too.
      w->setEnabled(false);
      w->blockSignals(true);
      if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) combo->lineEdit()->setCursorPosition(0);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
      spin->setReadOnly(true);
      spin->blockSignals(true);
    } else if (qobject_cast<QAbstractButton*>(w)) {
      // Signals are left alone here, so a button the caller enables again works at once.
      w->setEnabled(false);
    }
  }
  return true;
}

bool showTextFromStart(QWidget* box) {
  QLineEdit* line = qobject_cast<QLineEdit*>(box);
  if (auto* combo = qobject_cast<QComboBox*>(box)) line = combo->lineEdit();
  // A combo box that is not editable has no line edit and answers false, as does a null box.
  if (!line || (!line->isReadOnly() && line->isEnabled() && box->isEnabled())) return false;
  line->setCursorPosition(0);
  return true;
}

void addDataSetField(const QString& fieldName, const QString& typeName, int size, const QString& updateMode,
                     data::RecordSet& set) {
  Q_UNUSED(size);  // texts are held whole
  const bool number = typeName.compare(QStringLiteral("FLOAT"), Qt::CaseInsensitive) == 0;
  // Compared without regard to case, "FLOAT" gives a number field; other type names give text. The
  // last argument is false for updateMode "N", which keeps the field from being written back.
  set.addField(fieldName, number ? data::FieldKind::Real : data::FieldKind::Text, !isNo(updateMode));
  if (number) set.setDisplayFormat(fieldName, session::sysSettings().commonFormat);
}

void addGridColumn(const QString& fieldName, const QString& caption, int width, DataGrid& grid, bool readOnly) {
  grid.addColumn(fieldName, caption, width, readOnly);
}

void addCustomGoodsColumns(data::RecordSet* set, DataGrid* grid, const QString& fieldMode, const QString& columnMode,
                           const QString& updateMode, data::RecordSet* secondSet) {
  for (const session::CustomGoodsColumn& c : session::customGoodsColumns()) {
    const bool hiddenInDocuments = isYes(c.zdjzbxs);
    // fieldMode and columnMode are judged separately. With an empty fieldMode and columnMode "N",
    // a column not shown in documents is still a field of the record sets but gets no grid column.
    if (!(isNo(fieldMode) && hiddenInDocuments)) {
      if (set) addDataSetField(c.zdbh, c.zdnx, c.zdcd, updateMode, *set);
      if (secondSet) addDataSetField(c.zdbh, c.zdnx, c.zdcd, updateMode, *secondSet);
    }
    if (grid && !(isNo(columnMode) && hiddenInDocuments)) {
      addGridColumn(c.zdbh, c.zdmc, c.xskd, *grid, true);
      if (c.zdnx.compare(QStringLiteral("FLOAT"), Qt::CaseInsensitive) == 0) {
        setGridFooter(*grid, QStringLiteral("合计"), c.zdbh, session::sysSettings().commonFormat, false);
      }
    }
  }
}

void copyCustomGoodsColumns(const data::RecordSet& source, int sourceRow, data::RecordSet& target, int targetRow,
                            const QString& mode) {
  for (const session::CustomGoodsColumn& c : session::customGoodsColumns()) {
    // The mode should match the fieldMode the sets were built with: fields left out there with "N"
    // have to be skipped here as well.
    if (isNo(mode) && isYes(c.zdjzbxs)) continue;
    const int from = source.fieldIndex(c.zdbh);
    // Columns copied before the missing one stay in the target row.
    if (from < 0) throw std::out_of_range("source has no field " + c.zdbh.toStdString());
    target.setValue(targetRow, c.zdbh, source.value(sourceRow, from));
  }
}

bool hasValueBelow(data::RecordSet& set, const QString& field, const QString& threshold) {
  // Threshold and field are checked before the scan, so a wrong one throws even for an empty set.
  const std::optional<double> typed = data::parseNumber(threshold);
  if (!typed) throw std::invalid_argument("threshold is not a number: " + threshold.toStdString());
  const double limit = *typed;
  const int column = set.fieldIndex(field);
  if (column < 0) throw std::out_of_range("record set has no field " + field.toStdString());
  for (int row = 0; row < set.rowCount(); ++row) {
    // The limit itself is no hit: with a threshold of 0, a row holding 0 is passed over and -0.5
    // is found.
    if (set.number(row, column) < limit) {
      set.setCurrentRow(row);
      return true;
    }
  }
  return false;
}

bool hasValue(data::RecordSet& set, const QString& field, const QString& value) {
  const int column = set.fieldIndex(field);
  if (column < 0) throw std::out_of_range("record set has no field " + field.toStdString());
  for (int row = 0; row < set.rowCount(); ++row) {
    // The whole text must match; a part of it or extra spaces do not count.
    if (set.text(row, column).compare(value, Qt::CaseInsensitive) == 0) {
      set.setCurrentRow(row);
      return true;
    }
  }
  return false;
}

void keepFirstRecords(int count, data::RecordSet& set) {
  // A negative count acts as 0 and empties the set. With 10 rows and a count of 3, the 7 rows from
  // index 3 on are removed; a set that is short enough stays untouched.
  count = std::max(0, count);
  if (set.rowCount() > count) set.removeRows(count, set.rowCount() - count);
}

}  // namespace sd::grid
