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
      {u"DEFAULT"_s, u"默认值"_s},    {u"VIEW"_s, u"视图"_s}};
  return words.value(kind, kind + u' ');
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
  QStringList differences;
  for (auto it = backup.cbegin(); it != backup.cend(); ++it) {
    const auto found = wanted.constFind(it.key());
    if (found == wanted.cend()) {
      differences << u"多出"_s + kindWord(it->kind) + it->name;
    } else if (found->statements != it->statements) {
      differences << u"改动了"_s + kindWord(it->kind) + it->name;
    }
  }
  for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
    if (!backup.contains(it.key())) differences << u"缺少"_s + kindWord(it->kind) + it->name;
  }
  return differences;
}

}  // namespace sd::server
