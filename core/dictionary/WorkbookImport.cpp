#include "core/dictionary/WorkbookImport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <memory>
#include <stdexcept>

#include "core/data/SqlNames.h"
#include "core/db/Connections.h"
#include "core/db/TextLimits.h"
#include "core/db/Transaction.h"
#include "core/dictionary/ImportThread.h"
#include "core/dictionary/WorkbookReader.h"
#include "core/kinds/DocumentCounters.h"
#include "core/ui/Messages.h"

namespace sd::dictionary {
namespace {

// Reads the target list again so that it shows what the database holds,
// its current row on the row with `current` as its id where there is one; a
// failure leaves the list as it is.
void reopen(data::RecordSet* target, const QVariant& current) {
  if (!target || target->sql().isEmpty()) return;
  try {
    target->requery();
  } catch (const std::exception&) {
    return;
  }
  if (current.isNull() || !target->hasField(QStringLiteral("id"))) return;
  const int row = target->findRow(QStringLiteral("id"), current);
  if (row >= 0) target->setCurrentRow(row);
}

// The message of a row that refused the file.
QString refusalMessage(int sheetRow, const QString& reason) {
  return QStringLiteral("Excel第") + QString::number(sheetRow) + QStringLiteral("行:") + reason;
}

// The most captions a refusal of row 1 names in one list.
constexpr int kNamedCaptions = 10;

// The entries joined with "、", the first kNamedCaptions of them followed by
// "等<n>列" when there are more.
QString captionList(const QStringList& entries) {
  QString text = entries.mid(0, kNamedCaptions).join(QStringLiteral("、"));
  if (entries.size() > kNamedCaptions)
    text += QStringLiteral("等") + QString::number(entries.size()) + QStringLiteral("列");
  return text;
}

// The next rows for the member: up to `size` rows with an identity cell,
// from row 2 on. *footer tells that the footer row "记录数" ended the sheet;
// a reading error shows in the reader's error().
QList<ImportRow> nextBatch(WorkbookRowReader& rows, const QHash<QString, int>& columns, const QStringList& identityKeys,
                           int size, bool* footer) {
  QList<ImportRow> batch;
  WorkbookRow read;
  while (batch.size() < size && rows.next(read)) {
    if (read.number < 2) continue;
    ImportRow row;
    row.sheetRow = read.number;
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
      row.cells.insert(it.key(), read.cell(it.value()));
    }
    bool identified = false;
    for (const QString& key : identityKeys) identified = identified || !row.cell(key).isEmpty();
    if (!identified) continue;
    if (read.cell(1) == kImportFooterCaption) {
      *footer = true;
      break;
    }
    batch << std::move(row);
  }
  return batch;
}

// A value as json_populate_recordset reads it into its column.
QJsonValue jsonValue(const QVariant& v) {
  if (v.isNull()) return QJsonValue::Null;
  switch (v.typeId()) {
    case QMetaType::QString: {
      const QString text = v.toString();
      return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
    }
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::Double:
    case QMetaType::Float: return v.toDouble();
    case QMetaType::Int:
    case QMetaType::LongLong: return v.toLongLong();
    case QMetaType::Bool: return v.toBool();
    default: return v.toString();
  }
}

// A column name as SQL text, quoted so that "E_mail" keeps its capital.
QString quotedName(const QString& name) {
  data::requireSqlIdentifier(name);
  return QLatin1Char('"') + name + QLatin1Char('"');
}

// The widest serial padding a code counter takes, and how many stored codes
// one reservation steps over before it gives up.
constexpr int kMaxCodeWidth = 18;
constexpr int kMaxTakenCodes = 10000;

// The longest text a key's cells may hold, with the column's caption.
struct CellLimit {
  QString key;
  QString caption;
  int length;
};

// In the order of the descriptor's columns.
QList<CellLimit> cellLimits(const WorkbookImportDescriptor& d, const db::Connection& conn) {
  QList<CellLimit> limits;
  for (const ImportColumn& c : d.columns) {
    const int n = db::textLimit(conn, c.table.isEmpty() ? d.table : c.table, c.column.isEmpty() ? c.key : c.column);
    if (n > 0) limits.append({c.key, c.caption, n});
  }
  return limits;
}

// The refusal of the first cell of a row that is longer than its column.
QString tooLong(const ImportRow& row, const QList<CellLimit>& limits) {
  for (const CellLimit& limit : limits) {
    if (db::storedLength(row.cell(limit.key)) > limit.length) {
      return limit.caption + QStringLiteral("的内容超过了") + QString::number(limit.length) + QStringLiteral("个字!");
    }
  }
  return {};
}

// Stands in for the message service while a file is imported. Messages pass
// on to the service it replaced, on the window's thread; the answer to a
// question of the import's thread is kept under the sheet row that asked it,
// so that a later run over the file gives it again without asking. While it
// may not ask, such a question it has no answer for throws Unanswered
// instead of waiting for the operator.
class AnswerBook final : public ui::MessageService {
 public:
  struct Unanswered {};

