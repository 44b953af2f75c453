#include "core/report/ReportFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QtEndian>
#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace sd::report {
namespace {

// The tables a font may have; the copy takes every one the font has except
// the digital signature, which no longer matches.
constexpr const char* kTables[] = {
    "BASE", "CBDT", "CBLC", "CFF ", "CFF2", "COLR", "CPAL", "EBDT", "EBLC", "EBSC", "GDEF", "GPOS", "GSUB",
    "HVAR", "JSTF", "LTSH", "MATH", "MERG", "MVAR", "OS/2", "PCLT", "STAT", "SVG ", "VDMX", "VORG", "VVAR",
    "avar", "cmap", "cvar", "cvt ", "fpgm", "fvar", "gasp", "glyf", "gvar", "hdmx", "head", "hhea", "hmtx",
    "kern", "loca", "maxp", "meta", "name", "post", "prep", "sbix", "vhea", "vmtx",
};

struct Mapping {
  char32_t c;
  quint32 glyph;
};
using CharMap = std::vector<Mapping>;  // ascending code points

class FontTableReader {
 public:
  explicit FontTableReader(const QByteArray& data) : data_(data) {}
  bool has(qsizetype at, qsizetype size) const { return at >= 0 && size >= 0 && at + size <= data_.size(); }
  quint16 u16(qsizetype at) const {
    if (!has(at, 2)) return 0;
    const auto* p = reinterpret_cast<const uchar*>(data_.constData()) + at;
    return quint16(p[0] << 8 | p[1]);
  }
  quint32 u32(qsizetype at) const { return quint32(u16(at)) << 16 | u16(at + 2); }

 private:
  const QByteArray& data_;
};

void put16(QByteArray& out, quint32 v) {
  out.append(char(v >> 8 & 0xFF));
  out.append(char(v & 0xFF));
}

void put32(QByteArray& out, quint32 v) {
  put16(out, v >> 16);
  put16(out, v & 0xFFFF);
}

void set32(QByteArray& out, qsizetype at, quint32 v) {
  for (int i = 0; i < 4; ++i) out[at + i] = char(v >> (24 - 8 * i) & 0xFF);
}

bool readFormat12(const QByteArray& cmap, qsizetype at, CharMap* map) {
  const FontTableReader r(cmap);
  const quint32 groups = r.u32(at + 12);
  if (!r.has(at + 16, qsizetype(groups) * 12)) return false;
  for (quint32 i = 0; i < groups; ++i) {
    const qsizetype g = at + 16 + qsizetype(i) * 12;
    const quint32 first = r.u32(g);
    const quint32 last = qMin<quint32>(r.u32(g + 4), 0x10FFFF);
    const quint32 glyph = r.u32(g + 8);
    for (quint32 c = first; c <= last && c >= first; ++c) {
      if (glyph + (c - first)) map->push_back({c, glyph + (c - first)});
    }
  }
  return true;
}

bool readFormat4(const QByteArray& cmap, qsizetype at, CharMap* map) {
  const FontTableReader r(cmap);
  const int segments = r.u16(at + 6) / 2;
  const qsizetype ends = at + 14;
  const qsizetype starts = ends + 2 * segments + 2;
  const qsizetype deltas = starts + 2 * segments;
  const qsizetype offsets = deltas + 2 * segments;
  if (!r.has(at, 14 + 8 * qsizetype(segments) + 2)) return false;
  for (int s = 0; s < segments; ++s) {
    const quint32 first = r.u16(starts + 2 * s);
    const quint32 last = r.u16(ends + 2 * s);
    const quint16 delta = r.u16(deltas + 2 * s);
    const quint16 offset = r.u16(offsets + 2 * s);
    for (quint32 c = first; c <= last && c < 0xFFFF; ++c) {
      quint32 glyph = 0;
      if (offset == 0) {
        glyph = (c + delta) & 0xFFFF;
      } else {
        const qsizetype entry = offsets + 2 * s + offset + 2 * qsizetype(c - first);
        if (!r.has(entry, 2)) return false;
        glyph = r.u16(entry);
        if (glyph) glyph = (glyph + delta) & 0xFFFF;
      }
      if (glyph) map->push_back({c, glyph});
    }
  }
  return true;
}

// The Unicode character map of a font and its variation sequences (format
// 14, kept as it stands); false when the font has no Unicode map read here.
bool readCmap(const QByteArray& cmap, CharMap* map, QByteArray* variations) {
  const FontTableReader r(cmap);
  const int count = r.u16(2);
  qsizetype best = -1;
  int bestRank = 100;
  for (int i = 0; i < count; ++i) {
    const qsizetype record = 4 + 8 * qsizetype(i);
    const quint16 platform = r.u16(record);
    const quint16 encoding = r.u16(record + 2);
    const qsizetype at = r.u32(record + 4);
    const quint16 format = r.u16(at);
    if (platform == 0 && encoding == 5 && format == 14) {
      const quint32 length = r.u32(at + 2);
      if (r.has(at, length)) *variations = cmap.mid(at, length);
      continue;
    }
    const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    if (!unicode || (format != 12 && format != 4)) continue;
    const int rank = format == 12 ? 0 : 1;
    if (rank < bestRank) {
      best = at;
      bestRank = rank;
    }
  }
  if (best < 0) return false;
  if (!(bestRank == 0 ? readFormat12(cmap, best, map) : readFormat4(cmap, best, map))) return false;
  std::stable_sort(map->begin(), map->end(), [](const Mapping& a, const Mapping& b) { return a.c < b.c; });
  map->erase(std::unique(map->begin(), map->end(), [](const Mapping& a, const Mapping& b) { return a.c == b.c; }),
             map->end());
  return true;
}

bool isIdeograph(char32_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x20000 && c <= 0x2F7FF) ||
         (c >= 0x30000 && c <= 0x3134F);
}

