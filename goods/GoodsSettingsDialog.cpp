/*
 * Shows the goods settings as a dialog of two pages, the custom columns and the code rule, and
 * restarts the client when columns were changed. openGoodsSettings() shows it only if setUp()
 * prepared both pages. The column browser's changes set columnsChanged, and a close request from
 * either page rejects the dialog. Closing goes through done(), which reads that mark, tells the
 * user and calls the restart.
 */
#include "goods/GoodsSettingsDialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/db/Connections.h"
#include "core/dictionary/CodeNumberingDialog.h"
#include "core/dictionary/DictionaryBrowser.h"
#include "core/dictionary/GlobalForms.h"
#include "core/ui/MainWindow.h"
#include "core/ui/Messages.h"
#include "goods/GoodsColumnList.h"

namespace sd::goods {
namespace {

using namespace Qt::StringLiterals;

// The main window's re-login; a program without one ends.
void restartClient() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* main = qobject_cast<ui::MainWindow*>(w)) {
      main->relogin();
      return;
    }
  }
  QCoreApplication::quit();
}

QWidget* pageOf(QWidget* content, QWidget* parent) {
  auto* page = new QWidget(parent);
  auto* layout = new QVBoxLayout(page);
  // The layout makes the content a child of the page, which then owns it.
  layout->addWidget(content);
  return page;
}

}  // namespace

GoodsSettingsDialog::GoodsSettingsDialog(QWidget* parent)
    : QDialog(parent),
      restart(restartClient),
      pages_(new QTabWidget(this)),
      columns_(new dictionary::DictionaryBrowser(goodsColumnsMember(), dictionary::BrowserRole::List)),
      codeRule_(new dictionary::CodeNumberingDialog(dictionary::CodeMember::Goods, db::accountSetConnection())) {
  setObjectName(u"sp_spsz_frm"_s);
  setWindowTitle(u"设置"_s);
  resize(760, 460);

  pages_->addTab(pageOf(columns_, pages_), u"自定义列设置"_s);
  connect(columns_, &dictionary::DictionaryBrowser::rowsChanged, this, [this] { columnsChanged = u"Y"_s; });
  connect(columns_, &dictionary::DictionaryBrowser::closeRequested, this, &QDialog::reject);

  // The code rule's own dialog serves as the page's content: it stays open
  // after a save, and its "退出&Q" and Escape close the settings.
  auto* rule = new QGroupBox(u"规则"_s);
  auto* ruleLayout = new QVBoxLayout(rule);
  codeRule_->setObjectName(u"codeRule"_s);
  // As a plain widget it is laid out inside the group instead of opening as a window of its own.
  codeRule_->setWindowFlags(Qt::Widget);
  codeRule_->closesAfterSave = false;
  ruleLayout->addWidget(codeRule_);
  auto* other = new QWidget(pages_);
  auto* otherLayout = new QVBoxLayout(other);
  otherLayout->addWidget(rule);
  otherLayout->addStretch();
  pages_->addTab(other, u"其它设置"_s);
  connect(codeRule_, &QDialog::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
}

GoodsSettingsDialog::~GoodsSettingsDialog() = default;

bool GoodsSettingsDialog::setUp() {
  columnsChanged = u"N"_s;
  pages_->setCurrentIndex(0);
  // The code rule is loaded only when the column page was set up; either failure keeps the dialog
  // from being shown.
  return columns_->setUp() && codeRule_->load();
}

void GoodsSettingsDialog::done(int result) {
  dictionary::freeGlobalForm(goodsColumnsMember().descriptor().filterClass());
  const bool changed = columnsChanged == u"Y"_s;
  if (changed) ui::information(u"由于设置了自定义列,本软件将会自动重新启动,用于加载新设置的自定义列!"_s);
  // The dialog is closed first and the restart runs last, still inside the call that closes it; an
  // empty restart function leaves only the message.
  QDialog::done(result);
  if (changed && restart) restart();
}

void openGoodsSettings(QWidget* parent) {
  GoodsSettingsDialog dialog(parent);
  if (dialog.setUp()) dialog.exec();
}

}  // namespace sd::goods