  void show(ui::MessageKind kind, const QString& title, const QString& text) override {
    onThreadOf(&window_, [&] { inner->show(kind, title, text); });
  }
  ui::Answer ask(const QString& title, const QString& text, ui::Buttons buttons, ui::Answer defaultAnswer) override {
    const auto askInner = [&] { return inner->ask(title, text, buttons, defaultAnswer); };
    if (QThread::currentThread() == window_.thread()) return askInner();  // not the import's question
    const QString key = QString::number(row) + QLatin1Char('\n') + text;
    const auto it = answers_.constFind(key);
    if (it != answers_.constEnd()) return *it;
    if (!asking) throw Unanswered{};
    const ui::Answer answer = onThreadOf(&window_, askInner);
    answers_.insert(key, answer);
    return answer;
  }

  std::unique_ptr<ui::MessageService> inner;
  int row = 0;          // the sheet row being checked
  bool asking = false;  // questions may be asked now
 private:
  QObject window_;  // made on the window's thread
  QHash<QString, ui::Answer> answers_;
};

// Installs an AnswerBook for one import and puts the replaced service back.
class AnswerBookScope {
 public:
  AnswerBookScope() {
    auto book = std::make_unique<AnswerBook>();
    book_ = book.get();
    book_->inner = ui::installMessageService(std::move(book));
  }
  ~AnswerBookScope() { ui::installMessageService(std::move(book_->inner)); }
  AnswerBookScope(const AnswerBookScope&) = delete;
  AnswerBookScope& operator=(const AnswerBookScope&) = delete;
  AnswerBook& operator*() { return *book_; }

 private:
  AnswerBook* book_;
};

// Set while a run only checks rows: code series then read their counter
// without locking or creating it. Kept for the thread that runs the import.
thread_local bool checkingOnly = false;

class CheckingOnlyScope {
 public:
  explicit CheckingOnlyScope(bool on) : saved_(checkingOnly) { checkingOnly = on; }
  ~CheckingOnlyScope() { checkingOnly = saved_; }

 private:
  bool saved_;
};

// Opens the sheet's rows from the start; nothing, with the reader's text in
// `error`, when the workbook cannot be read.
using RowsOpener = std::function<std::unique_ptr<WorkbookRowReader>(QString* error)>;

// What the import learns of a sheet before its rows: its used range and row 1.
struct SheetSurvey {
  int rows = 0;
  int columns = 0;
  WorkbookRow captions{1, {}};
  QString error;  // the reader's text: the sheet could not be read
};

SheetSurvey surveySheet(const RowsOpener& open) {
  SheetSurvey survey;
  const std::unique_ptr<WorkbookRowReader> rows = open(&survey.error);
  if (!rows) return survey;
  WorkbookRow row;
  while (rows->next(row)) {
    survey.rows = std::max(survey.rows, row.number);
    survey.columns = std::max(survey.columns, row.cells.constLast().column);
    if (row.number != 1) continue;
    for (const WorkbookRow::Cell& c : row.cells) survey.captions.setCell(c.column, c.text);
  }
  survey.error = rows->error();
  return survey;
}

// How a run over the rows ended: the outcome, the message to show (none for
// a success) and the id of the last row imported.
struct RunResult {
  ImportOutcome outcome = ImportOutcome::Imported;
  QString message;
  QVariant lastId;
};

// One import of a sheet: its runs over the rows, on the import's thread.
struct ImportRun {
  WorkbookImportMember& member;
  const RowsOpener& open;
  const QHash<QString, int>& columns;
  bool optionTicked;
  const db::Connection& conn;
  ProgressRelay& progress;
  int batchRows;

