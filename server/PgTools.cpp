#include "server/PgTools.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "core/platform/LocalEngine.h"

namespace sd::server {
namespace {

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
  // Nothing of the caller's own PostgreSQL settings reaches the program.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& key : env.keys()) {
    if (key.startsWith(QStringLiteral("PG"))) env.remove(key);
  }
  env.insert(QStringLiteral("PGPASSWORD"), params.password);
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.setStandardInputFile(QProcess::nullDevice());
  p.start(program, arguments);
  if (!p.waitForStarted(30000)) return {false, p.errorString()};
  QByteArray output;
  while (!p.waitForFinished(500)) {
    if (p.state() == QProcess::NotRunning) break;
    output += p.readAll();
    if (output.size() > 64000) output = output.right(8000);
  }
  output += p.readAll();
  if (p.exitStatus() != QProcess::NormalExit) {
    return {false, QStringLiteral("%1 意外中止 %2").arg(QFileInfo(program).fileName(), tail(output))};
  }
  if (p.exitCode() != 0) return {false, tail(output)};
  return {true, {}};
}

}  // namespace sd::server
