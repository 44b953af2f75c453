#include "server/SchemaEntries.h"

#include <QHash>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace sd::server {
namespace {

QString kindWord(const QString& kind) {
  static const QHash<QString, QString> words = {
      {u"TABLE"_s, u"表"_s},          {u"FUNCTION"_s, u"函数"_s},  {u"TRIGGER"_s, u"触发器"_s},
      {u"INDEX"_s, u"索引"_s},        {u"CONSTRAINT"_s, u"约束"_s}, {u"FK CONSTRAINT"_s, u"外键"_s},
      {u"SEQUENCE"_s, u"序列"_s},     {u"TYPE"_s, u"类型"_s},      {u"SEQUENCE OWNED BY"_s, u"序列"_s},
      {u"DEFAULT"_s, u"默认值"_s},    {u"VIEW"_s, u"视图"_s},      {u"PROCEDURE"_s, u"过程"_s}};
  return words.value(kind, kind + u' ');
}

// The most missing tables a message names.
constexpr qsizetype kNamedTables = 10;
// The longest definition of a column or check a message repeats.
constexpr qsizetype kShownDefinition = 80;

// The parts of a table as its statement lists them, each by its word and
// name ("列spmc", "约束sp_spb_spjj_range") with its definition: its columns
// ("spmc citext NOT NULL") and checks ("CONSTRAINT x CHECK (...)"); a
// statement that alters it stands by its whole text.
QMap<QString, QString> tableParts(const QString& statements) {
  QMap<QString, QString> parts;
  for (const QString& line : statements.split(u'\n')) {
    if (line.isEmpty() || line.startsWith(u"CREATE "_s) || line.startsWith(u')')) continue;
    if (line.startsWith(u"ALTER "_s)) {
      parts.insert(u"语句"_s + line, QString());
    } else if (line.startsWith(u"CONSTRAINT "_s)) {
      const QString name = line.section(u' ', 1, 1);
      parts.insert(u"约束"_s + name, line.section(u' ', 2));
    } else {
      const QString name = line.section(u' ', 0, 0);
      parts.insert(u"列"_s + name, line.section(u' ', 1));
    }
  }
  return parts;
}

QString shownDefinition(const QString& definition) {
  return definition.size() > kShownDefinition ? definition.left(kShownDefinition) + u"……"_s : definition;
}

// What differs between a table of the backup and the program's: "缺少约束x",
// "多出列y integer", "列z在备份中是“text”,本程序的是“citext”".
QString tableChanges(const QString& backup, const QString& wanted) {
  const QMap<QString, QString> had = tableParts(backup);
  const QMap<QString, QString> want = tableParts(wanted);
  QStringList changes;
  for (auto it = want.cbegin(); it != want.cend(); ++it) {
    const auto found = had.constFind(it.key());
    if (found == had.cend()) {
      changes << u"缺少"_s + it.key();
    } else if (*found != *it) {
      changes << u"%1在备份中是“%2”,本程序的是“%3”"_s.arg(it.key(), shownDefinition(*found), shownDefinition(*it));
    }
  }
  for (auto it = had.cbegin(); it != had.cend(); ++it) {
    if (!want.contains(it.key())) changes << u"多出"_s + it.key() + u" "_s + shownDefinition(*it);
  }
  // Only the statement's own wording differs (its storage settings).
  if (changes.isEmpty()) changes << u"表的定义不同"_s;
  return changes.join(u";"_s);
}

// A table's lines in one order: its columns and checks may stand in another.
QString sortedLines(const QString& statements) {
  QStringList lines = statements.split(u'\n');
  for (QString& l : lines) {
    l = l.trimmed();
    if (l.endsWith(u',')) l.chop(1);
  }
  lines.sort();
  return lines.join(u'\n');
}

}  // namespace

QMap<QString, SchemaEntry> schemaEntries(const QString& text) {
  static const QRegularExpression header(u"^-- Name: (.*); Type: (.*); Schema: ([^;]*); Owner: .*$"_s);
  QMap<QString, SchemaEntry> entries;
  SchemaEntry current;
  bool inPublic = false;
  const auto close = [&] {
    if (!inPublic) return;
    current.statements = current.statements.trimmed();
    if (current.kind == u"TABLE"_s) current.statements = sortedLines(current.statements);
    entries.insert(current.kind + u' ' + current.name, current);
  };
  for (const QString& line : text.split(u'\n')) {
    if (const QRegularExpressionMatch m = header.match(line); m.hasMatch()) {
      close();
      current = {m.captured(2), m.captured(1), {}};
      inPublic = m.captured(3) == u"public"_s;
      continue;
    }
    // Comments, and the settings and restrictions pg_dump writes where it
    // needs them, which depend on the order of the objects and not on them.
    if (line.startsWith(u"--"_s) || line.startsWith(u"SET "_s) || line.startsWith(u"SELECT pg_catalog.set_config("_s) ||
        line.startsWith(u'\\')) {
      continue;
    }
    if (inPublic) current.statements += line + u'\n';
  }
  close();
  return entries;
}

QStringList schemaDifferences(const QMap<QString, SchemaEntry>& backup, const QMap<QString, SchemaEntry>& wanted) {
  // Tables the backup lacks come first, named with their count; what stands
  // on them (their constraints, indexes and triggers) goes with them.
  QStringList missingTables;
  for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
    if (it->kind == u"TABLE"_s && !backup.contains(it.key())) missingTables << it->name;
  }
  const auto onMissingTable = [&](const SchemaEntry& e) {
    return e.kind != u"TABLE"_s && missingTables.contains(e.name.section(u' ', 0, 0));
  };
  QStringList differences;
  if (missingTables.size() == 1) {
    differences << u"缺少表"_s + missingTables.first();
  } else if (!missingTables.isEmpty()) {
    differences << u"缺少%1个表: %2"_s.arg(missingTables.size()).arg(
        missingTables.first(std::min<qsizetype>(missingTables.size(), kNamedTables)).join(u"、"_s) +
        (missingTables.size() > kNamedTables ? u"……"_s : QString()));
  }
  for (auto it = backup.cbegin(); it != backup.cend(); ++it) {
    const auto found = wanted.constFind(it.key());
    if (found == wanted.cend()) {
      differences << u"多出"_s + kindWord(it->kind) + it->name;
    } else if (found->statements != it->statements) {
      QString changed = u"改动了"_s + kindWord(it->kind) + it->name;
      if (it->kind == u"TABLE"_s) changed += u"("_s + tableChanges(it->statements, found->statements) + u")"_s;
      differences << changed;
    }
  }
  for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
    if (!backup.contains(it.key()) && it->kind != u"TABLE"_s && !onMissingTable(*it)) {
      differences << u"缺少"_s + kindWord(it->kind) + it->name;
    }
  }
  return differences;
}

}  // namespace sd::server
