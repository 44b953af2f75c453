#pragma once

#include <QDialog>
#include <functional>

class QTabWidget;

namespace sd::dictionary {
class CodeNumberingDialog;
class DictionaryBrowser;
}  // namespace sd::dictionary

namespace sd::goods {

// "设置" (Tsp_spsz_frm), modal, opened from the goods list. Page
// "自定义列设置": the user-defined goods columns with their toolbar ("全部&A",
// "添加&N", "修改&E", "删除&D", "查询&F", "查看&V", "网格列&T", "帮助&K",
// "退出&Q"), grid layout "sp_sp_frmsz". Page "其它设置": the rule of
// automatic goods codes ("规则"), which takes effect at once.
//
// Every window of the client takes the columns once at login, so closing
// the dialog after any column was added, changed or deleted says that the
// program restarts and runs the main window's re-login.
class GoodsSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit GoodsSettingsDialog(QWidget* parent = nullptr);
  ~GoodsSettingsDialog() override;

  // Applies the saved grid layout, reads the code rule and lists the
  // columns; a failure shows its message and answers false, and the dialog
  // is not to be shown.
  bool setUp();

  // "Y" once a column was added, changed or deleted while the dialog was open.
  QString columnsChanged = QStringLiteral("N");
  // What the restart runs (the main window's re-login; without a main
  // window the program ends); replaceable in tests.
  std::function<void()> restart;

  QTabWidget* pages() const { return pages_; }
  dictionary::DictionaryBrowser& columns() const { return *columns_; }
  dictionary::CodeNumberingDialog& codeRule() const { return *codeRule_; }

  void done(int result) override;

 private:
  QTabWidget* pages_;
  dictionary::DictionaryBrowser* columns_;
  dictionary::CodeNumberingDialog* codeRule_;
};

// Shows the goods settings for one use ("设置&H" of the goods list).
void openGoodsSettings(QWidget* parent);

}  // namespace sd::goods
