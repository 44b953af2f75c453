#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

#include "core/data/FieldRoles.h"
#include "core/db/Connection.h"

namespace sd::data {

// How a field's values are held, compared and shown.
enum class FieldKind {
  Integer,  // whole numbers (ids, counts)
  Real,     // quantities, prices, amounts
  Text,
  Boolean,   // shown as a check box
  DateTime,  // timestamps
  Other,     // anything else (dates, times, bytes), kept as it came
};

struct Field {
  QString name;
  FieldKind kind = FieldKind::Text;
};

// One key of a sort: a field name and its direction.
struct SortKey {
  QString field;
  bool descending = false;
  friend bool operator==(const SortKey&, const SortKey&) = default;
};

// What happened to a row since it was read (or since acceptChanges).
enum class RowState { Unchanged, New, Changed };

// The rows of a statement, fetched once into memory, or a list that lives in
// memory only (fields declared with setFields). The model of every grid:
//
// - columns are the statement's fields in its order, then the fields added
//   with addField; headerData(kFieldNameRole) gives a column's field name,
//   headerData(DisplayRole) its caption (the field name until setCaption),
//   headerData(kDisplayFormatRole) its number format;
// - data(kRawValueRole) is the stored value (a null QVariant for NULL),
//   DisplayRole the text shown: numbers in the column's format, NULL as "",
//   timestamps as "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss";
// - a current row, kept through sorting and requery;
// - sorting on the client by several keys, stable with respect to the
//   statement's order: NULL is the smallest value, numbers compare as numbers,
//   texts in the Chinese (pinyin) collation ignoring letter case;
// - refreshRow re-reads one row by its id, so a list shows an entry form's
//   change at once.
//
// Values are kept per column in typed arrays (numbers as doubles, the texts
// of a column in one block), so a hundred thousand rows stay light.
// Field names are matched without regard to letter case.
class RecordSet : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit RecordSet(QObject* parent = nullptr);
  ~RecordSet() override;

  // --- The statement.
  // Sets the statement and its bound values ("?" placeholders); open() runs it.
  void setQuery(const db::Connection& conn, const QString& sql, const db::Params& params = {});
  // The statement refreshRow() reads a row from, with the same values, where
  // the statement of open() gives only part of the list (its first page, the
  // newest rows up to a limit): the whole list's, without the limit. Set
  // after setQuery(), which forgets it.
  void setRowSource(const QString& sql) { rowSource_ = sql; }
  // The statement of every row as stored, whatever conditions the rows
  // shown were read with (no bound values): refreshRow() reads a row from
  // it when one is set, so a row changed so that the list's conditions no
  // longer take it stays in view, as stored, and only a row that is no
  // longer stored leaves. Kept over setQuery(); an empty text sets none.
  void setStoredRows(const QString& sql) { storedRows_ = sql; }
  // Statements the server plans once for the session (db::executeKept),
  // for a set read again and again with other values where the plan does
  // not hang on them: with `reads`, open() and requery() (a document's lines
  // by its number); with `rows`, refreshRow() (a list whose rows are read
  // again after every change, by id). Both off at first.
  void keepForms(bool reads, bool rows) {
    readsKept_ = reads;
    rowReadsKept_ = rows;
  }
  const QString& sql() const { return sql_; }
  const db::Params& params() const { return params_; }
  // Runs the statement and replaces the rows. The sort keys stay and are
  // applied to the new rows; the current row becomes the first. Throws
  // db::DbError; the rows are then unchanged.
  void open();
  // Runs the statement again: like open(), but the current row stays on the
  // row with the same id (when there is an id field) or the same position.
  void requery();
  // Drops the rows and the statement's fields.
  void close();
  bool isOpen() const { return open_; }
  // Runs a further statement with the same fields in the same order (the
  // next page of a long list) and appends its rows, unchanged, after those
  // read; sorted rows take them into their order. Answers how many came.
  // Throws db::DbError; the rows are then as they were. The rows appended
  // are not read again by requery(), which runs the statement of open().
  int appendQuery(const db::Connection& conn, const QString& sql, const db::Params& params = {});
  // The value of a field in the row the statements gave last, whatever the
  // rows' shown order and filter (where the next page starts); null when
  // no row was read.
  QVariant lastReadValue(int column) const;

