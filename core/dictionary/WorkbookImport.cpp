#include "core/dictionary/WorkbookImport.h"

#include <QFileInfo>

#include "core/db/Transaction.h"
#include "core/dictionary/WorkbookReader.h"
#include "core/ui/Messages.h"

namespace sd::dictionary {
namespace {

// Reads the target list again so that it shows what the database holds;
// a failure leaves the list as it is.
void reopen(data::RecordSet* target) {
  if (!target || target->sql().isEmpty()) return;
  try {
    target->requery();
  } catch (const std::exception&) {
  }
}

QString rowMessage(int sheetRow, const QString& reason) {
  return QStringLiteral("Excel第") + QString::number(sheetRow) + QStringLiteral("行:") + reason;
}

}  // namespace

QString importPathProblem(const QString& path, bool* focusPath) {
  if (focusPath) *focusPath = true;
  if (path.isEmpty()) return kImportPathEmpty;
  if (!QFileInfo(path).isFile()) return kWorkbookMissing;
  if (focusPath) *focusPath = false;
  const QString upper = path.toUpper();
  if (!upper.endsWith(QLatin1String(".XLS")) && !upper.endsWith(QLatin1String(".XLSX"))) return kNotAWorkbook;
  return {};
}

std::optional<QHash<QString, int>> findImportColumns(const WorkbookSheet& sheet,
                                                     const QList<ImportColumn>& columns) {
  QHash<QString, int> found;
  for (int c = 1; c <= sheet.columnCount(); ++c) {
    const QString caption = sheet.cell(1, c);
    for (const ImportColumn& column : columns) {
      if (column.caption == caption) found.insert(column.key, c);  // the rightmost wins
    }
  }
  for (const ImportColumn& column : columns) {
    if (!found.contains(column.key)) return std::nullopt;
  }
  return found;
}

ImportOutcome importSheet(WorkbookImportMember& member, const WorkbookSheet& sheet, bool optionTicked,
                          const db::Connection& conn, data::RecordSet* target, ImportProgress& progress) {
  const WorkbookImportDescriptor& d = member.descriptor();
  if (sheet.rowCount() <= 1 || sheet.columnCount() <= 1) return ImportOutcome::Nothing;
  const std::optional<QHash<QString, int>> columns = findImportColumns(sheet, d.columns);
  if (!columns) {
    ui::information(kImportColumnsWrong);
    return ImportOutcome::BadColumns;
  }

  progress.start(sheet.rowCount() - 1);
  ImportOutcome outcome = ImportOutcome::Imported;
  try {
    db::Transaction tx(conn);
    const ImportContext context{conn, optionTicked};
    member.begin(context);
    for (int r = 2; r <= sheet.rowCount(); ++r) {
      ImportRow row;
      row.sheetRow = r;
      bool identified = false;
      for (auto it = columns->constBegin(); it != columns->constEnd(); ++it) {
        row.cells.insert(it.key(), sheet.cell(r, it.value()));
      }
      for (const QString& key : d.identityKeys) identified = identified || !row.cell(key).isEmpty();
      if (!identified) continue;
      if (sheet.cell(r, 1) == kImportFooterCaption) break;

      const RowVerdict verdict = member.importRow(context, row);
      if (verdict.kind == RowVerdict::Kind::Skipped) continue;
      if (verdict.kind == RowVerdict::Kind::Refused) {
        tx.rollback();
        ui::information(rowMessage(r, verdict.reason));
        outcome = ImportOutcome::Refused;
        break;
      }
      if (target) target->setCurrentRow(target->appendRow(verdict.values));
      if (!progress.step()) {
        tx.rollback();
        outcome = ImportOutcome::Cancelled;
        break;
      }
    }
    if (outcome == ImportOutcome::Imported) tx.commit();
  } catch (const std::exception&) {
    ui::information(kImportFailed);
    outcome = ImportOutcome::Failed;
  }
  reopen(target);
  progress.finish();
  if (outcome == ImportOutcome::Imported) ui::information(kImportSucceeded);
  return outcome;
}

ImportOutcome importWorkbook(WorkbookImportMember& member, const QString& path, bool optionTicked,
                             const db::Connection& conn, data::RecordSet* target, ImportProgress& progress) {
  QString error;
  const std::optional<WorkbookSheet> sheet = readFirstWorksheet(path, &error);
  if (!sheet) {
    ui::information(error);
    return ImportOutcome::Unreadable;
  }
  return importSheet(member, *sheet, optionTicked, conn, target, progress);
}

}  // namespace sd::dictionary
