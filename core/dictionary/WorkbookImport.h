#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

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
// reads its cells by.
struct ImportColumn {
  QString caption;
  QString key;
};

// What one workbook import is made of (persons, partners).
struct WorkbookImportDescriptor {
  QString className;  // Tsp_rydr_frm
  QString caption;    // 导入人员信息
  QString pathLabel = QStringLiteral("文件所在路径(Excel格式)");
  QString optionCaption;  // the check box in "选项", ticked when the dialog opens
  QStringList notice;     // the read-only notice, one entry a line
  // Every caption must stand in row 1, in any order, among any other columns.
  QList<ImportColumn> columns;
  // A row whose cells under all these keys are empty is skipped.
  QStringList identityKeys;
  // The template workbook with the captions in row 1, in the "excel" folder.
  QString templateFile;

  // "sp_rydr_frm": the dialog's object name.
  QString formName() const { return className.mid(1); }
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
  QVariantMap values;  // Appended: the row as the target list shows it

  static RowVerdict appended(QVariantMap values) { return {Kind::Appended, {}, std::move(values)}; }
  static RowVerdict skipped() { return {Kind::Skipped, {}, {}}; }
  static RowVerdict refused(QString reason) { return {Kind::Refused, std::move(reason), {}}; }
};

struct ImportContext {
  db::Connection conn;  // with the import's transaction open
  bool optionTicked = false;
};

// One kind of import: the descriptor and the checks and writes of a row.
class WorkbookImportMember {
 public:
  virtual ~WorkbookImportMember() = default;
  virtual const WorkbookImportDescriptor& descriptor() const = 0;
  // Once per file, inside the transaction, before the first row.
  virtual void begin(const ImportContext& context) { Q_UNUSED(context); }
  // Checks, completes and writes one row inside the file's transaction. A
  // refusal fails the whole file; database errors are thrown.
  virtual RowVerdict importRow(const ImportContext& context, const ImportRow& row) = 0;
};

// The progress of a run; the dialog shows the progress dialog "进度".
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
  BadColumns,  // a caption missing: "Excel的列不规范!"
  Imported,    // committed: "数据导入成功!"
  Refused,     // a row refused the file: its message, rolled back
  Cancelled,   // interrupted: rolled back silently
  Failed,      // any other error: "导入数据时出现错误!", rolled back
  Unreadable,  // the workbook could not be read: the reader's text
};

// The message about a path before anything is read, or empty when the path
// names an existing file ending in ".xls" or ".xlsx" (any letter case).
// `focusPath` tells whether the path box takes the focus back.
QString importPathProblem(const QString& path, bool* focusPath = nullptr);

// Row 1's column of each needed caption (the rightmost when a caption
// repeats), or nothing when any is missing.
std::optional<QHash<QString, int>> findImportColumns(const WorkbookSheet& sheet,
                                                     const QList<ImportColumn>& columns);

// Imports the rows of a sheet in one transaction on `conn`. Rows are read
// from row 2 on: a row without any identity cell is skipped, a row whose first
// cell reads "记录数" ends the import; every other row goes to the member.
// Appended rows are added to `target` (may be null) as they are written, and
// `target` is read again once the transaction has ended either way. Shows the
// outcome's message itself.
ImportOutcome importSheet(WorkbookImportMember& member, const WorkbookSheet& sheet, bool optionTicked,
                          const db::Connection& conn, data::RecordSet* target, ImportProgress& progress);

// Reads the first worksheet of the file and imports it as above; a workbook
// that cannot be read shows the reader's text.
ImportOutcome importWorkbook(WorkbookImportMember& member, const QString& path, bool optionTicked,
                             const db::Connection& conn, data::RecordSet* target, ImportProgress& progress);

}  // namespace sd::dictionary
