#pragma once

#include <QDialog>
#include <functional>

#include "core/db/Connection.h"

class QLineEdit;

namespace sd::server {

// "创建数据库" (Tsp_servermainadd_frm) and "修改数据库" (Tsp_servermainupdate_frm):
// the account-set name, the database name (read-only when modifying) and the
// remark. Creating makes the database from the template, owned by the
// clients' login, and lists it; modifying changes the name and remark. Every
// change is announced with listChanged() so the list shows it at once.
class AccountSetDialog : public QDialog {
  Q_OBJECT
 public:
  enum class Mode { Create, Modify };

  // `connectionLost`: what to do when the master connection fails outside
  // the dialog's own handling.
  AccountSetDialog(Mode mode, const db::Connection& master, std::function<void()> connectionLost,
                   QWidget* parent = nullptr);

  // The row to modify.
  void setRow(const QString& ztmc, const QString& sjkmc, const QString& bz);
  // The server is the private engine: its clients give their login its
  // password themselves, so a create neither gives nor shows one.
  void setPrivateEngine(bool privateEngine) { privateEngine_ = privateEngine; }
  // What to do when a creation fails because the connection to the server
  // was lost (its session ended, the server restarted): the handler finds
  // the server again and tells what became of the set `sjkmc`; the dialog
  // says nothing of it itself.
  void setCreationCut(std::function<void(const QString& ztmc, const QString& sjkmc)> cut) {
    creationCut_ = std::move(cut);
  }
  // "确定&Y".
  void confirm();

  QLineEdit* nameBox() const { return name_; }
  QLineEdit* databaseBox() const { return database_; }
  QLineEdit* remarkBox() const { return remark_; }

 Q_SIGNALS:
  void listChanged(const QString& sjkmc);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool create();
  bool modify();
  void refuse(const QString& message, QLineEdit* box);

  Mode mode_;
  db::Connection master_;
  std::function<void()> connectionLost_;
  std::function<void(const QString&, const QString&)> creationCut_;
  bool privateEngine_ = false;
  QLineEdit* name_;
  QLineEdit* database_;
  QLineEdit* remark_;
};

}  // namespace sd::server
