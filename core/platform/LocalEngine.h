#pragma once

#include <QString>

#include "core/db/ConnectionParams.h"

namespace sd::platform {

// The private PostgreSQL instance the client runs for a single computer when
// no shared server is configured: a data folder of its own under the
// program's data folder, a superuser password made at random when the
// instance is created and kept in a file only the user can read, and a free
// port on 127.0.0.1. The port is kept in the file "port" beside the data
// folder, which is where clients and the server manager look for it; each
// start gives it to the server. The engine of one computer takes another free
// port (and keeps that one from then on) when something else holds its own;
// the office's engine, which other computers know by its port, never does: it
// does not start then, and says what holds the port. As root the instance
// belongs to the postgres system user (initdb refuses root) and lives under
// /var/lib/stockdesk.
// What listens on `port` on 127.0.0.1 (or on every address) of this
// computer, in words for the operator: the program and its process number
// where this user may see them, else whose program it is.
QString portHolder(int port);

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
  // Throws std::runtime_error with a sentence for the operator on failure;
  // the programs' own output goes to the log.
  void ensureRunning(int waitSeconds = 60);
  // Creates the instance for the office and starts it: besides this
  // computer, the computers of the networks this one is on (PostgreSQL's
  // "samenet") may connect as `networkLogin`, with its password (SCRAM) and
  // never without one; the superuser only ever from this computer. Throws
  // as ensureRunning, and when the instance exists already.
  void installForOffice(const QString& networkLogin, int waitSeconds = 60);
  // Whether the instance was made for the office (it listens on the
  // network); false for one only this computer reaches, or none.
  bool acceptsOtherComputers() const;
  void stop();
  // Asks the instance to stop once its last session has ended, without
  // waiting for it; new sessions are refused meanwhile.
  void stopWhenIdle();

  // How to reach the running instance (maintenance database "postgres").
  db::ConnectionParams params() const;
  int port() const;
  QString folder() const { return folder_; }
  // The instance's data folder, its server log, and the file of its port.
  QString dataDir() const;
  QString serverLog() const;
  QString portFile() const;
  // The system user the instance runs as when the program runs as root.
  static QString systemUser();

 private:
  // `networkLogin`: the login other computers may use; empty: none may connect.
  void create(const QString& networkLogin = QString());
  void start(int waitSeconds);
  // The port to start on: the saved one while nothing else holds it, else
  // a free one, saved from then on; for the office's engine, the saved one
  // or std::runtime_error naming what holds it.
  int portToStartOn() const;
  void savePort(int port) const;
  QString passwordFile() const;

  QString folder_;
};

}  // namespace sd::platform
