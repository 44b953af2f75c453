/*
 * Pulls one named stream out of a compound file held in memory. Container's constructor reads the
 * sector sizes and loads the allocation table first, because the directory and the streams are
 * found by following chains through it. Small streams take a second route, through the mini table
 * and the root entry's stream. Offsets, sizes or chains that do not fit throw Damaged, which
 * readCompoundStream turns into a status for its caller.
 */
#include "core/dictionary/CompoundFile.h"

#include <QList>
#include <QtEndian>

namespace sd::dictionary {
namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr int kHeaderBytes = 512;
constexpr int kHeaderFatEntries = 109;
constexpr int kEntryBytes = 128;
constexpr quint8 kStreamEntry = 2;
constexpr quint8 kRootEntry = 5;

const QByteArray kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// Anything in the file that does not add up.
struct Damaged {};

// The bounds check makes a file that is cut short end as Damaged instead of being read past its
// buffer; u32 and u64 do the same.
quint16 u16(const QByteArray& b, qsizetype at) {
  if (at < 0 || at + 2 > b.size()) throw Damaged{};
  return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at) {
  if (at < 0 || at + 4 > b.size()) throw Damaged{};
  return qFromLittleEndian<quint32>(b.constData() + at);
}
quint64 u64(const QByteArray& b, qsizetype at) {
  if (at < 0 || at + 8 > b.size()) throw Damaged{};
  return qFromLittleEndian<quint64>(b.constData() + at);
}

struct Entry {
  QString name;
  quint8 type = 0;
  quint32 start = kEndOfChain;
  quint64 size = 0;
};

class Container {
 public:
  explicit Container(const QByteArray& file) : file_(file) {
    const int shift = u16(file, 0x1E);
    // The shift is an exponent of two: 9 gives sectors of 512 bytes, 12 gives 4096.
    if (shift != 9 && shift != 12) throw Damaged{};
    sectorSize_ = 1 << shift;
    miniShift_ = u16(file, 0x20);
    if (miniShift_ < 1 || miniShift_ >= shift) throw Damaged{};
    // Sector n lies at (n + 1) * size: the header takes the place of one.
    sectors_ = std::max<qsizetype>(0, file.size() / sectorSize_ - 1);
    version3_ = u16(file, 0x1A) == 3;
    readFat();
  }

  // The directory's entries in their order.
  QList<Entry> directory() const {
    const QByteArray bytes = sectorStream(u32(file_, 0x30));
    QList<Entry> entries;
    for (qsizetype at = 0; at + kEntryBytes <= bytes.size(); at += kEntryBytes) {
      Entry e;
      // The length counts the closing zero: "Workbook" has 18 bytes, and 18 / 2 - 1 gives 8
      // characters. An odd or outsized length leaves the name empty but keeps the entry.
      const int nameBytes = u16(bytes, at + 0x40);
      if (nameBytes >= 2 && nameBytes <= 64 && nameBytes % 2 == 0) {
        for (int i = 0; i < nameBytes / 2 - 1; ++i) e.name += QChar(u16(bytes, at + 2 * i));
      }
      e.type = quint8(bytes.at(at + 0x42));
      e.start = u32(bytes, at + 0x74);
      // In version 3 files the upper half of the size field is not reliable, so only the low 32
      // bits count.
      e.size = version3_ ? u32(bytes, at + 0x78) : u64(bytes, at + 0x78);
      entries << e;
    }
    return entries;
  }

  QByteArray stream(const Entry& entry, const Entry& root) const {
    // No stream can be larger than the file that holds it; this also keeps the later casts to
    // qsizetype in range.
    if (entry.size > quint64(file_.size())) throw Damaged{};
    QByteArray bytes;
    if (entry.size < u32(file_, 0x38)) {
      // In the mini stream, which is the root entry's stream.
      if (root.type != kRootEntry || root.size > quint64(file_.size())) throw Damaged{};
      QByteArray mini = sectorStream(root.start);
      if (quint64(mini.size()) < root.size) throw Damaged{};
      mini.truncate(qsizetype(root.size));
      const QList<quint32> miniFat = table(sectorStream(u32(file_, 0x3C)));
      const int miniSize = 1 << miniShift_;
      // Unlike in the file, no header precedes mini sector 0: with a miniSize of 64, number 3
      // begins at byte 192.
      for (const quint32 m : chain(entry.start, miniFat, mini.size() / miniSize)) {
        bytes += mini.mid(qsizetype(m) * miniSize, miniSize);
      }
    } else {
      bytes = sectorStream(entry.start);
    }
    // A chain yields whole sectors, usually more than the stream needs: 5000 bytes take ten
    // sectors of 512, and the last 120 of those 5120 bytes are cut off.
    if (quint64(bytes.size()) < entry.size) throw Damaged{};
    bytes.truncate(qsizetype(entry.size));
    return bytes;
  }

