/*
 * Builds a small .xls file in memory and saves it. The cells first become one BIFF8 record stream,
 * workbook-wide records followed by the sheet's, and that stream is then wrapped in a compound
 * file of 512-byte sectors. The sector order is fixed: header, FAT, directory, stream. The sector
 * numbers in the header, FAT and directory are constants that rely on this order, so moving one
 * part means changing the others.
 */
#include "tests/admin/xls_fixture.h"

#include <QFile>
#include <QtEndian>
#include <cstring>

namespace sd::test {
namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr int kSector = 512;

void put16(QByteArray& b, quint16 v) {
  char d[2];
  qToLittleEndian(v, d);
  b.append(d, 2);
}
void put32(QByteArray& b, quint32 v) {
  char d[4];
  qToLittleEndian(v, d);
  b.append(d, 4);
}
void putDouble(QByteArray& b, double v) {
  quint64 bits;
  std::memcpy(&bits, &v, 8);
  char d[8];
  qToLittleEndian(bits, d);
  b.append(d, 8);
}
// The length field counts only the data, so a record takes four bytes more in the stream than its
// length says.
void record(QByteArray& stream, quint16 type, const QByteArray& data) {
  put16(stream, type);
  put16(stream, quint16(data.size()));
  stream.append(data);
}
// Gives two bytes per UTF-16 code unit and no terminator; callers write the length themselves.
QByteArray utf16(const QString& s) {
  return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}
QByteArray bof(quint16 kind) {
  QByteArray d;
  put16(d, 0x0600);  // BIFF8
  put16(d, kind);
  put16(d, 0x0DBB);
  put16(d, 0x07CC);
  put32(d, 0);
  put32(d, 6);
  return d;
}

// Collects the distinct texts first, because cells refer to them by index and the string table
// precedes the sheet. Rows may differ in length; the widest sets the column count.
QByteArray workbookStream(const QList<QList<XlsCell>>& rows) {
  QStringList strings;
  int columns = 0;
  for (const auto& row : rows) {
    columns = std::max(columns, int(row.size()));
    for (const XlsCell& c : row) {
      // Keeps first-seen order without duplicates: cells A, B, A give the table A, B and the
      // indexes 0, 1, 0.
      if (c.kind == XlsCell::Kind::Text && !strings.contains(c.text)) strings << c.text;
    }
  }

  QByteArray globals;
  record(globals, 0x0809, bof(0x0005));
  QByteArray codepage;
  put16(codepage, 0x04B0);
  record(globals, 0x0042, codepage);
  // At 4200 bytes this record alone passes the 4096 cutoff in the header, so even an empty
  // workbook needs no mini FAT.
  record(globals, 0x1234, QByteArray(4200, '\0'));  // keeps the stream out of the mini stream
  QByteArray xf(20, '\0');
  xf[4] = 0x01;  // locked cell format, general number format
  record(globals, 0x00E0, xf);
  QByteArray sst;
  put32(sst, quint32(strings.size()));
  put32(sst, quint32(strings.size()));
  for (const QString& s : strings) {
    put16(sst, quint16(s.size()));
    sst.append('\x01');  // UTF-16 characters
    sst.append(utf16(s));
  }
  record(globals, 0x00FC, sst);

  const QByteArray name("Sheet1");
  QByteArray sheetEntry;
  put32(sheetEntry, 0);  // the sheet's offset, filled in below
  sheetEntry.append('\0');
  sheetEntry.append('\0');
  sheetEntry.append(char(name.size()));
  sheetEntry.append('\0');
  sheetEntry.append(name);
  // Skips the record's own type and length, four bytes, to reach the offset field at the start of
  // its data.
  const qsizetype sheetEntryAt = globals.size() + 4;
  record(globals, 0x0085, sheetEntry);
  record(globals, 0x000A, {});
  // Must follow the last global record: only then does the size of globals equal the position
  // where the sheet begins.
  qToLittleEndian(quint32(globals.size()), globals.data() + sheetEntryAt);

  QByteArray sheet;
  record(sheet, 0x0809, bof(0x0010));
  QByteArray dimensions;
  put32(dimensions, 0);
  // One past the last row: three rows are written as 0 and 3.
  put32(dimensions, quint32(rows.size()));
  put16(dimensions, 0);
  put16(dimensions, quint16(columns));
  put16(dimensions, 0);
  record(sheet, 0x0200, dimensions);
  for (int r = 0; r < rows.size(); ++r) {
    for (int c = 0; c < rows[r].size(); ++c) {
      const XlsCell& cell = rows[r][c];
      QByteArray d;
      put16(d, quint16(r));
      put16(d, quint16(c));
      put16(d, 0);  // the format above
      if (cell.kind == XlsCell::Kind::Text) {
        put32(d, quint32(strings.indexOf(cell.text)));
        record(sheet, 0x00FD, d);
      } else if (cell.kind == XlsCell::Kind::Number) {
        putDouble(d, cell.number);
        record(sheet, 0x0203, d);
      } else {
        record(sheet, 0x0201, d);
      }
    }
  }
  record(sheet, 0x000A, {});
  return globals + sheet;
}

// Each entry is exactly 128 bytes, so four fill the directory sector. The name length is in bytes
// and includes the terminator: "Workbook" gives (8 + 1) * 2 = 18.
QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
  QByteArray e;
  QByteArray n = utf16(name);
  n.resize(64, '\0');
  e.append(n);
  put16(e, name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
  e.append(char(type));
  e.append(char(1));  // black
  put32(e, kFreeSector);
  put32(e, kFreeSector);
  put32(e, child);
  e.append(QByteArray(16 + 4 + 16, '\0'));
  put32(e, start);
  put32(e, size);
  put32(e, 0);
  return e;
}

}  // namespace