bool isCompatibilityIdeograph(char32_t c) { return (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F); }

bool isRadical(char32_t c) { return c >= 0x2E80 && c <= 0x2FDF; }

// Which character of a shared glyph the copy keeps: lower is kept first.
int preference(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return 0;
  if (isIdeograph(c)) return 1;
  if (isRadical(c) || isCompatibilityIdeograph(c) || QChar::category(c) == QChar::Other_Format) return 3;
  return 2;
}

// Leaves one character for each glyph. The lowest character of a glyph is the
// one the PDF writer takes from the installed font, so it is left out of the
// copy; of the others the copy keeps the most common kind (the lower code
// point among equals). With an ideograph it also keeps the compatibility
// ideographs of its glyph: those are read as that ideograph, which is what
// they stand for. Returns the number of characters left out.
int unshare(CharMap* map) {
  std::vector<Mapping> byGlyph = *map;
  std::stable_sort(byGlyph.begin(), byGlyph.end(),
                   [](const Mapping& a, const Mapping& b) { return a.glyph < b.glyph; });
  std::vector<char32_t> dropped;
  for (size_t first = 0, end = 0; first < byGlyph.size(); first = end) {
    end = first + 1;
    while (end < byGlyph.size() && byGlyph[end].glyph == byGlyph[first].glyph) ++end;
    if (end - first < 2) continue;
    // In ascending code points: the sort is stable over the ordered map.
    size_t keep = first + 1;
    for (size_t i = first + 2; i < end; ++i) {
      if (preference(byGlyph[i].c) < preference(byGlyph[keep].c)) keep = i;
    }
    for (size_t i = first; i < end; ++i) {
      const char32_t c = byGlyph[i].c;
      const bool standsFor = isIdeograph(byGlyph[keep].c) && c > byGlyph[keep].c && isCompatibilityIdeograph(c);
      if (i != keep && !standsFor) dropped.push_back(c);
    }
  }
  std::sort(dropped.begin(), dropped.end());
  std::erase_if(*map, [&](const Mapping& m) { return std::binary_search(dropped.begin(), dropped.end(), m.c); });
  return static_cast<int>(dropped.size());
}

// Runs of consecutive characters on consecutive glyphs.
struct Run {
  char32_t first;
  char32_t last;
  quint32 glyph;
};

QList<Run> runsOf(const CharMap& map, char32_t below) {
  QList<Run> runs;
  for (const auto& [c, glyph] : map) {
    if (c >= below) break;
    if (!runs.isEmpty() && runs.last().last + 1 == c && runs.last().glyph + (c - runs.last().first) == glyph) {
      runs.last().last = c;
    } else {
      runs << Run{c, c, glyph};
    }
  }
  return runs;
}

QByteArray format12(const CharMap& map) {
  const QList<Run> runs = runsOf(map, 0x110000);
  QByteArray t;
  put16(t, 12);
  put16(t, 0);
  put32(t, 16 + 12 * quint32(runs.size()));
  put32(t, 0);
  put32(t, quint32(runs.size()));
  for (const Run& run : runs) {
    put32(t, run.first);
    put32(t, run.last);
    put32(t, run.glyph);
  }
  return t;
}

