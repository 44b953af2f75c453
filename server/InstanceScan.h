#pragma once

#include <QList>
#include <QString>

#include "core/startup/LocalInstances.h"

namespace sd::server {

// A row of the detection dialog: an instance of this computer that answered.
struct InstanceRow {
  QString fwq;      // instance name
  QString dkh;      // port
  QString bdmc;     // release with its minor version ("15.18")
  QString sjkglxt;  // product text of the server program
  QString bbmc;     // edition ("PostgreSQL 15", the private engine marked)
  QString bz;       // what could not be found, each note ending in a space
  QString tool;     // what the program that was to start it printed, whole
  bool answered = false;  // it accepted connections when it was looked at
};

// Starts an instance of this computer that is down: the private engine by
// itself, a cluster of the system with pg_ctlcluster. An instance that could
// not be started fails to connect afterwards; why it did not start goes
// into `problem` when given (a sentence in Chinese), and what the program
// that was to start it printed into `tool`. Returns the port to reach it on
// now: the private engine starts on another port when something else holds
// its own.
int startInstanceWhenDown(const startup::LocalInstance& instance, QString* problem = nullptr,
                          QString* tool = nullptr);

// Why a cluster did not start, in Chinese, from what pg_ctlcluster printed.
QString startFailureReason(const QString& toolOutput);

// Looks at every instance in turn, each by itself: starts it when it is
// down, notes its port, asks whether it accepts connections and reads its
// server program's version. Problems go into the row's notes (why it did
// not start, that it did not answer) and the starting program's own words
// into `tool`; an instance that never answered stays listed with them.
QList<InstanceRow> scanInstances(const QList<startup::LocalInstance>& instances);

// Which instance a row stands for: the system's own, or the engine this
// program installs, for this computer alone or for the office.
enum class EngineKind { System, OnlyThisComputer, Office };

// The product text, release and edition from what "postgres -V" prints
// ("postgres (PostgreSQL) 15.18 (Debian 15.18-0+deb12u1)"); false when the
// text is not such a line.
bool describeServerVersion(const QString& versionOutput, EngineKind kind, InstanceRow& row);

}  // namespace sd::server
