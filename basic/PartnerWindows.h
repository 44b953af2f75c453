#pragma once

#include <QString>

#include "core/dictionary/FilterDescription.h"

namespace sd::basic {

// Registers the partner list window Tsp_wldw_frm under its class name.
void registerPartnerWindows();

// The partner picker's result record (Twldw): the chosen partner's values as
// text (empty for NULL, numbers as plain decimal text), read by the caller
// only when pickerStatus is 2.
struct PartnerPick {
  QString wldwbh;
  QString wldwmc;
  QString dz;
  QString dh;
  QString cz;
  QString shouji;
  QString wangwang;
  QString E_mail;
  QString hsl;
  QString jzfs;
  QString bbmc;
  QString zrbh;
  QString zrxm;
  QString kfybh;
  QString kfyxm;
  QString gdybh;
  QString gdyxm;
  QString ywybh;
  QString ywyxm;
  QString bmbh;
  QString bmmc;
  QString yb;
  QString zk;
  int pickerStatus = 0;
};
PartnerPick& partnerPick();

// Shows the partner picker (created on first use, hidden between uses);
// true when a partner was chosen (partnerPick() holds it).
bool pickPartner();
// Frees the partner picker; the form that used it calls this when it closes.
void freePartnerPicker();
// The "▼" of a box of a partner's code: the picker fills code and name.
dictionary::FilterPicker partnerFilterPicker();
// The name of the partner with `code` and whether it is stopped; false when
// no partner has the code.
bool partnerLookUp(const QString& code, QString& name, bool& disabled);

}  // namespace sd::basic
