#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "core/dictionary/FilterDescription.h"
#include "core/document/AutoVoucher.h"
#include "core/kinds/DocumentKinds.h"
#include "core/document/EntrySettings.h"
#include "core/document/windows/LineShape.h"
#include "core/grid/GridColumn.h"

class QComboBox;

namespace sd::data {
class RecordSet;
}

namespace sd::db {
class Connection;
}

namespace sd::document {

class DocumentHost;
class DocumentTarget;
struct DocumentDescriptor;

// Opens a document kind's entry form modally in mode "add", "update" or
// "look" over the opener's rows, and frees it when it closes.
using EntryOpener = void (*)(const DocumentDescriptor& descriptor, DocumentHost& host, const QString& mode,
                             QWidget* parent);

// The part a header box of a document entry form plays. The generic form
// fills, looks up, checks and stores each role its own way; a member only
// says which boxes it has, with their captions and columns (mostly through
// the header blocks of DocumentBlocks.h).
enum class HeaderRole {
  Date,           // the document date (kdrq); the date part is stored
  DueDate,        // a date with a tick (fkqx, jhdhrq); NULL while unticked
  Number,         // the document number (djbh), filled by the save, bold
  HandlerCode,    // jbrbh: typed or chosen with the person picker
  HandlerName,    // jbrxm: the handler's name, looked up
  Warehouse,      // a warehouse name (ckmc, rkckmc) whose code (`source`: ckbh,
                  // rkckbh) is resolved at save; always required
  PartnerCode,    // wldwbh: typed or chosen with the partner picker
  PartnerField,   // a value of the partner's row (`source`), filled
  PartnerKey,     // a value of the partner's row (`source`) kept without a box
                  // and stored (the salespersons' codes)
  TreePicked,     // the name of a tree entry (bmmc), read-only, chosen with the
                  // box's picker; its code (`source`: bmbh) is kept without a
                  // box and stored; the root clears both
  Kept,           // a name the form sets from a choice of its own (a
                  // stocktake's warehouse and goods category), read-only;
                  // its code (`source`) is kept without a box and stored
  Contact,        // lxr_xm and lxr_bh: the partner's contacts as "name【id】"
  ContactField,   // a value of the contact's row (`source`), filled
  TaxRate,        // hsl: a number from 0 to 1000
  Settlement,     // jzfs: a name of its list, taken from the partner
  Currency,       // bbmc: a name of its list, taken from the partner
  Listed,         // a name of its list (a receipt category, a reason)
  Text,           // typed text stored as it stands
  Deposit,        // an amount from 0 to the document's total (sxdj); empty is 0
  Hint,           // a red line of text (the caption) across the header
  PaymentMethod,  // zffs: a name of its list (payment group)
  Account,        // zhmc: a name of its list (payment group)
  PaidNow,        // cxyje: the amount paid together with the document (payment group)
  TypedTotal,     // the document total (ze) typed while the document has no
                  // lines; with lines the total is their sum. Whether the box
                  // stays shown with lines is its shownWhen's to say (a
                  // voucher's gives way to the lines, an advance's stays)
};

// Whether the document has lines, for a box shown by it.
enum class LinesCondition { Any, Some, None };

// When a box in use is shown: always (the default), or while the box of
// `column` holds one of `values`, and by whether the document has lines. A
// box not shown is stored empty.
struct ShownWhen {
  QString column = {};
  QStringList values = {};
  LinesCondition lines = LinesCondition::Any;
  bool conditional() const { return !column.isEmpty() || lines != LinesCondition::Any; }
  // Whether it holds with `other` in the box of `column` (trimmed).
  bool holds(const QString& other, bool hasLines) const;
};

// The items of a header drop-down and its "▼": the statement that lists them
// (the program's own), the picker that chooses one into the box (set by the
// member from the basic-data area; answers whether something was chosen) and
// the message shown when the list cannot be read (none: the window's
// "出现错误,可能是数据库连接中断引起的!", or the refused right by name).
struct ListSource {
  QString sql;
  // Fixed items in place of a statement (a kind's three types).
  QStringList items = {};
  // A typed text is kept as typed: the save does not hold it to the items.
  bool anyText = false;
  bool (*pick)(QComboBox& combo) = nullptr;
  QString failure = {};
};

// A text box naming a document (the order an advance is paid toward): the
// picker behind its "▼", shown over the form, writes the number chosen into
// the box (the form's setHeaderText); `release` frees it when the form
// closes.
struct NumberPick {
  void (*run)(DocumentTarget& form) = nullptr;
  void (*release)() = nullptr;
};

struct HeaderBox {
  HeaderRole role;
  QString caption;
  QString column;
  QString objectName;
  // PartnerField, PartnerKey, ContactField: the column of the partner's
  // (sp_wldwb) or the contact's (sp_wldw_lxrb) row the box shows; Warehouse,
  // TreePicked: the column its code is stored in.
  QString source = {};
  // Label/box pairs the box spans in its row.
  int span = 1;
  // The drop-down roles: what the list holds.
  ListSource list = {};
  // TreePicked: the picker behind its "▼" (code and name; the root gives
  // empty ones) and the statement that reads the code and the name of an
  // entry by its code (one bound value), for the code the settings propose.
  // Listed: the filters' multi-select picker behind `pickCaption` ("多类别").
  dictionary::FilterPicker picker = {};
  QString lookup = {};
  // Whether the box is in use (currencies, sales performance); a box out of
  // use is not placed, stays empty and is stored empty. Null: always.
  bool (*inUse)() = nullptr;
  QString pickCaption = {};
  ShownWhen shownWhen = {};
  // A Text box naming a document: its picker.
  NumberPick numberPick = {};
  // Required whatever the entry settings say: its caption is red, and the
  // save refuses the box shown and empty with the caption followed by
  // "不能为空!" (after the lookups and the drop-downs, before a typed total
  // is read as a number).
  bool required = false;
  // The box's word in the messages where it is not its caption (the
  // receipt side's payment method: "支收方式").
  QString noun = {};
  // The box starts a new row, leaving the rest of the row before it empty.
  bool newRow = false;
  // A box the form fills shows its text in blue (a requisition's
  // department).
  bool blueText = false;
  // The document number's caption reads as the others do, not bold (the
  // trade forms; only their number is bold).
  bool plainCaption = false;
  bool used() const { return !inUse || inUse(); }
  QString messageNoun() const { return noun.isEmpty() ? caption : noun; }
};

// A check of a kind of its own, run at save after the header's own checks
// over the values to store (warehouse codes resolved): a refusal names the
// message and the column of the box that takes the focus.
struct HeaderRefusal {
  QString message;
  QString column;
};
using HeaderCheck = std::function<std::optional<HeaderRefusal>(const QVariantMap& values)>;

// The dictionary pickers behind the header's "▼" buttons; each answers
// whether something was chosen. Set by the member from the basic-data area.
struct HeaderPickers {
  dictionary::FilterPicker person = {};   // code and name of a person
  dictionary::FilterPicker partner = {};  // code and name of a partner
  // The partner's row as the partner picker left it, by column of sp_wldwb.
  QVariantMap (*pickedPartner)() = nullptr;
  bool (*warehouse)(QComboBox& combo) = nullptr;
  bool (*settlement)(QComboBox& combo) = nullptr;
  bool (*currency)(QComboBox& combo) = nullptr;
  bool (*paymentMethod)(QComboBox& combo) = nullptr;
  bool (*account)(QComboBox& combo) = nullptr;
  // The departments' tree (code and name; the root gives empty ones).
  dictionary::FilterPicker department = {};
  // Several warehouses for the list filter ("多仓库").
  dictionary::FilterPicker warehouses = {};
  // The goods code and the goods category of the report filters, and their
  // frame of user-defined goods columns (goods aliased hh).
  dictionary::FilterPicker goods = {};
  dictionary::FilterPicker goodsCategory = {};
  dictionary::FilterCustomColumns customColumns = {};
  // Frees the pickers the form used; called when the form closes.
  void (*release)() = nullptr;
};

// The questions and refusals whose words depend on the kind's direction.
struct DocumentTexts {
  // What a negative quantity and a negative amount on a line mean
  // ("代表商品出库的意思", "代表收款的意思"), asked at audit and at save; a
  // kind without money asks nothing of a negative amount (empty).
  QString negativeQuantityMeaning;
  QString negativeAmountMeaning;
  // The confirmations of the posting operations.
  QString auditQuestion;
  QString unauditQuestion;
  QString voidQuestion;
  // The same for a document with lines where they say more (what the
  // lines' documents gain or lose); empty: the ones above.
  QString linesAuditQuestion = {};
  QString linesUnauditQuestion = {};
  QString linesVoidQuestion = {};
  // The payment group's paid amount checks.
  QString paidNotAboveTotal;  // with a total of 0 or more
  QString paidNotBelowTotal;  // with a negative total
  QString paidNotNumber;      // "您输入的不是小数类型的付款金额!"
  // What the entry form's previous and next steps call a document of the
  // kind when they meet another kind ("上一笔不是商品调拨!"); empty: the
  // kind's name with "单" unless it ends with one ("上一笔不是采购进货单!",
  // "上一笔不是采购订单!").
  QString documentNoun = {};
  // What audit, reverse audit and void say of a listed document no longer
  // stored (another client deleted it); empty: kDocumentGone.
  QString goneAudit = {};
  QString goneUnaudit = {};
  QString goneVoid = {};
};

// The texts of a kind whose operations say of a document deleted meanwhile
// what they say of an empty list: "没有要审核的数据!" and its kin.
inline DocumentTexts goneAsNothingToPost(DocumentTexts texts) {
  texts.goneAudit = QStringLiteral("没有要审核的数据!");
  texts.goneUnaudit = QStringLiteral("没有要反审的数据!");
  texts.goneVoid = QStringLiteral("没有要作废的数据!");
  return texts;
}

// The questions of a kind that moves no stock (requisitions, orders,
// quotations), without the payment group's texts.
inline DocumentTexts postingTextsWithoutStock() {
  return {.auditQuestion = QStringLiteral("审核过后,单据将不能修改与删除,真的要审核吗?"),
          .unauditQuestion = QStringLiteral("反审过后,单据将可以修改与删除,真的要反审吗?"),
          .voidQuestion = QStringLiteral("作废过后,单据将不能反审与删除,真的要作废吗?")};
}

// Lines refused while the header box of `column` holds one of `values` (an
// advance voucher has none): adding or typing a line shows `added`, the
// lines' picker `picked`, the picker behind a line's key cell `replaced`,
// the save of a document with lines `saved`.
struct LinesRefused {
  QString column = {};
  QStringList values = {};
  QString added = {};
  QString saved = {};
  QString picked = {};
  QString replaced = {};
  bool holds(const QString& text) const { return !column.isEmpty() && values.contains(text.trimmed()); }
};

// Where a document came from (djlx): entered by hand (`manual`, written by
// the first save), written by another document's audit (`automatic`), or
// written so and changed by hand since (`changed`, written by a save of an
// automatic one). Before an automatic document is edited, `question` asks.
// An empty column: the kind keeps no origin.
struct DocumentOrigin {
  QString column = {};
  QString manual = {};
  QString automatic = {};
  QString changed = {};
  QString question = {};
};

// The buttons of a kind's list window (and its entry form) that a right of
// their own shows.
enum class ListButton {
  Add,
  Edit,
  Delete,
  FindAndView,
  Audit,
  Unaudit,
  Void,
  Print,
  Design,
  Export,
  ExportPictures,
  Settings,
  Columns
};
struct ListButtonRight {
  ListButton button;
  QString code;     // "k1": the button's part of the right code
  QString caption;  // the rights catalogue's caption, "添加"
};
// The button rights of a list, numbered k1 to k9, then l1 on, over the
// buttons it has, in the order of ListButton: the export with goods
// pictures only where `pictures` (a list of lines without goods has none,
// and its settings and grid columns take l2 and l3). The rights catalogue
// numbers them alike (sp_add_list_buttons).
QList<ListButtonRight> listButtonRights(bool pictures);

// The condition that a number (alias.djbh) is of the kind.
QString numberPrefixCondition(const DocumentKind& kind, const QString& alias = {});

// One set of a document's lines: its shape (with the columns of the list's
// lower grid and the entry form's grid), the table it is stored in, the key
// its grid layouts are saved under, the caption of its frame (a kind with
// several sets names each, and the messages about its lines and its export
// entries name it so), the header column of the warehouse code it moves
// with (ckbh, rkckbh; empty: the header's first warehouse), whether its
// amounts make the document total, and whether a document must hold a line
// in it (the entry form saves only then, the store refuses a document
// without one, as the audit does).
// The object names of a line set's bar of tools, its menu of other picks and
// its grid.
struct LineBarNames {
  QString codeBox = QStringLiteral("Edit5");
  QString barcodeBox = QStringLiteral("Edit7");
  QString addButton = QStringLiteral("SpeedButton7");
  QString deleteButton = QStringLiteral("SpeedButton10");
  QString deleteAllButton = QStringLiteral("SpeedButton_delall");
  QString goodsButton = QStringLiteral("SpeedButton8");
  QString otherButton = QStringLiteral("SpeedButton111");
  QString otherMenu = QStringLiteral("PopupMenu4");
  QString grid = QStringLiteral("DBGridEh1");