  // --- Fields.
  // Declares the fields of a list held in memory only; drops all rows.
  void setFields(const QList<Field>& fields);
  // Adds a field after the statement's fields; a field the statement itself
  // returns is left as it is. Kept over open() and requery(). A field that is
  // not writable is never written back by a line set.
  void addField(const QString& name, FieldKind kind, bool writable = true);
  int fieldCount() const { return static_cast<int>(columns_.size()); }
  QString fieldName(int column) const;
  QStringList fieldNames() const;
  // The column of a field, -1 when there is none.
  int fieldIndex(const QString& name) const;
  bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
  FieldKind fieldKind(int column) const;
  bool isNumeric(int column) const;
  // Caption and display format, kept by field name over open() and requery().
  void setCaption(const QString& field, const QString& caption);
  QString caption(int column) const;
  // False when the record set has no such field (yet); the format is kept
  // for it all the same.
  bool setDisplayFormat(const QString& field, const QString& format);
  QString displayFormat(int column) const;
  void setFieldWritable(const QString& field, bool writable);
  bool isFieldWritable(int column) const;

  // --- Values; rows are display positions.
  QVariant value(int row, int column) const;
  // Throws std::out_of_range for a field the record set does not have.
  QVariant value(int row, const QString& field) const;
  bool isNull(int row, int column) const;
  // The value as a number (0 for NULL and for text that is no number).
  double number(int row, int column) const;
  // The text shown for the value.
  QString text(int row, int column) const;
  // Of the first `limit` rows, the `count` whose texts are likeliest the
  // widest, widest first: the ones to measure for the widest value, found
  // without writing every value out. Numbers and dates rank by the length
  // of their text; texts by the sum of `charWidth` over their characters
  // (without it, by their length).
  QList<int> longestTextRows(int column, int count, int limit,
                             const std::function<int(QChar)>& charWidth = {}) const;
  // Stores a value converted to the field's kind (an empty text gives NULL
  // for a number); false when it cannot be converted, and a number column
  // never holds NaN, an infinity or a number beyond data::kNumberLimit. The
  // row becomes changed.
  bool setValue(int row, int column, const QVariant& value);
  // Throws std::out_of_range for a field the record set does not have.
  bool setValue(int row, const QString& field, const QVariant& value);
  // Whether setValue would store `value` in the column: a number column
  // takes no text that is no number and no number that is not finite or
  // beyond data::kNumberLimit (NumberInput.h); a time column no text that is
  // no time.
  bool accepts(int column, const QVariant& value) const;
  // Sum of a column's numbers over all rows.
  double sum(int column) const;
  // Sum of a column's values (as numbers, NULL as 0) over the rows shown,
  // counting only the first row of each value of `keyColumn` (compared as
  // text, NULL as an empty text): a header amount on each line of its
  // document.
  double sumOncePer(int column, int keyColumn) const;
  // First row whose field equals `value`, -1 when none.
  int findRow(const QString& field, const QVariant& value) const;

  // --- Rows changed in memory.
  // A new row (state New) at the end or at a position; values by field name.
  int appendRow(const QVariantMap& values = {});
  int insertRowAt(int row, const QVariantMap& values = {});
  bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
  // Swaps two rows. When the rows were sorted, the order shown becomes the
  // order of the rows and the sort keys are dropped.
  void swapRows(int a, int b);
  RowState rowState(int row) const;

  // Whether views may edit the values (lists held in memory).
  void setEditable(bool editable) { editable_ = editable; }
  bool isEditable() const { return editable_; }

  // --- Current row: -1 when there are no rows.
  int currentRow() const { return current_; }
  void setCurrentRow(int row);

  // --- A filter of the rows read (it never reaches the server).
  // Shows only the rows whose value of `field` the test keeps; the others
  // stay in the set and come back when the filter is cleared. Setting or
  // clearing it resets the model and makes the first row current. The
  // filter is kept over open() and requery(); a field the set does not have
  // filters nothing. Meant for rows read from a statement: a row added in
  // memory or read again by refreshRow is shown whatever the filter says.
  using RowTest = std::function<bool(const QVariant& value)>;
  void setRowFilter(const QString& field, RowTest keep);
  void clearRowFilter();
  bool isFiltered() const { return static_cast<bool>(filterTest_); }

  // --- Sorting.
  // Orders the rows by the keys; with no keys, in the statement's order.
  // Keys naming no field are skipped. The source of the rows is asked first
  // (setSourceSort).
  void sortBy(const QList<SortKey>& keys);
  const QList<SortKey>& sortKeys() const { return sortKeys_; }
  // Where the rows come from may order them itself (a long list read page
  // by page, which the server sorts): sortBy asks it with the keys, and when
  // it takes them it reads the rows anew in that order. Rows that come in
  // the order of the keys (setSourceOrdered) are shown as they come, the
  // pages appended after them too, until the client sorts them again.
  using SourceSort = std::function<bool(const QList<SortKey>& keys)>;
  void setSourceSort(SourceSort sort) { sourceSort_ = std::move(sort); }
  void setSourceOrdered(bool ordered) { sourceOrdered_ = ordered; }
  bool isSourceOrdered() const { return sourceOrdered_; }
  // Rows still to read at the end of a list, which views ask for as they
  // are scrolled to its end (canFetchMore, fetchMore): `pending` says
  // whether there are, `read` appends the next of them.
  struct MoreRows {
    std::function<bool()> pending;
    std::function<void()> read;
  };
  void setMoreRows(MoreRows more) { moreRows_ = std::move(more); }
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  // Whether a column is one of the statement's own fields (not added with
  // addField).
  bool isStatementField(int column) const { return column >= 0 && column < statementFields_; }
  void sort(int column, Qt::SortOrder order) override;

