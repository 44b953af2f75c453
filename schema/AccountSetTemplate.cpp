#include "schema/AccountSetTemplate.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QUuid>
#include <functional>
#include <stdexcept>

#include "core/kinds/DocumentKinds.h"
#include "core/kinds/StockHistoryTexts.h"
#include "core/platform/AppIdentity.h"
#include "schema/TemplateLayout.h"

namespace sd::schema {

QStringList templateFiles() {
  QStringList files = QDir(QStringLiteral(":/schema/sql"))
                          .entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
  for (QString& f : files) f.prepend(QStringLiteral(":/schema/sql/"));
  return files;
}

QStringList templateExtensions() { return {QStringLiteral("citext"), QStringLiteral("pg_trgm")}; }

namespace {

QString extensionsSql() {
  QString sql = QStringLiteral("-- Extensions every account set uses.\n");
  for (const QString& e : templateExtensions())
    sql += QStringLiteral("CREATE EXTENSION IF NOT EXISTS ") + e + QStringLiteral(";\n");
  return sql;
}

// Runs `work` on a connection of its own to the database `name` of the
// server `master` reaches, as the same login, looking for names in
// `searchPath` (the server's default when empty).
void onDatabase(const db::Connection& master, const QString& name,
                const std::function<void(const db::Connection&)>& work, const QString& searchPath = QString()) {
  db::ConnectionParams params = master.params();
  params.database = name;
  params.searchPath = searchPath;
  const QString connName = QStringLiteral("create-") + QUuid::createUuid().toString(QUuid::Id128);
  try {
    work(db::Connection::open(connName, params));
  } catch (...) {
    db::Connection::remove(connName);
    throw;
  }
  db::Connection::remove(connName);
}

// Drops the database `name` after a step of its making failed.
void dropAfterFailure(const db::Connection& master, const QString& name) {
  try {
    dropDatabase(master, name);
  } catch (const db::DbError&) {
    // The first failure is the one worth reporting.
  }
}

}  // namespace

QString templateScript() {
  // The files, and the parts the program writes from its own catalogues,
  // run in the order of their names.
  QMap<QString, QString> parts;
  for (const QString& path : templateFiles()) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("missing template resource");
    parts.insert(QFileInfo(path).fileName(), QString::fromUtf8(f.readAll()));
  }
  parts.insert(QStringLiteral("000_extensions.sql"), extensionsSql());
  parts.insert(QStringLiteral("013_document_kind_rows.sql"), document::documentKindRowsSql());
  parts.insert(QStringLiteral("014_history_operations.sql"), document::historyOperationFunctionSql());
  parts.insert(QStringLiteral("051_template_layout.sql"), templateLayoutSql());
  QString script;
  for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
    script += QStringLiteral("-- ") + it.key() + QLatin1Char('\n');
    script += it.value();
    if (!script.endsWith(QLatin1Char('\n'))) script += QLatin1Char('\n');
  }
  return script;
}

QString templateFileName() { return platform::kAppCode + QStringLiteral(".sys"); }

QString installTemplateFile(const QString& dataFolder) {
  QDir().mkpath(dataFolder);
  const QString path = dataFolder + QLatin1Char('/') + templateFileName();
  const QByteArray wanted = templateScript().toUtf8();
  {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == wanted) return path;
  }
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(wanted) != wanted.size() || !f.commit()) {
    throw std::runtime_error("cannot write the template file " + path.toStdString());
  }
  return path;
}

QString readTemplateFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    throw std::runtime_error("cannot read the template file " + path.toStdString());
  }
  return QString::fromUtf8(f.readAll());
}