  bool operator==(const LineBarNames&) const = default;
};

// What the code typed into a line added in the grid is compared with when
// the line is posted: the code of the line the cursor stood on when the line
// was added (that same code fills nothing, and the save then refuses the
// line for its empty unit), or no code (every code typed fills the line,
// the code of the line above too).
enum class AddedLineCode { OfCursorLine, None };

struct DocumentLines {
  const LineShape* shape = &pricedLines();
  QString table = {};
  QString layoutKey = {};
  QString caption = {};
  QString warehouseColumn = {};
  bool makesTotal = true;
  bool required = false;
  // The print's objects holding this set's total quantity and total amount
  // (sl and je of goods lines, in the quantity and amount formats); none:
  // the print has no totals of its own for the set.
  QString quantityTotalObject = {};
  QString amountTotalObject = {};
  // A set after the first that names none of its own has these names with
  // its number after them ("Edit52").
  LineBarNames names = {};
  AddedLineCode addedLineCode = AddedLineCode::OfCursorLine;

  bool carriesGoods() const { return shape->goods; }
  // The caption of a line field in the set's entry grid; the field's own
  // name where the grid does not show it.
  QString fieldCaption(const QString& field) const;
  // The lines of one document (one bound value: the number) in the order
  // they were written; goods lines with the user-defined goods columns
  // shown in documents. With `none` the same statement listing no line.
  QString linesSql(bool none = false) const;
  // The same with `select` in place of every column of the line (a.*): the
  // line table's columns as alias a, each a column name or an expression
  // named by one; the program's own text.
  QString linesSql(bool none, const QString& select) const;
};

// What a document window family (list window, entry form, filter dialog,
// settings dialog) is made of. Every name goes into SQL text or window
// identities; all of them are the program's own constants.
//
// The family code "cgjh" names the list window Tsp_cgjhgl_frm (form name
// sp_cgjhgl_frm: the upper grid's layout key and the report's; + "mx" the
// line grids'), the entry form Tsp_cgjhgladd_frm, the filter dialog
// Tsp_cgjhglfind_frm, the settings dialog Tsp_cgjhglsz_frm and the settings
// keys cgjhgl_<item>.
struct DocumentDescriptor {
  const DocumentKind* kind = nullptr;  // tables, prefix, rights group, posting
  QString name;                        // 采购进货
  QString action;                      // cggl_cgjhgl
  QString helpFolder;                  // 采购管理\采购进货
  // The list window's form in the kind's rights group: "f1", or "f2" where
  // another window of the group comes first (the stocktake opening window).
  QString rightsForm = QStringLiteral("f1");
  // The print also carries the company's telephone ("YMemo38") and fax
  // ("YMemo62").
  bool printsCompanyContact = false;
  // The print leaves prices and amounts out for a partner whose dr is "N".
  bool partnerMayHidePrices = false;
  // The list's upper grid.
  QList<grid::GridColumn> headerColumns;
  // The line sets, the first one first; most kinds have one (of priced
  // lines unless the kind says otherwise). A set naming no table is stored
  // in the kind's line table (the first set) or its second line table (the
  // others), and named by the catalogue's name of that table unless it
  // names itself; one naming no layout key saves its layouts under
  // lineLayoutKey(), the sets after the first under lineLayoutKey() + "02",
  // "03"... Every set of a kind whose documents need a line in each of its
  // line tables is required.
  QList<DocumentLines> lines = {DocumentLines{}};
  // Lines with a negative quantity or amount are refused when posted.
  bool refusesNegativeLines = false;
  // The kind's own questions on its lines at save, in place of the common
  // ones on zero and negative quantities and amounts; false stops the save.
  bool (*lineQuestions)(data::RecordSet& lines) = nullptr;
  // The refusal of an audit by the document's lines as the list loaded them
  // (the line it names becomes current); empty: none.
  QString (*auditRefusal)(data::RecordSet& lines) = nullptr;
  // The kind's own questions before its audit, on the document `djbh` as
  // stored and the stock as it stands, asked after the negative-stock
  // warning and before the kind's question; false stops the audit. Throws
  // db::DbError when it cannot read what it asks about.
  bool (*auditQuestions)(const db::Connection& conn, const QString& djbh) = nullptr;
  // The amount paid or received at once is refused below zero ("收款金额不能
  // 小于零!"); otherwise a negative total takes a negative amount.
  bool paidNeverNegative = false;
  // The entry form's header boxes, `headerPairs` label/box pairs a row (a
  // box may start a new row); the payment-group boxes go into the payment
  // group.
  QList<HeaderBox> header;
  int headerPairs = 4;
  // Each caption stands above its box rather than before it.
  bool headerCaptionsAbove = false;
  HeaderPickers pickers = {};
  // The settings items of the kind, in the order the dialog writes them and
  // shows them ("必填项" ticks and "默认项" boxes, where an item's shownAfter
  // moves its box); the save tests the required boxes and the drop-downs in
  // this order too.
  QList<SettingItem> settings;
  // The settings dialog's "帮助&K" stands first, at the left, apart from
  // "确定&Y" and "退出&Q" at the right; otherwise the three stand at the
  // right in the order "确定&Y", "退出&Q", "帮助&K".
  bool settingsHelpOnLeft = false;
  // The price sources the settings offer for new lines ("1".."8") and the
  // one a kind without a stored choice uses.
  QStringList priceSources = allPriceSources();
  QString defaultPriceSource = QStringLiteral("2");
  // The kind's own checks of the header, after the common ones.
  QList<HeaderCheck> checks;
  // The kind's own checks the settings dialog makes over the warehouses it
  // proposes (a transfer's two are not one); a check of a document's own
  // values (a stocktake's warehouse is never empty) is none of them.
  QList<HeaderCheck> settingsChecks;
  // The kind's own checks that come first, right after the required boxes
  // and the lines a header value refuses, over the values as typed, before
  // any box is looked up (an advance's order).
  QList<HeaderCheck> leadingChecks;
  // The filter dialog's boxes; the prefix condition is added to them.
  dictionary::FilterDescription filter = {};
  // The screen order of the boxes of the kind's report filters where it is
  // not the common one: the boxes named here by their column ("wldwdh")
  // stand in this order where the first of them would stand; "|" starts a
  // new row with the next of them. Names of boxes the kind lacks are skipped.
  QStringList reportFilterOrder = {};
  // The voucher the audit writes when an amount was paid at once.
  AutoVoucher voucher = {};
  DocumentTexts texts = {};
  // Lines refused by a header box's value, and the document's origin.
  LinesRefused linesRefused = {};
  DocumentOrigin origin = {};
  // The entry form of the kind.
  EntryOpener openEntry = nullptr;
  // Fills the "其它信息&B" menu of the entry form's lines; the pickers
  // write into the form.
  void (*otherPicks)(DocumentTarget& form) = nullptr;

