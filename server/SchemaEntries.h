#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace sd::server {

// An object of the schema public as pg_dump writes it: its kind ("TABLE",
// "FUNCTION", "TRIGGER" ...), its name as the dump names it ("sp_spb",
// "sp_x(text)", "sp_spb sp_spb_marked") and its statements. The columns
// and checks of a table are taken in any order, since a goods column the
// program adds at work stands where it was added.
struct SchemaEntry {
  QString kind;
  QString name;
  QString statements;
  bool operator==(const SchemaEntry&) const = default;
};

// The objects of the schema public in a schema text written by pg_dump or
// pg_restore (--schema-only, without owners or privileges), by kind and name.
QMap<QString, SchemaEntry> schemaEntries(const QString& text);

// What the objects `backup` holds differ from `wanted` by, in words for the
// administrator: "多出触发器sp_spb x", "缺少函数sp_y(text)", "改动了表sp_spb";
// empty when they are the same.
QStringList schemaDifferences(const QMap<QString, SchemaEntry>& backup, const QMap<QString, SchemaEntry>& wanted);

}  // namespace sd::server
