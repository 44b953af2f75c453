#include "server/AccountSetRestore.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include "core/db/Connection.h"
#include "core/db/DbError.h"
#include "core/db/Log.h"
#include "core/platform/PasswordHash.h"
#include "schema/AccountSetTemplate.h"
#include "schema/ClientLogin.h"
#include "schema/MasterDatabase.h"
#include "core/db/Transaction.h"
#include "goods/CustomColumnSchema.h"
#include "schema/TemplateLayout.h"
#include "server/AccountSetLoad.h"
#include "server/AccountSetShape.h"
#include "server/BackupContents.h"
#include "server/BackupData.h"
#include "server/BackupRefusal.h"
#include "server/SchemaEntries.h"
#include "server/PgTools.h"
#include "server/RestoreMarks.h"
#include "server/RestoreProblems.h"

namespace sd::server {
namespace {

using Status = RestoreOutcome::Status;

QString uniqueName(const QString& prefix) { return prefix + QUuid::createUuid().toString(QUuid::Id128); }

// A connection of its own for one operation, closed when it ends.
class OwnConnection {
 public:
  explicit OwnConnection(const db::ConnectionParams& params)
      : name_(uniqueName(QStringLiteral("restore-"))), conn_(db::Connection::open(name_, params)) {}
  ~OwnConnection() { db::Connection::remove(name_); }
  const db::Connection& operator*() const { return conn_; }

 private:
  QString name_;
  db::Connection conn_;
};

// The login that runs the template's own functions in the new account set
// (adding goods columns, writing the tables its triggers keep), named like
// the database: a member of the owner role and nothing more, made for one
// step of a restore and dropped after it (its right to connect goes with
// "drop owned by" in the database).
class RestoreLogin {
 public:
  RestoreLogin(const db::Connection& admin, const QString& name)
      : admin_(admin), name_(name), password_(platform::generatePassword()) {
    try {
      schema::createOwnerMemberLogin(admin, name, password_);
      // The database it works in is closed to the owner role until it is
      // complete; this login alone may enter it.
      admin.exec(QStringLiteral("grant connect on database ") + schema::quoteIdentifier(name) + QStringLiteral(" to ") +
                 schema::quoteIdentifier(name));
    } catch (...) {
      drop();
      throw;
    }
  }
  ~RestoreLogin() { drop(); }
  RestoreLogin(const RestoreLogin&) = delete;
  RestoreLogin& operator=(const RestoreLogin&) = delete;

  db::ConnectionParams params(const db::ConnectionParams& server) const {
    db::ConnectionParams p = server;
    p.user = name_;
    p.password = password_;
    // It has no more rights than the owner role's and works with the
    // account set's own names.
    p.searchPath.clear();
    return p;
  }

 private:
  void drop() {
    try {
      schema::dropLogin(admin_, name_);
    } catch (const db::DbError&) {
      // Logged where it failed; the manager's next start drops it.
    }
  }

