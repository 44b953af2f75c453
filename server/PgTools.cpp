/*
 * Runs external programs and turns the way they ended into an Outcome. runTool hands the password
 * and search path over in the environment and merges both output channels, since it needs the text
 * only for an error; streamTool keeps them apart so that error text does not mix with the lines it
 * hands on. Both block the calling thread and drain the pipes while they wait, because a program
 * whose pipe is full stops there and would not end.
 */
#include "server/PgTools.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "core/platform/LocalEngine.h"
#include "server/OutputLines.h"

namespace sd::server {
namespace {

// Backslashes are doubled before the quotes are escaped; the other way round, the backslash added
// for a quote would be doubled too. The value a'b\c becomes 'a\'b\\c', and an empty value becomes
// '', which still counts as a value.
QString quoted(const QString& value) {
  QString v = value;
  v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  v.replace(QLatin1Char('\''), QStringLiteral("\\'"));
  return QLatin1Char('\'') + v + QLatin1Char('\'');
}

// What the program wrote last, enough to tell what went wrong.
QString tail(const QByteArray& output) {
  QString text = QString::fromLocal8Bit(output).trimmed();
  if (text.size() > 2000) text = text.right(2000);
  return text;
}

// The environment of a PostgreSQL program: nothing of the caller's own
// PostgreSQL settings reaches it.
QProcessEnvironment toolEnvironment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& key : env.keys()) {
    if (key.startsWith(QStringLiteral("PG"))) env.remove(key);
  }
  return env;
}

}  // namespace

QString toolPath(const QString& tool) { return platform::LocalEngine::serverProgram(tool); }

QString conninfo(const db::ConnectionParams& params) {
  return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4 connect_timeout=10 application_name=stockdesk_server")
      .arg(quoted(params.host))
      .arg(params.port)
      .arg(quoted(params.user), quoted(params.database));
}

Outcome runTool(const QString& program, const QStringList& arguments, const db::ConnectionParams& params) {
  if (program.isEmpty()) return {false, QStringLiteral("没有找到PostgreSQL数据库程序,请先安装postgresql!")};
  QProcessEnvironment env = toolEnvironment();
  env.insert(QStringLiteral("PGPASSWORD"), params.password);
  if (!params.searchPath.isEmpty()) {
    // The server splits PGOPTIONS at spaces, so a path such as "a, b" has to go in as "a,b".
    env.insert(QStringLiteral("PGOPTIONS"), QStringLiteral("-c search_path=") + QString(params.searchPath).remove(u' '));
  }
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.setStandardInputFile(QProcess::nullDevice());
  p.start(program, arguments);
  if (!p.waitForStarted(30000)) return {false, p.errorString()};
  QByteArray output;
  // False means either that 500 ms passed or that the program had already ended, so the state
  // decides whether to go on.
  while (!p.waitForFinished(500)) {
    if (p.state() == QProcess::NotRunning) break;
    output += p.readAll();
    // Keeps memory bounded on long runs; the last 8000 bytes are still more than the 2000
    // characters tail() shows.
    if (output.size() > 64000) output = output.right(8000);
  }
  output += p.readAll();
  if (p.exitStatus() != QProcess::NormalExit) {
    return {false, QStringLiteral("%1 意外中止 %2").arg(QFileInfo(program).fileName(), tail(output))};
  }
  if (p.exitCode() != 0) return {false, tail(output)};
  return {true, {}};
}

Outcome streamTool(const QString& program, const QStringList& arguments,
                   const std::function<void(QByteArrayView)>& line) {
  if (program.isEmpty()) return {false, QStringLiteral("没有找到PostgreSQL数据库程序,请先安装postgresql!")};
  QProcess p;
  p.setProcessEnvironment(toolEnvironment());
  p.setStandardInputFile(QProcess::nullDevice());
  p.start(program, arguments);
  if (!p.waitForStarted(30000)) return {false, p.errorString()};
  QByteArray errors;
  OutputLines lines(line);
  const auto take = [&] {
    errors += p.readAllStandardError();
    if (errors.size() > 64000) errors = errors.right(8000);
    lines.add(p.readAllStandardOutput());
  };
  try {
    while (p.state() != QProcess::NotRunning) {
      // The result does not matter: after 500 ms without standard output, take() still empties the
      // error channel.
      p.waitForReadyRead(500);
      take();
    }
    // Output that arrived between the last read and the end of the program is still buffered;
    // without this the last lines would be lost.
    take();
    lines.finish();
  } catch (...) {
    // The program is stopped and waited for before p is destroyed, then the exception goes on
    // unchanged.
    p.kill();
    p.waitForFinished();
    throw;
  }
  if (p.exitStatus() != QProcess::NormalExit) {
    return {false, QStringLiteral("%1 意外中止 %2").arg(QFileInfo(program).fileName(), tail(errors))};
  }
  if (p.exitCode() != 0) return {false, tail(errors)};
  return {true, {}};
}

}  // namespace sd::server