// The basic plane as a format 4 map of delta segments; empty when it does not
// fit the format's 16-bit length (the format 12 map then serves alone).
QByteArray format4(const CharMap& map) {
  QList<Run> runs = runsOf(map, 0xFFFF);
  runs << Run{0xFFFF, 0xFFFF, 0};  // the closing segment
  const qsizetype segments = runs.size();
  if (16 + 8 * segments > 0xFFFF) return {};
  int power = 1;
  int log = 0;
  while (power * 2 <= segments) {
    power *= 2;
    ++log;
  }
  QByteArray t;
  put16(t, 4);
  put16(t, 16 + 8 * quint32(segments));
  put16(t, 0);
  put16(t, 2 * quint32(segments));
  put16(t, 2 * power);
  put16(t, log);
  put16(t, 2 * quint32(segments) - 2 * power);
  for (const Run& run : runs) put16(t, run.last);
  put16(t, 0);
  for (const Run& run : runs) put16(t, run.first);
  for (const Run& run : runs) put16(t, (run.glyph - run.first) & 0xFFFF);
  for (qsizetype i = 0; i < segments; ++i) put16(t, 0);
  return t;
}

QByteArray buildCmap(const CharMap& map, const QByteArray& variations) {
  const QByteArray full = format12(map);
  const QByteArray basic = format4(map);
  struct Record {
    quint16 platform;
    quint16 encoding;
    const QByteArray* table;
  };
  QList<Record> records;
  if (!basic.isEmpty()) records << Record{0, 3, &basic};
  records << Record{0, 4, &full};
  if (!variations.isEmpty()) records << Record{0, 5, &variations};
  if (!basic.isEmpty()) records << Record{3, 1, &basic};
  records << Record{3, 10, &full};
  QByteArray t;
  put16(t, 0);
  put16(t, quint32(records.size()));
  QHash<const QByteArray*, quint32> offsets;
  quint32 next = 4 + 8 * quint32(records.size());
  for (const QByteArray* table : {&basic, &full, &variations}) {
    if (table->isEmpty()) continue;
    offsets.insert(table, next);
    next += quint32(table->size());
  }
  for (const Record& r : records) {
    put16(t, r.platform);
    put16(t, r.encoding);
    put32(t, offsets.value(r.table));
  }
  for (const QByteArray* table : {&basic, &full, &variations}) t.append(*table);
  return t;
}

QString postScriptName(const QString& family, const QString& style) {
  QString name;
  for (const QString& part : {family, QStringLiteral("-"), style}) {
    for (QChar c : part) {
      if ((c.isLetterOrNumber() && c.unicode() < 0x80) || c == QLatin1Char('-')) name += c;
    }
  }
  return name.left(63);
}

// The name table with the copy's family, style and PostScript names; the
// other names (copyright, licence, version) are kept.
QByteArray buildName(const QByteArray& name, const QString& family, const QString& style) {
  const FontTableReader r(name);
  struct Entry {
    quint16 platform, encoding, language, id;
    QByteArray text;
  };
  QList<Entry> entries;
  const int count = r.u16(2);
  const qsizetype storage = r.u16(4);
  static const QList<quint16> replaced{1, 2, 3, 4, 6, 16, 17, 18, 21, 22, 25};
  for (int i = 0; i < count; ++i) {
    const qsizetype rec = 6 + 12 * qsizetype(i);
    Entry e{r.u16(rec), r.u16(rec + 2), r.u16(rec + 4), r.u16(rec + 6), {}};
    const qsizetype length = r.u16(rec + 8);
    const qsizetype at = storage + r.u16(rec + 10);
    if (replaced.contains(e.id) || e.language >= 0x8000 || !r.has(at, length)) continue;
    e.text = name.mid(at, length);
    entries << e;
  }
  const auto utf16 = [](const QString& text) {
    QByteArray b;
    for (QChar c : text) put16(b, c.unicode());
    return b;
  };
  const QString full =
      style.compare(QStringLiteral("Regular"), Qt::CaseInsensitive) == 0 ? family : family + QLatin1Char(' ') + style;
  entries << Entry{3, 1, 0x409, 1, utf16(family)} << Entry{3, 1, 0x409, 2, utf16(style)}
          << Entry{3, 1, 0x409, 3, utf16(family + QLatin1Char(' ') + style)} << Entry{3, 1, 0x409, 4, utf16(full)}
          << Entry{3, 1, 0x409, 6, utf16(postScriptName(family, style))};
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.platform, a.encoding, a.language, a.id) < std::tie(b.platform, b.encoding, b.language, b.id);
  });
  QByteArray t;
  QByteArray strings;
  put16(t, 0);
  put16(t, quint32(entries.size()));
  put16(t, 6 + 12 * quint32(entries.size()));
  for (const Entry& e : entries) {
    put16(t, e.platform);
    put16(t, e.encoding);
    put16(t, e.language);
    put16(t, e.id);
    put16(t, quint32(e.text.size()));
    put16(t, quint32(strings.size()));
    strings.append(e.text);
  }
  return t + strings;
}