  const db::Connection& admin_;
  QString name_;
  QString password_;
};

bool writeText(const QString& path, const QString& text) {
  QFile f(path);
  const QByteArray bytes = text.toUtf8();
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A tool that could not read the file: the file is damaged or cut off.
struct UnreadableFile {
  QString error;
};

// What a backup file is read through: pg_restore writing its text to the
// manager, never to a database, so that nothing of the file runs anywhere.
class BackupFile {
 public:
  BackupFile(QString program, QString file, const QTemporaryDir& work)
      : program_(std::move(program)), file_(std::move(file)), work_(work) {}

  // Hands the rows of the list's entries `entries` to `events`.
  void readRows(const QStringList& entries, const BackupDataEvents& events) const {
    const QString useList = work_.filePath(QStringLiteral("use"));
    if (!writeText(useList, entries.join(QLatin1Char('\n')) + QLatin1Char('\n'))) {
      // A failure of this computer's disk, not of the file.
      throw UnreadableFile{QStringLiteral("不能写入文件: ") + useList};
    }
    BackupDataReader reader(events);
    const Outcome read = streamTool(program_,
                                    {QStringLiteral("--data-only"), QStringLiteral("--use-list=") + useList,
                                     QStringLiteral("--file=-"), file_},
                                    [&](QByteArrayView line) { reader.line(line); });
    if (!read.ok) throw UnreadableFile{read.error};
    reader.finish();
  }

  // The rows of `tables`, kept whole: only for the few small ones.
  BackupRows rowsOf(const BackupContents& contents, const QStringList& tables) const {
    BackupRows rows;
    QString table;
    readRows(contents.rowsOf(tables), {[&](const QString& t, const QStringList& columns) {
                                         table = t;
                                         rows[t].columns = columns;
                                       },
                                       [&](QByteArrayView row) { rows[table].rows << copyRowValues(row); },
                                       {},
                                       {}});
    return rows;
  }

  // Its objects of the schema public as pg_dump writes them.
  QMap<QString, SchemaEntry> schema() const {
    QString text;
    const Outcome read = streamTool(program_,
                                    {QStringLiteral("--schema-only"), QStringLiteral("--no-owner"),
                                     QStringLiteral("--no-privileges"), QStringLiteral("--file=-"), file_},
                                    [&](QByteArrayView line) { text += QString::fromUtf8(line) + QLatin1Char('\n'); });
    if (!read.ok) throw UnreadableFile{read.error};
    return schemaEntries(text);
  }

 private:
  QString program_;
  QString file_;
  const QTemporaryDir& work_;
};

// The objects of the schema public of the new account set `target`.
QMap<QString, SchemaEntry> madeSchema(const db::ConnectionParams& target, const QTemporaryDir& work) {
  const QString file = work.filePath(QStringLiteral("template.sql"));
  const Outcome dumped = runTool(toolPath(QStringLiteral("pg_dump")),
                                 {QStringLiteral("--schema-only"), QStringLiteral("--no-owner"),
                                  QStringLiteral("--no-privileges"), QStringLiteral("--no-password"),
                                  QStringLiteral("--file=") + file, QStringLiteral("--dbname=") + conninfo(target)},
                                 target);
  if (!dumped.ok) throw db::DbError(dumped.error);
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) throw db::DbError(QStringLiteral("不能读取文件: ") + file);
  return schemaEntries(QString::fromUtf8(f.readAll()));
}

// The goods columns the backup's catalogue lists, added to the new account
// set as the goods window adds them, so that their rows have a place.
void addGoodsColumns(const db::Connection& owner, const BackupTableRows& columns) {
  db::Transaction tx(owner);
  for (qsizetype i = 0; i < columns.rows.size(); ++i) {
    const QString code = columns.value(i, QStringLiteral("zdbh"));
    const QString kind = columns.value(i, QStringLiteral("nx"));
    if (!goods::isCustomColumnCode(code) || !goods::customColumnType(kind)) {
      throw BackupRefusal(QStringLiteral("备份文件中的自定义商品列“%1”(%2)不是本程序建立的。").arg(code.left(40), kind.left(40)));
    }
    goods::addGoodsColumn(owner, code, kind);
  }
  tx.commit();
}

// "spbh=G1" of row `line` of `table` in the file, or empty.
QString rowKey(const BackupFile& backup, const BackupContents& contents, const db::Connection& target,
               const QString& table, qint64 line) {
  if (line <= 0) return {};
  const QStringList keys = keyColumns(target, table);
  QStringList columns;
  QStringList values;
  qint64 at = 0;
  try {
    backup.readRows(contents.rowsOf({table}), {[&](const QString&, const QStringList& c) { columns = c; },
                                               [&](QByteArrayView row) {
                                                 if (++at == line) values = copyRowValues(row);
                                               },
                                               {},
                                               {}});
  } catch (...) {
    return {};
  }
  QStringList parts;
  for (const QString& k : keys.isEmpty() ? columns.mid(0, 1) : keys) {
    const qsizetype i = columns.indexOf(k);
    if (i >= 0 && i < values.size()) parts << k + QLatin1Char('=') + values[i].left(40);
  }
  return parts.join(QStringLiteral(", "));
}

QString refusedRowText(const RefusedRow& refused, QString key) {
  // A key the server names itself (a unique index or a foreign key made
  // after the rows): "Key (spbh)=(G1) already exists".
  static const QRegularExpression named(QStringLiteral("Key \\(([^)]*)\\)=\\(([^)]*)\\)"));
  if (const QRegularExpressionMatch m = named.match(QString::fromUtf8(refused.error.what())); key.isEmpty() && m.hasMatch()) {
    key = m.captured(1) + QLatin1Char('=') + m.captured(2).left(40);
  }
  QString where = QStringLiteral("数据表") + refused.table;
  if (refused.line > 0) where += QStringLiteral("的第%1行").arg(refused.line);
  if (!key.isEmpty()) where += QStringLiteral("(") + key + QStringLiteral(")");
  // Bytes that are no UTF-8 text: the file's fault, not a rule of the set's.
  if (refused.error.sqlState() == QLatin1String("22021")) return notUtf8Text() + QStringLiteral("出错的是") + where + QStringLiteral("。");
  return QStringLiteral("备份文件中") + where + QStringLiteral("不符合账套的要求,不能恢复: ") + db::operatorText(refused.error);
}

// Fills the new database `restored`, made from the program's own template,
// with the backup's rows: the goods columns its catalogue lists first, then
// (for a backup of the program's own layout) a comparison of its objects
// with the template's, then every table's rows, then what the template's
// triggers keep from them, and what a backup of an earlier layout lacks or
// holds otherwise than this layout's rules (sp_rebuild_derived). The
// administrator's connection to it stays open meanwhile, so that another
// manager's start never takes it for a leftover.
RestoreOutcome fill(const db::Connection& admin, const db::ConnectionParams& master, const QString& restored,
                    const BackupFile& backup, const BackupContents& contents, const BackupRows& identity, int layout,
                    const QTemporaryDir& work) {
  db::ConnectionParams target = master;
  target.database = restored;
  target.searchPath = db::kCatalogueOnlyPath;
  try {
    const OwnConnection guard(target);
    {
      const RestoreLogin login(admin, restored);
      {
        const OwnConnection owner(login.params(target));
        addGoodsColumns(*owner, identity.value(QStringLiteral("sp_sp_columnb")));
      }
      (*guard).exec(QStringLiteral("drop owned by ") + schema::quoteIdentifier(restored));
    }
    // What the template and the goods columns made, made where nobody else
    // may connect: what the set must hold when it is opened.
    const schema::AccountSetObjects made = schema::accountSetObjects(*guard);
    if (layout == schema::kTemplateLayout) {
      if (const QStringList differences = schemaDifferences(backup.schema(), madeSchema(target, work));
          !differences.isEmpty()) {
        return {Status::InvalidFile, QStringLiteral("备份文件中的账套与本程序第%1版的账套不同: ").arg(layout) +
                                         joinedAtMost(differences, QStringLiteral("、"))};
      }
    }
    // Nothing was added since, so nothing but the template's checks meets
    // the rows.
    schema::probeMaking(restored, schema::MakingPoint::Filling);
    schema::endOtherSessions(*guard);
    schema::checkAccountSetObjects(*guard, made);
    try {
      // No trigger fires while the rows load; the indexes are made again
      // with memory enough to sort a large table's keys at once.
      (*guard).exec(QStringLiteral("set session_replication_role = replica"));
      (*guard).exec(QStringLiteral("set maintenance_work_mem = '256MB'"));
      RowLoader loader(*guard);
      {
        db::Transaction tx(*guard);
        (*guard).exec(QStringLiteral("set local idle_in_transaction_session_timeout = 0"));
        backup.readRows(contents.rows, loader.events());
        tx.commit();
      }
      loader.finish();
    } catch (const RefusedRow& refused) {
      qCWarning(lcStockdesk).noquote() << "restore refused a row of" << refused.table << ":" << refused.error.what();
      return {Status::InvalidFile, refusedRowText(refused, rowKey(backup, contents, *guard, refused.table, refused.line))};
    }
    {
      const RestoreLogin login(admin, restored);
      {
        const OwnConnection owner(login.params(target));
        (*owner).query(QStringLiteral("select sp_rebuild_derived(?)"), {layout});
      }
      (*guard).exec(QStringLiteral("drop owned by ") + schema::quoteIdentifier(restored));
    }
    // Nothing was added since: the set opens as the template made it.
    schema::probeMaking(restored, schema::MakingPoint::Complete);
    schema::endOtherSessions(*guard);
    schema::checkAccountSetObjects(*guard, made);
  } catch (const BackupRefusal& refusal) {
    return {Status::InvalidFile, refusal.reason()};
  } catch (const UnreadableFile& unreadable) {
    qCWarning(lcStockdesk).noquote() << "restore failed:" << unreadable.error;
    return {Status::Failed, restoreProblem(unreadable.error)};
  } catch (const db::DbError& e) {
    return {Status::Failed, db::operatorText(e)};
  }
  return {Status::Restored, {}};
}

void allowConnections(const db::Connection& master, const QString& database, bool allow) {
  master.exec(QStringLiteral("alter database ") + schema::quoteIdentifier(database) +
              (allow ? QStringLiteral(" allow_connections true") : QStringLiteral(" allow_connections false")));
}

void rename(const db::Connection& master, const QString& from, const QString& to) {
  master.exec(QStringLiteral("alter database ") + schema::quoteIdentifier(from) + QStringLiteral(" rename to ") +
              schema::quoteIdentifier(to));
}

// Waits until no session is left in `database` (the ended ones take a moment
// to go), at most some ten seconds.
void waitUntilEmpty(const db::Connection& master, const QString& database) {
  for (int i = 0; i < 100; ++i) {
    if (master.scalar(QStringLiteral("select count(*) from pg_catalog.pg_stat_activity where datname = ? "
                                     "and pid <> pg_catalog.pg_backend_pid()"),
                      {database})
            .toInt() == 0) {
      return;
    }
    QThread::msleep(100);
  }
}

// A rename the server refused because a session is still in the database.
void renameAway(const db::Connection& master, const QString& from, const QString& to) {
  try {
    rename(master, from, to);
  } catch (const db::DbError& e) {
    if (e.sqlState() != QStringLiteral("55006")) throw;
    qCWarning(lcStockdesk).noquote() << "restore could not replace" << from << ":" << e.text();
    throw db::DbError(QStringLiteral("还有连接没有断开,数据库%1现在不能替换,请稍后再试。").arg(from));
  }
}

SwapProbe& swapProbe() {
  static SwapProbe probe;
  return probe;
}

void probeSwap(SwapStep step, const db::Connection& admin) {
  if (swapProbe()) swapProbe()(step, admin);
}

// Puts `restored` in the place of `database`, and only then lets the owner
// role connect to it. The old database takes no new connection from the
// moment it is chosen to go, and its clients are disconnected, so the renames
// cannot be refused for clients that came back. Both renames, the owner's
// right to connect and the mark's word that the set is swapped are one
// transaction: whatever stops it, either the old set stands under the name
// (closed, as the mark says) or the new one does, open. Nothing here puts
// anything back: a failure leaves that to the mark (restoreDatabase).
void swapIn(const db::Connection& admin, const RestoreMark& mark, const QString& restored, const QString& database) {
  probeSwap(SwapStep::Filled, admin);
  const bool replacing = schema::databaseExists(admin, database);
  if (replacing) {
    allowConnections(admin, database, false);
    probeSwap(SwapStep::Closed, admin);
    schema::killConnections(admin, database);
    waitUntilEmpty(admin, database);
    probeSwap(SwapStep::Emptied, admin);
  }
  {
    db::Transaction tx(admin);
    if (replacing) {
      renameAway(admin, database, mark.replaced());
      probeSwap(SwapStep::OldRenamed, admin);
    }
    renameAway(admin, restored, database);
    probeSwap(SwapStep::NewRenamed, admin);
    schema::openAccountSetDatabase(admin, database, schema::kOwnerRole);
    mark.setSwapped();
    tx.commit();
  }
  probeSwap(SwapStep::Swapped, admin);
  if (replacing) {
    schema::dropDatabase(admin, mark.replaced());
    probeSwap(SwapStep::OldDropped, admin);
  }
  mark.remove();
}

// A restore that failed after its mark was written: its set is brought back
// as the mark says, on its own session while that still works (the mark
// names it), else on a new one, which takes the mark over once the server
// has seen the old session end. `failure` is what went wrong; `swapping`
// says whether the swap had begun, before which the set was never touched.
RestoreOutcome endFailedRestore(const db::ConnectionParams& master, const db::Connection& admin,
                                const RestoreMark& mark, const RestoreOutcome& failure, bool swapping) {
  try {
    if (admin.probe()) return mendOwnRestore(admin, mark).swapped ? RestoreOutcome{Status::Restored, {}} : failure;
    const OwnConnection again(master);
    switch (settleLostRestore(*again, mark.id(), mark.database()).state) {
      case LostRestore::State::Finished: return {Status::Restored, {}};
      case LostRestore::State::PutBack:
      case LostRestore::State::NotMade: return failure;
      default: break;  // its session still runs
    }
  } catch (const db::DbError& e) {
    qCWarning(lcStockdesk).noquote() << "a failed restore cannot be put back now:" << e.text();
  }
  // What is left the manager's next connection or start puts back, as the
  // mark says.
  RestoreOutcome left = swapping ? RestoreOutcome{Status::ConnectionFailed, failure.error} : failure;
  left.mark = mark.id();
  return left;
}

}  // namespace

RestoreOutcome restoreDatabase(const db::ConnectionParams& master, const QString& database, const QString& file,
                               const QString& pgRestore) {
  const QString program = pgRestore.isEmpty() ? toolPath(QStringLiteral("pg_restore")) : pgRestore;
  if (!QFileInfo(file).isFile()) return {Status::InvalidFile, {}};
  const QTemporaryDir work;
  if (!work.isValid()) return {Status::Failed, QStringLiteral("不能建立临时文件夹: ") + work.errorString()};
  const QString listFile = work.filePath(QStringLiteral("list"));
  // The archive's table of contents must read, and hold nothing an account
  // set never holds, and its version and layout rows must be this
  // program's, before anything is touched.
  const Outcome listed =
      runTool(program, {QStringLiteral("--list"), QStringLiteral("--file=") + listFile, file}, master);
  if (!listed.ok) {
    qCWarning(lcStockdesk).noquote() << "backup file refused:" << listed.error;
    return {Status::InvalidFile, restoreProblem(listed.error)};
  }
  QFile list(listFile);
  const BackupContents contents =
      checkBackupContents(list.open(QIODevice::ReadOnly) ? QString::fromUtf8(list.readAll()) : QString());
  if (!contents.problem.isEmpty()) return {Status::InvalidFile, contents.problem};
  const BackupFile backup(program, file, work);
  BackupRows identity;
  int layout = 0;
  try {
    identity = backup.rowsOf(contents, identityTables());
    layout = backupLayout(identity);
  } catch (const BackupRefusal& refusal) {
    return {Status::InvalidFile, refusal.reason()};
  } catch (const UnreadableFile& unreadable) {
    qCWarning(lcStockdesk).noquote() << "restore failed:" << unreadable.error;
    return {Status::Failed, restoreProblem(unreadable.error)};
  }

  std::unique_ptr<OwnConnection> conn;
  try {
    conn = std::make_unique<OwnConnection>(master);
  } catch (const db::DbError& e) {
    return {Status::ConnectionFailed, e.text()};
  }
  const db::Connection& admin = **conn;
  const QString restored = uniqueName(kRestoringPrefix);
  std::unique_ptr<RestoreMark> mark;
  try {
    mark = std::make_unique<RestoreMark>(admin, database, restored);
  } catch (const db::DbError& e) {
    return {Status::Failed, db::operatorText(e)};
  }
  RestoreOutcome outcome;
  try {
    schema::ensureClientLogin(admin);
    schema::makeClosedAccountSetDatabase(admin, restored, schema::templateScript(), schema::kOwnerRole);
    outcome = fill(admin, master, restored, backup, contents, identity, layout, work);
  } catch (const db::DbError& e) {
    outcome = {Status::Failed, db::operatorText(e)};
  } catch (const std::exception& e) {
    outcome = {Status::Failed, db::operatorText(e)};
  }
  if (outcome.status != Status::Restored) return endFailedRestore(master, admin, *mark, outcome, false);
  try {
    swapIn(admin, *mark, restored, database);
  } catch (const db::DbError& e) {
    return endFailedRestore(master, admin, *mark, {Status::Failed, db::operatorText(e)}, true);
  }
  return {Status::Restored, {}};
}

void setSwapProbe(SwapProbe probe) { swapProbe() = std::move(probe); }

}  // namespace sd::server
