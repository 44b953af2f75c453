#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <stdexcept>

#include "core/data/RecordSet.h"
#include "core/db/Connection.h"
#include "core/dictionary/WorkbookSheet.h"

namespace sd::dictionary {

// Messages of the workbook imports.
inline const QString kImportPathEmpty = QStringLiteral("文件所在路径不能为空!");
inline const QString kImportSucceeded = QStringLiteral("数据导入成功!");
inline const QString kImportFailed = QStringLiteral("导入数据时出现错误!");
inline const QString kImportColumnsWrong = QStringLiteral("Excel的列不规范!");
// The first cell of the footer row the grid export writes; the import ends there.
inline const QString kImportFooterCaption = QStringLiteral("记录数");

// A column the import needs: its caption in row 1 and the key the member
// reads its cells by. A cell may be no longer than the column it is stored
// in: `column` of `table`, by default the key's column of the descriptor's
// table (a key that names none of its columns is not checked).
struct ImportColumn {
  QString caption;
  QString key;
  QString table = {};
  QString column = {};
};

// What one workbook import is made of (persons, partners).
struct WorkbookImportDescriptor {
  QString className;  // Tsp_rydr_frm
  QString caption;    // 导入人员信息
  QString table;      // sp_ryb: where the rows are stored
  QString pathLabel = QStringLiteral("文件所在路径(Excel格式)");
  QString optionCaption;  // the check box in "选项", ticked when the dialog opens
  // The read-only notice after its first item, one entry a line; the first
  // item, which the dialog writes, names the template and where it lies.
  QStringList notice;
  // Every caption must stand in row 1, in any order, among any other columns.
  QList<ImportColumn> columns;
  // A row whose cells under all these keys are empty is skipped.
  QStringList identityKeys;
  // The template workbook with the captions in row 1, in the "excel" folder.
  QString templateFile;

  // "sp_rydr_frm": the dialog's object name.
  QString formName() const { return className.mid(1); }
  // The captions of `columns`, in their order.
  QStringList captions() const {
    QStringList list;
    for (const ImportColumn& c : columns) list << c.caption;
    return list;
  }
};

// One data row: its sheet row number and the cells of the needed columns.
struct ImportRow {
  int sheetRow = 0;
  QHash<QString, QString> cells;  // key -> trimmed text
  QString cell(const QString& key) const { return cells.value(key); }
};

// What a member made of a row.
struct RowVerdict {
  enum class Kind { Appended, Skipped, Refused };
  Kind kind = Kind::Skipped;
  QString reason;      // Refused: the text after "Excel第<row>行:"
  QVariantMap values;  // Appended: the row's values, as write() stores them