 private:
  QByteArray sector(quint32 n) const {
    if (qsizetype(n) >= sectors_) throw Damaged{};
    return file_.mid((qsizetype(n) + 1) * sectorSize_, sectorSize_);
  }

  // The sectors of a chain; it may hold no more than `units` links, each below `units`.
  static QList<quint32> chain(quint32 start, const QList<quint32>& links, qsizetype units) {
    QList<quint32> sectors;
    for (quint32 s = start; s != kEndOfChain; s = links[s]) {
      // Checked before the loop's step reads links[s]. A chain with more links than there are
      // units must visit one twice, so the length test ends loops; special marks other than the
      // end mark are too large for an index and fail as well.
      if (s >= quint32(links.size()) || qsizetype(s) >= units || sectors.size() >= units) throw Damaged{};
      sectors << s;
    }
    return sectors;
  }

  QByteArray sectorStream(quint32 start) const {
    QByteArray bytes;
    for (const quint32 s : chain(start, fat_, sectors_)) bytes += sector(s);
    return bytes;
  }

  static QList<quint32> table(const QByteArray& bytes) {
    QList<quint32> links;
    links.reserve(bytes.size() / 4);
    for (qsizetype at = 0; at + 4 <= bytes.size(); at += 4) links << u32(bytes, at);
    return links;
  }

  // The allocation table's sectors: the first 109 listed in the header, the
  // others in the chained sectors of the double-indirect table.
  void readFat() {
    const quint32 count = u32(file_, 0x2C);
    if (count > quint64(sectors_)) throw Damaged{};
    QList<quint32> fatSectors;
    for (int i = 0; i < kHeaderFatEntries && quint32(fatSectors.size()) < count; ++i) {
      fatSectors << u32(file_, 0x4C + 4 * i);
    }
    quint32 next = u32(file_, 0x44);
    const quint32 indirect = u32(file_, 0x48);
    // The last 32-bit slot of such a sector links to the next one: 512 bytes hold 128 slots, so
    // 127 are entries.
    const int perSector = sectorSize_ / 4 - 1;
    for (quint32 k = 0; quint32(fatSectors.size()) < count; ++k) {
      // The header also gives the number of chained sectors; needing more than that means its
      // counts contradict each other.
      if (k >= indirect) throw Damaged{};
      const QByteArray d = sector(next);
      for (int i = 0; i < perSector && quint32(fatSectors.size()) < count; ++i) fatSectors << u32(d, 4 * i);
      next = u32(d, 4 * perSector);
    }
    for (const quint32 s : fatSectors) fat_ += table(sector(s));
  }

  // Not a copy: the caller's array must outlive the container, as it does in readCompoundStream.
  const QByteArray& file_;
  int sectorSize_ = 512;
  int miniShift_ = 6;
  qsizetype sectors_ = 0;
  bool version3_ = true;
  QList<quint32> fat_;
};

}  // namespace

CompoundStream readCompoundStream(const QByteArray& file, const QStringList& names) {
  if (file.size() < kHeaderBytes || !file.startsWith(kSignature)) return {CompoundStream::Status::NotCompound, {}};
  try {
    const Container container(file);
    const QList<Entry> entries = container.directory();
    const Entry root = entries.isEmpty() ? Entry{} : entries.first();
    for (const Entry& e : entries) {
      if (e.type == kStreamEntry && names.contains(e.name)) {
        return {CompoundStream::Status::Found, container.stream(e, root)};
      }
    }
    return {CompoundStream::Status::Missing, {}};
  } catch (const Damaged&) {
    return {CompoundStream::Status::Damaged, {}};
  }
}

}  // namespace sd::dictionary