  // Runs over the rows until the file is written or refused, asking the
  // questions without a transaction when the writing run needs answers.
  RunResult all(AnswerBook& answers) const {
    for (;;) {
      try {
        return pass(answers, true);
      } catch (const AnswerBook::Unanswered&) {
        // Rolled back by the run's transaction; the bar starts again, the
        // questions are asked without the transaction.
        progress.restart();
      }
      const RunResult checked = pass(answers, false);
      if (checked.outcome != ImportOutcome::Imported) return checked;
    }
  }

  // Writing: checks and stores the rows in one transaction, asking no
  // question `answers` cannot answer (AnswerBook::Unanswered leaves the run,
  // rolled back). Not writing: checks the rows without a transaction and
  // asks the questions; Imported then means that no row was refused.
  RunResult pass(AnswerBook& answers, bool writing) const {
    const WorkbookImportDescriptor& d = member.descriptor();
    answers.asking = !writing;
    RunResult result;
    try {
      const CheckingOnlyScope checking(!writing);
      std::optional<db::Transaction> tx;
      if (writing) tx.emplace(conn);
      const ImportContext context{conn, optionTicked, writing};
      const QList<CellLimit> limits = cellLimits(d, conn);
      const auto end = [&](ImportOutcome outcome, const QString& message) {
        if (tx) tx->rollback();
        result = {outcome, message, {}};
      };
      const auto refuse = [&](int sheetRow, const QString& reason) {
        end(ImportOutcome::Refused, refusalMessage(sheetRow, reason));
      };
      QString error;
      const std::unique_ptr<WorkbookRowReader> rows = open(&error);
      if (rows) {
        member.begin(context);
      } else {
        end(ImportOutcome::Unreadable, error);
      }
      bool footer = false;
      while (result.outcome == ImportOutcome::Imported && !footer) {
        const QList<ImportRow> batch = nextBatch(*rows, columns, d.identityKeys, batchRows, &footer);
        if (!rows->error().isEmpty()) {
          end(ImportOutcome::Unreadable, rows->error());
          break;
        }
        if (batch.isEmpty()) break;
        member.prepare(context, batch);
        QList<QVariantMap> accepted;
        for (const ImportRow& row : batch) {
          answers.row = row.sheetRow;
          const QString longCell = tooLong(row, limits);
          RowVerdict verdict = longCell.isEmpty() ? member.checkRow(context, row) : RowVerdict::refused(longCell);
          if (verdict.kind == RowVerdict::Kind::Skipped) continue;
          if (verdict.kind == RowVerdict::Kind::Refused) {
            refuse(row.sheetRow, verdict.reason);
            break;
          }
          accepted << std::move(verdict.values);
        }
        if (result.outcome != ImportOutcome::Imported || !writing) continue;
        try {
          member.write(context, accepted);
        } catch (const ImportRowRefused& refusal) {
          refuse(refusal.sheetRow, refusal.reason);
          break;
        }
        for (const QVariantMap& values : accepted) {
          result.lastId = values.value(QStringLiteral("id"));
          if (!progress.step()) {
            end(ImportOutcome::Cancelled, QString());
            break;
          }
        }
      }
      // The last steps may still be on their way to the window.
      if (result.outcome == ImportOutcome::Imported && tx && !progress.settle()) {
        end(ImportOutcome::Cancelled, QString());
      }
      if (result.outcome == ImportOutcome::Imported && tx) tx->commit();
    } catch (const std::exception&) {
      result = {ImportOutcome::Failed, kImportFailed, {}};
    }
    answers.asking = false;
    return result;
  }
};

// The import of the rows `open` gives; see importSheet.
ImportOutcome importRows(WorkbookImportMember& member, const RowsOpener& open, bool optionTicked,
                         const db::Connection& conn, data::RecordSet* target, ImportProgress& progress, int batchRows) {
  const WorkbookImportDescriptor& d = member.descriptor();
  // The window shows itself meanwhile but takes no input.
  SheetSurvey survey;
  runOnOwnThread([&] { survey = surveySheet(open); }, QEventLoop::ExcludeUserInputEvents);
  if (!survey.error.isEmpty()) {
    ui::information(survey.error);
    return ImportOutcome::Unreadable;
  }
  if (survey.rows <= 1 || survey.columns <= 1) return ImportOutcome::Nothing;
  const std::optional<QHash<QString, int>> columns = findImportColumns(survey.captions, d.columns);
  if (!columns) {
    ui::information(importColumnsProblem(survey.captions, d.columns));
    return ImportOutcome::BadColumns;
  }

  progress.start(survey.rows - 1);
  ProgressRelay relay(progress, survey.rows - 1);
  RunResult result;
  {
    AnswerBookScope answers;
    const db::ConnectionParams params = conn.params();
    runOnOwnThread(
        [&] {
          try {
            const db::OwnConnection own(params);
            const ImportRun run{member, open, *columns, optionTicked, *own, relay, std::max(1, batchRows)};
            result = run.all(*answers);
          } catch (const std::exception&) {
            result = {ImportOutcome::Failed, kImportFailed, {}};
          }
        },
        QEventLoop::AllEvents, [&relay] { relay.show(); });
  }
  reopen(target, result.lastId);
  progress.finish();
  if (result.outcome == ImportOutcome::Imported) ui::information(kImportSucceeded);
  if (!result.message.isEmpty()) ui::information(result.message);
  return result.outcome;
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

std::optional<QHash<QString, int>> findImportColumns(const WorkbookRow& captions, const QList<ImportColumn>& columns) {
  QHash<QString, int> found;
  for (const WorkbookRow::Cell& cell : captions.cells) {
    for (const ImportColumn& column : columns) {
      if (column.caption == cell.text) found.insert(column.key, cell.column);  // the rightmost wins
    }
  }
  for (const ImportColumn& column : columns) {
    if (!found.contains(column.key)) return std::nullopt;
  }
  return found;
}

QString importColumnsProblem(const WorkbookRow& captions, const QList<ImportColumn>& columns) {
  QSet<QString> present;
  for (const WorkbookRow::Cell& cell : captions.cells) present.insert(cell.text);
  QStringList missing;
  for (const ImportColumn& column : columns) {
    if (!present.contains(column.caption)) missing << column.caption;
  }
  if (missing.isEmpty()) return {};
  return kImportColumnsWrong + QStringLiteral("\n缺少这些列:") + captionList(missing);
}

ImportOutcome importSheet(WorkbookImportMember& member, const WorkbookSheet& sheet, bool optionTicked,
                          const db::Connection& conn, data::RecordSet* target, ImportProgress& progress,
                          int batchRows) {
  const RowsOpener open = [&sheet](QString*) { return sheetRows(sheet); };
  return importRows(member, open, optionTicked, conn, target, progress, batchRows);
}

ImportOutcome importWorkbook(WorkbookImportMember& member, const QString& path, bool optionTicked,
                             const db::Connection& conn, data::RecordSet* target, ImportProgress& progress,
                             int batchRows) {
  const RowsOpener open = [path](QString* error) { return openFirstWorksheet(path, error); };
  return importRows(member, open, optionTicked, conn, target, progress, batchRows);
}

QStringList importCells(const QList<ImportRow>& rows, const QString& key) {
  QStringList cells;
  for (const ImportRow& row : rows) {
    if (!row.cell(key).isEmpty()) cells << row.cell(key);
  }
  return cells;
}

void ImportLookup::fetch(const db::Connection& conn, const QStringList& values) {
  QStringList asked;
  QSet<QString> seen;
  for (const QString& v : values) {
    if (answers_.contains(v) || seen.contains(v)) continue;
    seen.insert(v);
    asked << v;
  }
  if (asked.isEmpty()) return;
  const db::Rows rows = conn.query(QStringLiteral("select lower(t.v), (") + lookup_ +
                                       QStringLiteral(") from unnest(?::citext[]) with ordinality as t(v, n) "
                                                      "order by t.n"),
                                   {data::textArrayLiteral(asked)});
  if (rows.size() != asked.size()) throw db::DbError(QStringLiteral("lookup answered ") + QString::number(rows.size()));
  for (int i = 0; i < asked.size(); ++i) {
    const QVariant found = rows[i].value(1);
    answers_.insert(asked[i], {rows[i].value(0).toString(), found.isNull() ? QVariant() : found});
  }
}

const ImportLookup::Answer& ImportLookup::answer(const QString& value) const {
  const auto it = answers_.constFind(value);
  if (it == answers_.constEnd()) throw std::logic_error("import lookup of a value not fetched");
  return *it;
}

void ImportKeys::clear() {
  stored_.clear();
  accepted_.clear();
}

bool ImportKeys::taken(const QString& value) const {
  return !stored_.found(value).isNull() || accepted_.contains(stored_.fold(value));
}

void ImportCodeSeries::reserve(const db::Connection& conn, const QString& prefix, int width, int count) {
  free_.clear();
  taken_ = 0;
  written_ = 0;
  try {
    findFree(conn, prefix, width, count);
  } catch (const std::exception&) {
    // Nothing to take: the row that needs a code is refused, and the caller
    // rolls the transaction back.
    free_.clear();
  }
}

void ImportCodeSeries::findFree(const db::Connection& conn, const QString& prefix, int width, int count) {
  const document::Counter* c = document::findCounter(key_);
  if (!c || c->kind != document::kCodeCounter || width < 1 || width > kMaxCodeWidth) return;
  const QString table = c->table.toString();
  const QString column = c->column.toString();
  if (!data::isSqlIdentifier(table) || !data::isSqlIdentifier(column)) return;

  // The counter row stays locked until the file's transaction ends; a
  // missing row is created first, as the first draw from a counter does. A
  // run that only checks reads the counter as it stands, a missing one as 0.
  const QString lock = checkingOnly ? QStringLiteral("select lsh from sp_lsh where dh = ?")
                                    : QStringLiteral("select lsh from sp_lsh where dh = ? for update");
  std::optional<db::Row> state = conn.queryOne(lock, {key_});
  if (!state && !checkingOnly) {
    conn.exec(QStringLiteral("insert into sp_lsh (dh, lsh, mc) values (?, '0', ?) on conflict (dh) do nothing"),
              {key_, c->caption.toString()});
    state = conn.queryOne(lock, {key_});
    if (!state) return;
  }
  bool ok = !state;
  qint64 serial = state ? state->value(0).toString().toLongLong(&ok) : 0;
  if (!ok || serial < 0) return;

  ImportLookup stored(QStringLiteral("select 1 from ") + table + QStringLiteral(" where ") + column +
                      QStringLiteral(" = t.v limit 1"));
  int skipped = 0;
  while (free_.size() < count && skipped < kMaxTakenCodes) {
    QList<Code> candidates;
    for (int i = free_.size(); i < count; ++i) {
      ++serial;
      candidates.append({serial, prefix + QStringLiteral("%1").arg(serial, width, 10, QLatin1Char('0'))});
    }
    QStringList texts;
    for (const Code& code : candidates) texts << code.text;
    stored.fetch(conn, texts);
    for (const Code& code : candidates) {
      if (stored.found(code.text).isNull()) {
        free_ << code;
      } else {
        ++skipped;
      }
    }
  }
}

QString ImportCodeSeries::take() {
  if (taken_ >= free_.size()) return {};
  return free_[taken_++].text;
}

void ImportCodeSeries::commit(const db::Connection& conn) {
  if (taken_ == written_) return;
  const Code& last = free_[taken_ - 1];
  if (conn.exec(QStringLiteral("update sp_lsh set lsh = ?, zhdh = ? where dh = ?"),
                {QString::number(last.serial), last.text, key_}) != 1) {
    throw db::DbError(QStringLiteral("编号计数器") + key_ + QStringLiteral("已经不存在"), QString());
  }
  written_ = taken_;
}

QHash<QString, QVariant> insertImportRows(const db::Connection& conn, const QString& table, const QStringList& columns,
                                          const QList<QVariantMap>& rows, const QString& keyColumn) {
  QHash<QString, QVariant> ids;
  if (rows.isEmpty()) return ids;
  data::requireSqlIdentifier(table);
  QJsonArray records;
  for (const QVariantMap& row : rows) {
    QJsonObject record;
    for (const QString& c : columns) record.insert(c, jsonValue(row.value(c)));
    records.append(record);
  }
  QStringList names;
  for (const QString& c : columns) names << quotedName(c);
  QString sql = QStringLiteral("insert into ") + table + QStringLiteral(" (") + names.join(QLatin1Char(',')) +
                QStringLiteral(") select ") + names.join(QLatin1Char(',')) +
                QStringLiteral(" from json_populate_recordset(null::") + table + QStringLiteral(", ?)");
  const QString json = QString::fromUtf8(QJsonDocument(records).toJson(QJsonDocument::Compact));
  if (keyColumn.isEmpty()) {
    conn.exec(sql, {json});
    return ids;
  }
  sql += QStringLiteral(" returning id, ") + quotedName(keyColumn) + QStringLiteral("::text");
  for (const db::Row& r : conn.query(sql, {json})) ids.insert(r.value(1).toString(), r.value(0));
  return ids;
}

}  // namespace sd::dictionary