  static RowVerdict appended(QVariantMap values) { return {Kind::Appended, {}, std::move(values)}; }
  static RowVerdict skipped() { return {Kind::Skipped, {}, {}}; }
  static RowVerdict refused(QString reason) { return {Kind::Refused, std::move(reason), {}}; }
};

struct ImportContext {
  db::Connection conn;  // with the import's transaction open while `writing`
  bool optionTicked = false;
  // False in a run that only checks the rows to ask the operator's questions:
  // no transaction is open and nothing may be written or locked.
  bool writing = true;
};

// One kind of import: the descriptor and the checks and writes of its rows.
// The rows of a file go through in batches of kImportBatchRows: prepare()
// reads what the checks of a batch need with a few statements for the whole
// batch, checkRow() decides each row of the batch in the file's order (rows
// accepted earlier in the file count as stored), and write() stores the rows
// the batch accepted together.
//
// A file may be run through more than once (see importSheet): begin() starts
// a run and forgets whatever an earlier run learnt.
//
// Everything but descriptor() runs on the import's own thread, with the
// context's connection: nothing of the window may be touched there. The
// process-wide records (settings, operator) are only read.
class WorkbookImportMember {
 public:
  virtual ~WorkbookImportMember() = default;
  virtual const WorkbookImportDescriptor& descriptor() const = 0;
  // Once per run, before the first batch.
  virtual void begin(const ImportContext& context) { Q_UNUSED(context); }
  // Before the rows of a batch are checked.
  virtual void prepare(const ImportContext& context, const QList<ImportRow>& rows) = 0;
  // Checks and completes one row of the prepared batch. A refusal fails the
  // whole file; database errors are thrown. Questions go through ui::confirm
  // and the like, as usual: the window's thread shows them.
  virtual RowVerdict checkRow(const ImportContext& context, const ImportRow& row) = 0;
  // Writes the rows the batch accepted, with the values checkRow() gave
  // them, and adds each row's new "id". A row the database refuses for a
  // reason of its own throws ImportRowRefused.
  virtual void write(const ImportContext& context, QList<QVariantMap>& rows) = 0;
};

// Thrown by write() for a row the database would not take for a reason the
// row's checks could not see (another client stored the same code since):
// the file is rolled back and "Excel第<sheetRow>行:" + reason is shown.
struct ImportRowRefused : std::runtime_error {
  ImportRowRefused(int row, QString why)
      : std::runtime_error("import row refused"), sheetRow(row), reason(std::move(why)) {}
  int sheetRow;
  QString reason;
};

// Rows read, checked and written together.
inline constexpr int kImportBatchRows = 500;

// The progress of a run; the dialog shows the progress dialog "进度". Called
// on the window's thread only, while the rows go through on a thread of
// their own.
class ImportProgress {
 public:
  virtual ~ImportProgress() = default;
  virtual void start(int steps) = 0;
  // After an imported row; false once the user interrupted the run.
  virtual bool step() = 0;
  virtual void finish() = 0;
};

// How a run ended.
enum class ImportOutcome {
  BadPath,     // the path was refused before anything was read
  Nothing,     // at most one row or one column: nothing done, nothing said
  BadColumns,  // a caption missing: "Excel的列不规范!" and which captions are wrong
  Imported,    // committed: "数据导入成功!"
  Refused,     // a row refused the file: its message; nothing was written
  Cancelled,   // interrupted: rolled back, nothing said
  Failed,      // any other error: "导入数据时出现错误!", rolled back
  Unreadable,  // the workbook could not be read: the reader's text
};

// The message about a path before anything is read, or empty when the path
// names an existing file ending in ".xls" or ".xlsx" (any letter case).
// `focusPath` tells whether the path box takes the focus back.
QString importPathProblem(const QString& path, bool* focusPath = nullptr);

// The column of each needed caption in row 1 (the rightmost when a caption
// repeats), or nothing when any is missing.
std::optional<QHash<QString, int>> findImportColumns(const WorkbookRow& captions, const QList<ImportColumn>& columns);

// Why row 1 does not do: "Excel的列不规范!" and the needed captions it
// lacks. Empty when no caption is missing.
QString importColumnsProblem(const WorkbookRow& captions, const QList<ImportColumn>& columns);

// Imports the rows of a sheet in one transaction. Rows are read from row 2
// on: a row without any identity cell is skipped, a row whose first cell
// reads "记录数" ends the import; every other row goes to the member, in
// batches of `batchRows`. Shows the outcome's message itself.
//
// The rows are read and checked and written on a thread of its own, with a
// connection of its own to the database of `conn`, while this thread (the
// window's) keeps handling its events: the progress moves and its
// interruption is heard, messages and questions are shown here. The sheet
// is read as a stream, once to learn its used range and row 1, then again
// for each run over its rows; no more of it is held than a batch of rows.
// `target` (may be null) is read again once, when the import has ended
// either way, its current row on the last row imported.
//
// No question waits for the operator while the transaction holds locks: when
// the writing run comes to a question it has no answer for, it is rolled
// back, a run that only checks the rows (no transaction, nothing written)
// asks the questions, and the writing run starts again and gives each row
// the answer given for it. Should the database have changed in between so
// that a new question comes up, the same happens again for it.
ImportOutcome importSheet(WorkbookImportMember& member, const WorkbookSheet& sheet, bool optionTicked,
                          const db::Connection& conn, data::RecordSet* target, ImportProgress& progress,
                          int batchRows = kImportBatchRows);

// Imports the first worksheet of the file as above; a workbook that cannot
// be read shows the reader's text.
ImportOutcome importWorkbook(WorkbookImportMember& member, const QString& path, bool optionTicked,
                             const db::Connection& conn, data::RecordSet* target, ImportProgress& progress,
                             int batchRows = kImportBatchRows);

// The non-empty cells of one column over a batch.
QStringList importCells(const QList<ImportRow>& rows, const QString& key);

// Answers of one lookup by value, asked for a batch of values in one
// statement and kept for the run (the import changes none of the rows they
// read). `lookup` is a constant query over the value "t.v" (citext) that
// gives at most one row, e.g.
//   select bmbh from sp_bmb where bmmc = t.v order by id limit 1
class ImportLookup {
 public:
  explicit ImportLookup(QString lookup) : lookup_(std::move(lookup)) {}
  // Forgets every answer (a new file).
  void clear() { answers_.clear(); }
  // Asks the values not asked before.
  void fetch(const db::Connection& conn, const QStringList& values);
  // The lookup's first column for a fetched value; null when it found no row.
  QVariant found(const QString& value) const { return answer(value).found; }
  // A fetched value as citext compares it (letter case folded by the server).
  QString fold(const QString& value) const { return answer(value).fold; }

