#pragma once

#include <QString>

namespace sd::goods {

// The goods picker's result record when it chooses one goods item for its
// caller (a report filter's goods box): the item's columns as text, read by
// the caller only when pickerStatus is 2.
struct GoodsPick {
  QString spbh;
  QString spmc;
  QString spflbh;
  QString spflmc;
  QString spgg;
  QString sptxm;
  QString spdwmc;
  QString spcbj;
  QString spjj;
  QString spbj;
  QString spzdbj;
  QString sppfj;
  QString spsj;
  int pickerStatus = 0;
};
GoodsPick& goodsPick();

}  // namespace sd::goods
