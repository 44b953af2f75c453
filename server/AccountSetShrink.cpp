#include "server/AccountSetShrink.h"

#include <QUuid>

#include "core/db/Connection.h"
#include "schema/AccountSetTemplate.h"

namespace sd::server {

ShrinkOutcome shrinkDatabase(const db::ConnectionParams& server, const std::function<void()>& stepDone) {
  ShrinkOutcome outcome;
  const QString name = QStringLiteral("shrink-") + QUuid::createUuid().toString(QUuid::Id128);
  try {
    // The administrator's session reads names only from the system
    // catalogue: nothing a client made in the account set stands in for them.
    db::ConnectionParams params = server;
    params.searchPath = db::kCatalogueOnlyPath;
    const db::Connection conn = db::Connection::open(name, params);
    outcome.connected = true;
    const struct {
      QString name;
      QString sql;
    } steps[] = {
        {QStringLiteral("重建索引"), QStringLiteral("reindex database ") + schema::quoteIdentifier(server.database)},
        {QStringLiteral("压缩数据"), QStringLiteral("vacuum (full, analyze)")},
        {QStringLiteral("压缩日志"), QStringLiteral("checkpoint")},
    };
    for (const auto& step : steps) {
      try {
        conn.exec(step.sql);
      } catch (const db::DbError& e) {
        // The server's text is in the log.
        outcome.failures << step.name + QStringLiteral(": ") + db::operatorText(e);
      }
      if (stepDone) stepDone();
    }
  } catch (const db::DbError&) {
    // Not connected: nothing ran.
  }
  db::Connection::remove(name);
  return outcome;
}

}  // namespace sd::server
