#include "core/startup/ServerConnect.h"

#include "core/db/Connections.h"
#include "core/platform/AppIdentity.h"
#include "core/startup/LocalSetup.h"
#include "core/ui/Messages.h"
#include "schema/MasterDatabase.h"

namespace sd::startup {
namespace {

// The connection of one attempt, under a name of its own: the master
// connection the picker lists from is replaced only once the attempt has
// succeeded, so that a failed one leaves the picker as it was.
class AttemptConnection {
 public:
  AttemptConnection() = default;
  ~AttemptConnection() { db::Connection::remove(kName); }
  AttemptConnection(const AttemptConnection&) = delete;
  AttemptConnection& operator=(const AttemptConnection&) = delete;

  const db::Connection& open(const ServerConn& values) {
    conn_ = db::Connection::open(kName, connectionParams(values, kMasterDatabase));
    return conn_;
  }
  const db::Connection& operator*() const { return conn_; }

 private:
  inline static const QString kName = QStringLiteral("server-connect-attempt");
  db::Connection conn_;
};

}  // namespace

QString connectFailureText(const ServerConn& values, bool otherComputer) {
  if (db::serverAnswers(connectionParams(values, kMasterDatabase))) return kLoginRefused;
  return otherComputer ? kServerUnreachable : QStringLiteral("连接失败!");
}

bool connectAndSave(const ServerConn& given, const QString& mode, bool otherComputer,
                    platform::SettingsStore& settings, platform::LocalEngine* engine) {
  ServerConn values = given;
  AttemptConnection attempt;
  try {
    attempt.open(values);
  } catch (const std::exception&) {
    ui::information(connectFailureText(values, otherComputer));
    return false;
  }
  if (mode == kModeAutomatic) {
    // The set-up runs as the engine's superuser; the client works through
    // its own login from here on.
    if (!createLocalAccountSet(*attempt)) return false;
    // What "自动连接" saved before was for the private engine, whatever port
    // it listened on then.
    ServerConn saved = readServerSettings(settings);
    if (settings.value(QStringLiteral("Dlfs")) == kModeAutomatic) saved.port = values.port;
    const std::optional<ServerConn> client = prepareClientLogin(*attempt, values, saved);
    if (!client) return false;
    values = *client;
    try {
      attempt.open(values);
    } catch (const std::exception&) {
      ui::information(connectFailureText(values, false));
      return false;
    }
  }

  try {
    const bool listed =
        schema::masterTableExists(*attempt) &&
        (*attempt)
            .queryOne(QStringLiteral("select ztmc from tvl_sp_ztglb where yycx = ? and bbh = ? limit 1"),
                      {platform::kAppCode, platform::kAppVersion})
            .has_value();
    if (!listed) {
      ui::information(QStringLiteral("您还没有创建数据库,请先使用数据库管理工具创建数据库!"));
      return false;
    }
  } catch (const std::exception&) {
    ui::information(QStringLiteral("查询数据表tvl_sp_ztglb失败!"));
    return false;
  }

  // Only now the master connection of the program: the picker lists from it.
  try {
    db::openConnection(db::ConnectionRole::Master, connectionParams(values, kMasterDatabase));
  } catch (const std::exception&) {
    ui::information(connectFailureText(values, otherComputer));
    return false;
  }
  serverConn() = values;
  try {
    saveServerSettings(settings, values, mode);
  } catch (const std::exception&) {
    // The settings still hold for this run.
  }
  // Settings that lead elsewhere leave the private engine of the first start
  // with nothing to do.
  stopUnusedPrivateEngine(settings, engine);
  return true;
}

}  // namespace sd::startup
