/*
 * Judges the table of contents of a backup against what the template can make. checkBackupContents
 * takes the list line by line, lets parse split each entry into kind, schema and rest, and stops
 * at the first entry it does not know. It gathers the names of the tables on the way and compares
 * them with the core tables and the template's tables once all lines are read. A refusal carries a
 * problem and no rows; otherwise the kept lines are returned unchanged but for trimming, and
 * rowsOf can narrow them to certain tables.
 */
#include "server/BackupContents.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

#include "schema/AccountSetTemplate.h"
#include "schema/TemplateLayout.h"

namespace sd::server {
namespace {

// The kinds of entries the template makes in the schema public, longest
// first where one begins another.
const QStringList kRestoredKinds = {
    QStringLiteral("TABLE DATA"), QStringLiteral("TABLE"),         QStringLiteral("SEQUENCE SET"),
    QStringLiteral("SEQUENCE"),   QStringLiteral("FK CONSTRAINT"), QStringLiteral("CONSTRAINT"),
    QStringLiteral("INDEX"),      QStringLiteral("FUNCTION"),      QStringLiteral("PROCEDURE"),
    QStringLiteral("TYPE"),       QStringLiteral("TRIGGER"),
};
const QString kPublic = QStringLiteral("public");
const QString kNoSchema = QStringLiteral("-");

// One entry of the list: "<id>; <catalog> <oid> <kind> <schema> <name> <owner>".
// The kind may hold a space; the name and the owner are left together.
struct Entry {
  QString kind;
  QString schema;
  QString rest;

  // The first word of the name: a table's or an extension's name.
  QString name() const { return rest.section(QLatin1Char(' '), 0, 0); }
};

// Splits "215; 1259 16400 TABLE DATA public sp_ckb postgres" into the kind "TABLE DATA", the
// schema "public" and the rest "sp_ckb postgres". The first kind that fits wins: were "TABLE"
// tried before "TABLE DATA", the schema would come out as "DATA". A line not in the form of an
// entry yields nothing; an entry of a kind not in `kinds` yields an empty kind with its whole text
// in `rest`.
std::optional<Entry> parse(const QString& line, const QStringList& kinds) {
  static const QRegularExpression head(QStringLiteral("^\\d+; \\d+ \\d+ (.*)$"));
  const QRegularExpressionMatch m = head.match(line);
  if (!m.hasMatch()) return std::nullopt;
  const QString text = m.captured(1);
  for (const QString& kind : kinds) {
    if (!text.startsWith(kind + QLatin1Char(' '))) continue;
    const QString afterKind = text.mid(kind.size() + 1);
    return Entry{kind, afterKind.section(QLatin1Char(' '), 0, 0), afterKind.section(QLatin1Char(' '), 1)};
  }
  return Entry{{}, {}, text};
}

}  // namespace

QStringList accountSetTables() {
  return {QStringLiteral("sp_xtbb"), QStringLiteral("sp_lsh"),   QStringLiteral("sp_spb"),
          QStringLiteral("sp_ckb"),  QStringLiteral("sp_spkcb"), QStringLiteral("sp_spkclslsb")};
}

QStringList BackupContents::rowsOf(const QStringList& tables) const {
  QStringList lines;
  for (const QString& line : rows) {
    const std::optional<Entry> e = parse(line, kRestoredKinds);
    if (e && e->kind == QLatin1String("TABLE DATA") && tables.contains(e->name())) lines << line;
  }
  return lines;
}

// With 12 items and `most` 10, the first ten are joined and "……(共12个)" follows; up to `most` items
// are joined with no count.
QString joinedAtMost(const QStringList& items, const QString& separator, int most) {
  if (items.size() <= most) return items.join(separator);
  return items.first(most).join(separator) + QStringLiteral("……(共%1个)").arg(items.size());
}

BackupContents checkBackupContents(const QString& list) {
  const QStringList skippedKinds = {QStringLiteral("EXTENSION"), QStringLiteral("COMMENT"), QStringLiteral("ACL")};
  const QStringList kinds = kRestoredKinds + skippedKinds;
  const QStringList extensions = schema::templateExtensions();
  BackupContents out;
  QSet<QString> tables;
  for (const QString& raw : list.split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    // Lines that begin with a semicolon are the list's own comments.
    if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
    const std::optional<Entry> e = parse(line, kinds);
    if (!e) return {QStringLiteral("备份文件的内容列表无法识别: ") + line, {}};
    bool restored = false;
    bool known = false;
    if (kRestoredKinds.contains(e->kind)) {
      known = e->schema == kPublic;
      // Entries of the other restored kinds are checked but not kept, since only rows and sequence
      // positions are loaded from the file.
      restored = known && (e->kind == QLatin1String("TABLE DATA") || e->kind == QLatin1String("SEQUENCE SET"));
      if (e->kind == QLatin1String("TABLE") && known) {
        // Only a TABLE entry counts as having the table; a TABLE DATA entry alone does not.
        tables.insert(e->name());
      }
    } else if (e->kind == QLatin1String("EXTENSION")) {
      known = e->schema == kNoSchema && extensions.contains(e->name());
    } else if (e->kind == QLatin1String("COMMENT")) {
      // Only the extensions' own comments.
      known = e->schema == kNoSchema && e->rest.section(QLatin1Char(' '), 0, 0) == QLatin1String("EXTENSION") &&
              extensions.contains(e->rest.section(QLatin1Char(' '), 1, 1));
    } else if (e->kind == QLatin1String("ACL")) {
      // Privileges on the schema itself are listed with "-" in place of a schema, and the schema's
      // name stands in the rest.
      known = e->schema == kPublic || (e->schema == kNoSchema && e->rest.startsWith(QStringLiteral("SCHEMA public ")));
    }
    // An unlisted kind falls through all the branches above and ends here, as does a listed kind
    // in the wrong schema.
    if (!known) {
      const QString what =
          e->kind.isEmpty() ? e->rest : e->kind + QLatin1Char(' ') + e->schema + QLatin1Char(' ') + e->rest;
      return {QStringLiteral("备份文件中有账套不会有的内容: ") + what.trimmed(), {}};
    }
    if (restored) out.rows << line;
  }
  // Only the core tables decide whether the file is refused here; a file that has them all but
  // lacks another of the template's tables passes.
  const QStringList core = accountSetTables();
  const bool noAccountSet =
      std::any_of(core.cbegin(), core.cend(), [&](const QString& t) { return !tables.contains(t); });
  if (noAccountSet) {
    // Named among all of the template's tables the file lacks, in their order.
    QStringList missing;
    for (auto it = schema::templateTables().keyBegin(); it != schema::templateTables().keyEnd(); ++it) {
      if (!tables.contains(*it)) missing << *it;
    }
    return {QStringLiteral("备份文件中没有账套的数据表: ") + joinedAtMost(missing, QStringLiteral("、")), {}};
  }
  QStringList extra;
  for (const QString& t : tables) {
    if (!schema::templateTables().contains(t)) extra << t;
  }
  // A QSet has no fixed order, so the names are sorted to give the same message each time.
  extra.sort();
  if (!extra.isEmpty())
    return {QStringLiteral("备份文件中有账套没有的数据表: ") + joinedAtMost(extra, QStringLiteral("、")), {}};
  return out;
}

}  // namespace sd::server