  // Whether a negative quantity or amount on a line goes the other way than
  // the kind and is asked about at save and audit; lines that carry their
  // own sign (adjustments) are not.
  bool asksAboutNegativeLines() const { return kind->shape != StockShape::SignedLines; }
  QString code() const { return kind->code.toString(); }
  QString headerTable() const { return kind->headerTable.toString(); }
  QString lineTable() const { return kind->lineTable.toString(); }
  QString prefix() const { return kind->prefix.toString(); }
  QString listClass() const { return kind->listWindow.toString(); }
  QString entryClass() const { return kind->entryWindow.toString(); }
  QString listForm() const { return QStringLiteral("sp_") + code() + QStringLiteral("gl_frm"); }
  QString lineLayoutKey() const { return listForm() + QStringLiteral("mx"); }
  QString filterClass() const { return QStringLiteral("Tsp_") + code() + QStringLiteral("glfind_frm"); }
  QString settingsClass() const { return QStringLiteral("Tsp_") + code() + QStringLiteral("glsz_frm"); }
  QString caption() const { return name + QStringLiteral("管理"); }
  // The kind as the look mode's refusals name it.
  QString lookName() const {
    if (!texts.documentNoun.isEmpty()) return texts.documentNoun;
    return name.endsWith(u'单') ? name : name + QStringLiteral("单");
  }
  // The settings key prefix "cgjhgl_".
  QString settingsPrefix() const { return code() + QStringLiteral("gl_"); }
  // A right of the list window and entry form: the kind's rights group,
  // the list window's form in it, the button code and "z" ("04a3f1k1z").
  QString right(const QString& button) const {
    return kind->rightsPrefix.toString() + rightsForm + button + QLatin1Char('z');
  }
  // The right of "审核&W" in the list, the entry form and the source pickers.
  QString auditRight() const { return right(QStringLiteral("k5")); }
  // Whether the list exports lines with their goods pictures: a kind with
  // goods lines.
  bool exportsPictures() const;
  // The right of a button of the list by the numbering of its buttons;
  // empty for a button the list does not have.
  QString buttonRight(ListButton button) const;
  // The prefix condition every statement over the kind's tables carries.
  QString prefixCondition(const QString& alias = {}) const;
  // "select * from <header> where <prefix> [and <condition>] order by id desc"
  // with a row limit when `limit` > 0.
  QString headerSql(const QString& condition = {}, int limit = 0) const;
  // The lines of one document of the first set (one bound value: the
  // number); with `none` the same statement listing no line.
  QString linesSql(bool none = false) const;
  // Every line set of the kind, the first one first, with its table, layout
  // key, caption and warehouse column filled in.
  QList<DocumentLines> lineSets() const;
  // The list columns of the first line set.
  const QList<grid::GridColumn>& lineColumns() const { return lines.first().shape->listColumns; }
  // The help topic of the list window: folder\caption.htm.
  QString helpTopic() const { return helpFolder + QLatin1Char('\\') + caption() + QStringLiteral(".htm"); }
  // The header box of a role (the first one), or null.
  const HeaderBox* box(HeaderRole role) const;
  // The header boxes of a role, in their order.
  QList<const HeaderBox*> boxes(HeaderRole role) const;
  // The columns of the header boxes out of use now (currencies while
  // several are not used, salespersons while sales performance is off).
  QStringList headerColumnsOutOfUse() const;
  const HeaderBox* boxOfColumn(const QString& column) const;
  // The settings item of a kind, or null.
  const SettingItem* setting(SettingKind kind) const;
  // The caption of the payment group: the voucher item's caption and
  // "管理" ("付款管理").
  QString paymentGroupCaption() const;
  bool hasPaymentGroup() const { return !voucher.isNone(); }
};

}  // namespace sd::document