bool writeXlsFixture(const QString& path, const QList<QList<XlsCell>>& rows) {
  const QByteArray stream = workbookStream(rows);
  const int streamSectors = int((stream.size() + kSector - 1) / kSector);
  // A FAT sector holds 128 entries; two go to the FAT and the directory, leaving 126 for the
  // stream, or 64512 bytes. A larger workbook is refused before the file is opened.
  if (2 + streamSectors > kSector / 4) return false;  // one FAT sector is all this writes

  QByteArray header;
  header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  header.append(QByteArray(16, '\0'));
  put16(header, 0x003E);
  put16(header, 0x0003);
  put16(header, 0xFFFE);
  put16(header, 9);  // 512-byte sectors
  put16(header, 6);  // 64-byte mini sectors
  header.append(QByteArray(6, '\0'));
  put32(header, 0);            // directory sectors (version 3)
  put32(header, 1);            // FAT sectors
  put32(header, 1);            // first directory sector
  put32(header, 0);
  put32(header, 0x1000);       // mini stream cutoff
  put32(header, kEndOfChain);  // no mini FAT
  put32(header, 0);
  put32(header, kEndOfChain);  // no further DIFAT
  put32(header, 0);
  put32(header, 0);  // the FAT is sector 0
  while (header.size() < kSector) put32(header, kFreeSector);

  QByteArray fat;
  put32(fat, kFatSector);
  put32(fat, kEndOfChain);  // the directory
  // The stream starts at sector 2 and each entry names the next sector: for nine sectors, entries
  // 2 to 9 hold 3 to 10 and entry 10 ends the chain.
  for (int i = 0; i < streamSectors; ++i) put32(fat, i + 1 < streamSectors ? quint32(3 + i) : kEndOfChain);
  while (fat.size() < kSector) put32(fat, kFreeSector);

  QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0) +
                         directoryEntry(QStringLiteral("Workbook"), 2, kFreeSector, 2, quint32(stream.size()));
  directory.append(directoryEntry(QString(), 0, kFreeSector, 0, 0));
  directory.append(directoryEntry(QString(), 0, kFreeSector, 0, 0));

  QByteArray body = stream;
  // Pads only the last sector; the directory entry keeps the unpadded stream size.
  body.resize(qsizetype(streamSectors) * kSector, '\0');

  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // The 3 counts header, FAT and directory; a short write returns false.
  return file.write(header + fat + directory + body) == kSector * (3 + streamSectors);
}

}  // namespace sd::test
