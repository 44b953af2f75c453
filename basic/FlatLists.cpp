/*
 * Defines four dictionaries that consist of a single name, each as a FlatMember configured with
 * its table, name column, right code, messages and help page. No list needs code of its own. Each
 * function builds its member at the first call and returns the same object afterwards, so its
 * address can be kept. flatLists() collects them for the registration of the windows.
 */
#include "basic/FlatLists.h"

namespace sd::basic {

using namespace Qt::StringLiterals;

// Also serves as the payment picker of the document header, so its name column supplies what the
// combo box there shows.
const dictionary::FlatMember& paymentMethods() {
  static const dictionary::FlatMember m({.stem = u"sp_zffs"_s, .caption = u"支付方式"_s, .action = u"jcxx_zffs"_s,
                                         .table = u"sp_zffsb"_s, .nameColumn = u"zffs"_s, .nameLabel = u"支付方式"_s,
                                         .rightCode = u"03a5f1"_s, .emptyNameMessage = u"支付方式不能为空!"_s,
                                         .duplicateNameMessage = u"已经存在这个支付方式,请输入另外一个!"_s,
                                         .helpFolder = u"基础信息\\财务"_s, .helpPage = u"支付方式.htm"_s});
  return m;
}

const dictionary::FlatMember& settlementMethods() {
  static const dictionary::FlatMember m({.stem = u"sp_jzfs"_s, .caption = u"结帐方式"_s, .action = u"jcxx_jzfs"_s,
                                         .table = u"sp_jzfsb"_s, .nameColumn = u"jzfs"_s, .nameLabel = u"结帐方式"_s,
                                         .rightCode = u"03a2f4"_s, .emptyNameMessage = u"结帐方式不能为空!"_s,
                                         .duplicateNameMessage = u"已经存在这个结帐方式,请输入另外一个!"_s,
                                         .helpFolder = u"基础信息\\往来单位"_s, .helpPage = u"结帐方式.htm"_s});
  return m;
}

// Designated initializers must follow the order in which the descriptor declares its fields; an
// entry put elsewhere does not compile.
const dictionary::FlatMember& partnerSources() {
  static const dictionary::FlatMember m(
      {.stem = u"sp_wldwly"_s, .caption = u"往来单位来源"_s, .action = u"jcxx_wldwly"_s, .table = u"sp_wldwlyb"_s,
       .nameColumn = u"wldwly"_s, .nameLabel = u"往来单位来源"_s, .rightCode = u"03a2f6"_s,
       .emptyNameMessage = u"往来单位来源不能为空!"_s,
       .duplicateNameMessage = u"已经存在这个往来单位来源,请输入另外一个!"_s,
       .helpFolder = u"基础信息\\往来单位"_s, .helpPage = u"往来单位来源.htm"_s});
  return m;
}

// Here the window's caption and the label of the name differ, and the messages speak of the label.
const dictionary::FlatMember& units() {
  static const dictionary::FlatMember m({.stem = u"sp_dw"_s, .caption = u"商品单位信息"_s, .action = u"jcxx_spdwxx"_s,
                                         .table = u"sp_dwb"_s, .nameColumn = u"dwmc"_s, .nameLabel = u"单位名称"_s,
                                         .rightCode = u"03a3f7"_s, .emptyNameMessage = u"单位名称不能为空!"_s,
                                         .duplicateNameMessage = u"已经存在这个单位名称,请输入另外一个!"_s,
                                         .helpFolder = u"基础信息\\商品"_s, .helpPage = u"商品单位信息.htm"_s});
  return m;
}

// The pointers refer to the static members above and need no deletion. A new list must be added
// here as well, or registerBasicWindows() will not register its window.
QList<const dictionary::FlatMember*> flatLists() {
  return {&paymentMethods(), &settlementMethods(), &partnerSources(), &units()};
}

}  // namespace sd::basic