quint32 checksum(const QByteArray& data) {
  const auto* p = reinterpret_cast<const uchar*>(data.constData());
  const qsizetype whole = data.size() / 4 * 4;
  quint32 sum = 0;
  for (qsizetype at = 0; at < whole; at += 4) sum += qFromBigEndian<quint32>(p + at);
  quint32 last = 0;
  for (qsizetype at = whole; at < whole + 4; ++at) last = last << 8 | (at < data.size() ? p[at] : 0);
  return sum + last;
}

// Writes the tables as one font file.
QByteArray buildFont(std::map<QByteArray, QByteArray> tables) {
  const bool cff = tables.count("CFF ") || tables.count("CFF2");
  QByteArray& head = tables["head"];
  if (head.size() < 12) return {};
  set32(head, 8, 0);
  const quint16 count = quint16(tables.size());
  int power = 1;
  int log = 0;
  while (power * 2 <= count) {
    power *= 2;
    ++log;
  }
  QByteArray font;
  put32(font, cff ? 0x4F54544F : 0x00010000);  // "OTTO" for CFF outlines
  put16(font, count);
  put16(font, 16 * power);
  put16(font, log);
  put16(font, 16 * count - 16 * power);
  quint32 offset = 12 + 16 * quint32(count);
  // The table records in tag order (the map's order), and the padded tables'
  // share of the whole file's checksum.
  quint32 sums = 0;
  for (const auto& [tag, data] : tables) {
    const quint32 sum = checksum(data);
    sums += sum;
    font.append(tag);
    put32(font, sum);
    put32(font, offset);
    put32(font, quint32(data.size()));
    offset += (quint32(data.size()) + 3) & ~3u;
  }
  const quint32 whole = checksum(font) + sums;
  font.reserve(offset);
  qsizetype headAt = 0;
  for (const auto& [tag, data] : tables) {
    if (tag == "head") headAt = font.size();
    font.append(data);
    font.append((4 - data.size() % 4) % 4, '\0');
  }
  set32(font, headAt + 8, 0xB1B0AFBA - whole);
  return font;
}

// The copy of one face, or empty when it cannot be made or is not needed.
QByteArray copyOf(const QRawFont& raw, const QString& family) {
  std::map<QByteArray, QByteArray> tables;
  for (const char* tag : kTables) {
    const QByteArray data = raw.fontTable(tag);
    if (!data.isEmpty()) tables.emplace(QByteArray(tag), data);
  }
  if (!tables.count("cmap") || !tables.count("head") || !tables.count("name") || !tables.count("maxp")) return {};
  CharMap map;
  QByteArray variations;
  if (!readCmap(tables["cmap"], &map, &variations) || unshare(&map) == 0) return {};
  tables["cmap"] = buildCmap(map, variations);
  tables["name"] = buildName(tables["name"], family, raw.styleName());
  return buildFont(std::move(tables));
}

const QString kCopySuffix = QStringLiteral(" Print");

QStringList makeCopies(const QString& family) {
  const QString copy = family + kCopySuffix;
  QList<QRawFont> faces;
  QStringList styles;
  for (const bool bold : {false, true}) {
    for (const bool italic : {false, true}) {
      QFont font(family);
      font.setBold(bold);
      font.setItalic(italic);
      const QRawFont raw = QRawFont::fromFont(font);
      if (!raw.isValid() || raw.familyName().compare(family, Qt::CaseInsensitive) != 0) continue;
      if (styles.contains(raw.styleName())) continue;  // an emboldened or slanted face is the same font
      styles << raw.styleName();
      faces << raw;
    }
  }
  if (faces.isEmpty()) return {family};
  QList<int> added;
  for (const QRawFont& raw : faces) {
    const QByteArray data = copyOf(raw, copy);
    const int id = data.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(data);
    if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(copy)) {
      // All faces or none: a missing bold copy would be drawn as emboldened regular.
      for (int done : added) QFontDatabase::removeApplicationFont(done);
      if (id >= 0) QFontDatabase::removeApplicationFont(id);
      return {family};
    }
    added << id;
  }
  return {copy, family};
}

}  // namespace

QStringList printFamilies(const QString& family) {
  static QHash<QString, QStringList> made;  // lower-case family or copy -> families
  const QString key = family.toLower();
  if (const auto it = made.constFind(key); it != made.constEnd()) return it.value();
  // The name of a copy not made yet (a layout saved after choosing the copy in
  // the designer's font list) stands for its font.
  if (family.endsWith(kCopySuffix) && !QFontDatabase::hasFamily(family)) {
    return printFamilies(family.chopped(kCopySuffix.size()));
  }
  const QStringList families = makeCopies(family);
  made.insert(key, families);
  if (families.size() > 1) made.insert(families.first().toLower(), families);
  return families;
}

}  // namespace sd::report
