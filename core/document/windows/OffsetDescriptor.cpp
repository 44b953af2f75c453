#include "core/document/windows/OffsetDescriptor.h"

#include "core/document/windows/DocumentBlocks.h"
#include "core/document/windows/DocumentBrowser.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {

QString OffsetDescriptor::headerSql(const QString& condition, int limit) const {
  QString where = u"lx = '"_s + advanceType() + u"' and sfsh = 'Y' and sfzf = 'N'"_s;
  if (!condition.isEmpty()) where += u" and "_s + condition;
  return document.headerSql(where, limit);
}

QString OffsetDescriptor::wrongType() const {
  return u"此单据的"_s + money + u"类型不是"_s + advanceType() + u"!"_s;
}

QString OffsetDescriptor::totalCaption() const { return advanceType() + u"总额"_s; }

QString OffsetDescriptor::zeroQuestion() const {
  return u"存在着一些"_s + documents + u"的本次冲款金额等于零,是否真的要保存?"_s;
}

QString OffsetDescriptor::deleteQuestion() const {
  return u"删除单据,相关"_s + documents + u"的"_s + money + u"金额将会相应的调整,真的要删除吗?"_s;
}

QString OffsetDescriptor::saveFailed() const { return u"保存"_s + caption() + u"记录时出现错误!"_s; }

OffsetDescriptor describeOffsets(const OffsetKind& offset, const DocumentDescriptor& voucher, const LineShape& lines,
                                 const QString& money, const QString& documents, const QString& dateCaption) {
  OffsetDescriptor o;
  o.offset = &offset;
  o.money = money;
  o.documents = documents;
  o.dateCaption = dateCaption;
  DocumentDescriptor& d = o.document;
  d.kind = &offset.view;
  d.name = offset.view.caption.toString();
  d.helpFolder = u"财务管理\\"_s + d.name;
  // What the offset shares with the voucher: its list's columns, its header
  // boxes and their pickers, the pickers of its lines and its texts.
  d.headerColumns = voucher.headerColumns;
  d.header = voucher.header;
  d.headerPairs = voucher.headerPairs;
  d.pickers = voucher.pickers;
  d.otherPicks = voucher.otherPicks;
  d.texts = voucher.texts;
  d.lines = {DocumentLines{.shape = &lines}};
  d.settings = {{SettingKind::AfterSave, u"bcwdjh"_s, u"保存完单据后"_s}};
  // The filter: the voucher's boxes without the type, which is the advance's,
  // and without the stamps, which are audited and not void; the order and
  // source numbers in capitals; the offset's date after the voucher's own.
  // Its date ranges open on this year.
  const auto caption = [&d](const QString& column) {
    const HeaderBox* b = d.boxOfColumn(column);
    return b ? b->caption : QString();
  };
  d.filter.sections = {
      {4, voucherFilterItems(d, {.date = caption(u"kdrq"_s), .order = caption(u"dddh"_s), .stamps = false,
                                 .capitals = true})
              << dictionary::FilterItem{dictionary::FilterKind::DateRange, u"冲款日期"_s, u"ckrq"_s}}};
  d.filter.dates = dictionary::FilterDates::ThisYear;
  for (HeaderBox& b : d.header) {
    // The advance's total as stored, read-only, and shown beside the lines
    // whose sum may not pass it.
    if (b.role == HeaderRole::TypedTotal) {
      b.caption = o.totalCaption();
      b.shownWhen = {};
      b.required = false;
    }
  }
  return o;
}

grid::RowColors offsetRowColors(const data::RecordSet& rows, int row) {
  grid::RowColors colors;
  if (rowText(rows, row, u"sfone"_s) == u"Y"_s) colors.text = Qt::blue;
  return colors;
}

}  // namespace sd::document