  // --- Write-through.
  // Re-reads the statement's row with this id (from the stored rows, when
  // they are set, else from the row source, when one is set) and puts it in
  // place of the row shown; a row the set does not hold yet is appended, a
  // row the statement read from no longer takes is removed. Only that row
  // is read: the server finds it by its id. Returns the row's position, -1
  // when it is gone (or the set has no statement or no id field). Throws
  // db::DbError.
  int refreshRow(const QVariant& id);

  // --- Item model.
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 Q_SIGNALS:
  void currentRowChanged(int row);
  void sortKeysChanged();
  // open() or requery() has read the statement's rows.
  void loaded();

 protected:
  // Change tracking for the line set. Storage indices name rows independent
  // of their display position.
  int storageIndex(int row) const { return order_.at(row); }
  RowState storageState(int s) const;
  // The value as it was read (the present value for an unchanged row).
  QVariant originalValue(int s, int column) const;
  QVariant storageValue(int s, int column) const;
  // Sets a value without marking the row changed.
  void setStorageValue(int s, int column, const QVariant& value);
  // Sets the column's value in the rows shown, one value a row in the order
  // shown (as many rows as values), without marking them changed; views
  // hear of it once.
  void setShownColumn(int column, const QVariantList& values);
  // Rows read from the statement (not new) that were removed.
  const QList<int>& removedRows() const { return removed_; }
  // Marks every row unchanged and forgets the removed rows.
  void acceptAllChanges();

 private:
  struct Column;
  struct Settings {
    QString caption;
    QString format;
    bool writable = true;
  };
  struct Extra {
    QString name;
    FieldKind kind;
  };

  Column& columnAt(int column) const;
  int requireField(const QString& field) const;
  void buildColumns(std::vector<std::unique_ptr<Column>>& columns) const;
  int storageSize() const;
  int addStorageRow(const QVariantMap& values);
  void rebuildIndex();
  void applySort(const QList<SortKey>& keys, bool keepPersistent);
  std::vector<int> sortedOrder(const QList<SortKey>& keys) const;
  // The keys the client sorts by: none while the rows come in their order.
  QList<SortKey> clientKeys() const { return sourceOrdered_ ? QList<SortKey>{} : sortKeys_; }
  std::vector<int> ranks(int column) const;
  void markChanged(int s);
  void moveCurrentTo(int row);
  void load(bool keepCurrentById);
  // Drops the columns of rows no longer shown: a long list's later, from
  // the event loop.
  void retire(std::vector<std::unique_ptr<Column>>& columns);
  void releaseRetired();
  // The column the filter tests, -1 when nothing is filtered; whether it
  // keeps a storage row.
  int filterColumn() const;
  bool kept(int s, int column) const;
  void applyFilter();
  // The order shown becomes the order of the rows; rows the filter hides
  // follow in their order.
  void fixShownOrder();

  db::Connection conn_;
  QString sql_;
  QString rowSource_;
  QString storedRows_;
  db::Params params_;
  bool open_ = false;
  bool readsKept_ = false;
  bool rowReadsKept_ = false;
  bool editable_ = false;

  std::vector<std::unique_ptr<Column>> columns_;
  std::vector<std::unique_ptr<Column>> retired_;  // a list read before, given back later
  QHash<QString, int> index_;          // lower-case field name -> column
  QHash<QString, Settings> settings_;  // lower-case field name -> settings
  QList<Extra> extras_;

  std::vector<int> base_;   // storage indices in the statement's (or the manual) order
  std::vector<int> order_;  // storage indices as shown
  std::vector<quint8> states_;
  QHash<int, QVariantList> originals_;  // values as read, for changed rows
  QList<int> removed_;

  QList<SortKey> sortKeys_;
  SourceSort sourceSort_;
  MoreRows moreRows_;
  bool sourceOrdered_ = false;
  int statementFields_ = 0;
  int current_ = -1;

  QString filterField_;
  RowTest filterTest_;
};

}  // namespace sd::data