 private:
  struct Answer {
    QString fold;
    QVariant found;
  };
  const Answer& answer(const QString& value) const;

  QString lookup_;
  QHash<QString, Answer> answers_;
};

// The codes or names the rows of a file take: a value is taken when it was
// stored before the run or by a row accepted earlier in the file, letter case
// ignored as the stored column does. `lookup` finds a stored value, e.g.
//   select 1 from sp_ryb where rybh = t.v limit 1
class ImportKeys {
 public:
  explicit ImportKeys(QString lookup) : stored_(std::move(lookup)) {}
  void clear();
  void fetch(const db::Connection& conn, const QStringList& values) { stored_.fetch(conn, values); }
  bool taken(const QString& value) const;
  // A fetched value an accepted row takes.
  void accept(const QString& value) { accepted_.insert(stored_.fold(value)); }

 private:
  ImportLookup stored_;
  QSet<QString> accepted_;
};

// Automatic codes of a code counter ("RYBH") for a batch: reserve() locks the
// counter row and finds the codes that draws one by one would give (prefix
// and serial, stepping over codes already stored), take() hands them out in
// order, and commit() writes the counter once with the last code taken. A
// failure (unknown counter, bad width, a database error) leaves nothing to
// take: take() then gives the empty text, as a failed draw does.
class ImportCodeSeries {
 public:
  explicit ImportCodeSeries(QString counterKey) : key_(std::move(counterKey)) {}
  void reserve(const db::Connection& conn, const QString& prefix, int width, int count);
  QString take();
  void commit(const db::Connection& conn);

 private:
  struct Code {
    qint64 serial;
    QString text;
  };
  void findFree(const db::Connection& conn, const QString& prefix, int width, int count);

  QString key_;
  QList<Code> free_;
  int taken_ = 0;
  int written_ = 0;
};

// Inserts rows into `table` with one statement: the rows travel as one bound
// JSON array read with the table's row type, so each value converts as its
// column asks. `columns` (the program's own names) are written from each
// row's values of the same names; a null value or a null text writes NULL.
// Returns the new ids by the text of `keyColumn`, unique among the rows (no
// ids when it is empty).
QHash<QString, QVariant> insertImportRows(const db::Connection& conn, const QString& table, const QStringList& columns,
                                          const QList<QVariantMap>& rows, const QString& keyColumn = {});

}  // namespace sd::dictionary
