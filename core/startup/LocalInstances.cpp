/*
 * Builds the list of PostgreSQL instances on this computer from two sources: the table printed by
 * pg_lsclusters, and the port the private engine reports. The parser works on plain text and takes
 * the host name as an argument, so it runs no process of its own. Both sources yield names with a
 * backslash after the host, and that character alone decides whether a server name counts as
 * local.
 */
#include "core/startup/LocalInstances.h"

#include <QHostInfo>
#include <QProcess>
#include <QRegularExpression>

#include "core/platform/LocalEngine.h"

namespace sd::startup {

QList<LocalInstance> parseClusterList(const QString& output, const QString& host) {
  QList<LocalInstance> out;
  const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (const QString& line : lines) {
    const QStringList f = line.simplified().split(QLatin1Char(' '));
    if (f.size() < 3) continue;
    bool ok = false;
    const int port = f[2].toInt(&ok);
    if (!ok || port <= 0) continue;  // the heading, or a line of something else
    // A line "15 main 5432 online" on host PC1 becomes "PC1\15/main" with port 5432, marked
    // online.
    LocalInstance i{host + QLatin1Char('\\') + f[0] + QLatin1Char('/') + f[1], port};
    i.version = f[0];
    i.cluster = f[1];
    i.online = f.size() > 3 && f[3] == QStringLiteral("online");
    out.append(i);
  }
  return out;
}

QString privateEngineName() { return QHostInfo::localHostName().toUpper() + QStringLiteral("\\STOCKDESK"); }

QList<LocalInstance> localInstances() {
  const QString host = QHostInfo::localHostName().toUpper();
  QList<LocalInstance> out;
  QProcess p;
  p.start(QStringLiteral("pg_lsclusters"), {QStringLiteral("--no-header")});
  // When pg_lsclusters is not installed or does not finish in time, the clusters are left out and
  // the private engine is still listed. The two waits can block the caller for up to eight
  // seconds.
  if (p.waitForStarted(3000) && p.waitForFinished(5000)) {
    out = parseClusterList(QString::fromLocal8Bit(p.readAllStandardOutput()), host);
  }
  const platform::LocalEngine engine;
  if (engine.port() > 0) {
    LocalInstance i{privateEngineName(), engine.port()};
    i.privateEngine = true;
    out.append(i);
  }
  return out;
}

bool isLocalInstanceName(const QString& server) { return server.contains(QLatin1Char('\\')); }

}  // namespace sd::startup