QString quoteIdentifier(const QString& name) {
  if (name.isEmpty() || name.toUtf8().size() > 63 || name.contains(QChar(0))) {
    throw db::DbError(QStringLiteral("数据库名称不合法: ") + name);
  }
  QString quoted = name;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool databaseExists(const db::Connection& master, const QString& name) {
  return master.queryOne(QStringLiteral("select 1 from pg_database where datname = ?"), {name})
      .has_value();
}

void dropDatabase(const db::Connection& master, const QString& name) {
  master.exec(QStringLiteral("drop database if exists ") + quoteIdentifier(name) +
              QStringLiteral(" with (force)"));
}

namespace {

MakingProbe& makingProbe() {
  static MakingProbe probe;
  return probe;
}

// Creates `name` closed: no connection at all is allowed until PUBLIC has
// lost its rights on it, so that from then on only superusers may enter.
void createClosed(const db::Connection& master, const QString& name) {
  const QString ident = quoteIdentifier(name);
  if (databaseExists(master, name)) {
    throw db::DbError(QStringLiteral("数据库已经存在: ") + name);
  }
  // The database itself stays the administrator's: only its owner (or a
  // superuser) may drop, rename or close it.
  master.exec(QStringLiteral("create database ") + ident +
              QStringLiteral(" encoding 'UTF8' locale_provider icu icu_locale 'zh'"
                             " template template0 allow_connections false"));
  try {
    master.exec(QStringLiteral("revoke connect, temporary on database ") + ident + QStringLiteral(" from public"));
    master.exec(QStringLiteral("alter database ") + ident + QStringLiteral(" allow_connections true"));
  } catch (...) {
    dropAfterFailure(master, name);
    throw;
  }
}

// The extensions, and the owner's right to make objects in the schema public
// (used by nobody while no member of the owner may connect), in a database
// that must hold nothing yet but the language every database has.
void prepareEmpty(const db::Connection& target, const QString& name, const QString& owner) {
  endOtherSessions(target);
  probeMaking(name, MakingPoint::Empty);
  AccountSetObjects language;
  const AccountSetObjects found = accountSetObjects(target);
  if (found.contains(QStringLiteral("扩展plpgsql"))) {
    language.insert(QStringLiteral("扩展plpgsql"), found.value(QStringLiteral("扩展plpgsql")));
  }
  checkAccountSetObjects(target, language);
  for (const QString& e : templateExtensions()) {
    target.exec(QStringLiteral("create extension if not exists ") + quoteIdentifier(e));
  }
  if (!owner.isEmpty()) {
    target.exec(QStringLiteral("grant usage, create on schema public to ") + quoteIdentifier(owner));
  }
}

}  // namespace

void createEmptyAccountSetDatabase(const db::Connection& master, const QString& name, const QString& owner) {
  createClosed(master, name);
  try {
    onDatabase(master, name, [&](const db::Connection& target) { prepareEmpty(target, name, owner); });
  } catch (...) {
    dropAfterFailure(master, name);
    throw;
  }
}

AccountSetObjects makeClosedAccountSetDatabase(const db::Connection& master, const QString& name,
                                               const QString& script, const QString& owner) {
  createClosed(master, name);
  AccountSetObjects made;
  try {
    onDatabase(master, name, [&](const db::Connection& target) {
      prepareEmpty(target, name, owner);
      // The objects belong to the owner, as if it had run the script itself.
      // No other session is in the database, so nothing but the script runs
      // here.
      if (!owner.isEmpty()) target.exec(QStringLiteral("set role ") + quoteIdentifier(owner));
      target.execScript(script);
      target.exec(QStringLiteral("reset role"));
      made = accountSetObjects(target);
    });
  } catch (...) {
    dropAfterFailure(master, name);
    throw;
  }
  return made;
}

void openAccountSetDatabase(const db::Connection& master, const QString& name, const QString& owner) {
  master.exec(QStringLiteral("grant connect, temporary on database ") + quoteIdentifier(name) +
              QStringLiteral(" to ") + (owner.isEmpty() ? QStringLiteral("public") : quoteIdentifier(owner)));
}

void checkClosedAccountSetDatabase(const db::Connection& master, const QString& name, const AccountSetObjects& made) {
  onDatabase(master, name, [&](const db::Connection& target) {
    probeMaking(name, MakingPoint::Complete);
    endOtherSessions(target);
    checkAccountSetObjects(target, made);
  }, db::kCatalogueOnlyPath);
}

void createAccountSetDatabase(const db::Connection& master, const QString& name, const QString& script,
                              const QString& owner) {
  const AccountSetObjects made = makeClosedAccountSetDatabase(master, name, script, owner);
  try {
    checkClosedAccountSetDatabase(master, name, made);
    openAccountSetDatabase(master, name, owner);
  } catch (...) {
    dropAfterFailure(master, name);
    throw;
  }
}

int endOtherSessions(const db::Connection& conn) {
  const db::Rows others = conn.query(
      QStringLiteral("select pid from pg_catalog.pg_stat_activity where datname operator(pg_catalog.=) "
                     "pg_catalog.current_database() and pid operator(pg_catalog.<>) pg_catalog.pg_backend_pid()"));
  int ended = 0;
  for (const db::Row& r : others) {
    // Waits up to five seconds for the session to be gone.
    if (conn.scalar(QStringLiteral("select pg_catalog.pg_terminate_backend(?::integer, 5000)"), {r.value(0)})
            .toBool()) {
      ++ended;
    }
  }
  return ended;
}

void setMakingProbe(MakingProbe probe) { makingProbe() = std::move(probe); }

void probeMaking(const QString& database, MakingPoint point) {
  if (makingProbe()) makingProbe()(database, point);
}

}  // namespace sd::schema
