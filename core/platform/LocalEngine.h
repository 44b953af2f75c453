#pragma once

#include <QString>

#include "core/db/ConnectionParams.h"

namespace sd::platform {

// The private PostgreSQL instance the client runs for a single computer when
// no shared server is configured: a data folder of its own under the
// program's data folder, a superuser password made at random when the
// instance is created and kept in a file only the user can read, and a free
// port on 127.0.0.1. As root the instance belongs to the postgres system
// user (initdb refuses root) and lives under /var/lib/stockdesk.
class LocalEngine {
 public:
  enum class State { NotInstalled, Stopped, Running };

  // The engine of this user; `folder` overrides where it lives (tests).
  LocalEngine();
  explicit LocalEngine(const QString& folder);

  // True when the PostgreSQL server programs are on this computer.
  static bool serverProgramsPresent();
  // The full path of a program of the newest PostgreSQL release on this
  // computer (pg_dump, pg_restore, postgres ...); empty when there is none.
  static QString serverProgram(const QString& tool);

  State state() const;
  // Creates the instance when it does not exist and starts it when it is not
  // running, waiting at most `waitSeconds` for it to accept connections.
  // Throws std::runtime_error with a readable text on failure.
  void ensureRunning(int waitSeconds = 60);
  void stop();

  // How to reach the running instance (maintenance database "postgres").
  db::ConnectionParams params() const;
  int port() const;
  QString folder() const { return folder_; }

 private:
  void create();
  void start(int waitSeconds);
  QString dataDir() const;
  QString passwordFile() const;
  QString portFile() const;

  QString folder_;
};

}  // namespace sd::platform
