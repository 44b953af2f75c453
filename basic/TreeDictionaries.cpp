/*
 * Drives the windows and pickers of the tree dictionaries from one table of descriptor rows. An
 * enumerator's value is the index of both its row and its result record, so table, record array
 * and enumeration have to stay in step. A pick goes through a form kept under the descriptor's
 * picker class name and given the record's fields; the caller then reads the record. List windows
 * are registered by class name and built from the same rows.
 */
#include "basic/TreeDictionaries.h"

#include <array>

#include "core/dictionary/GlobalForms.h"
#include "core/dictionary/TreeDictionaryWindow.h"
#include "core/dictionary/TreePicker.h"
#include "core/ui/WindowRegistry.h"

namespace sd::basic {
namespace {

using namespace Qt::StringLiterals;
using dictionary::TreeDescriptor;

// The five tree dictionaries. Everything else about their windows derives
// from these rows.
const QList<TreeDescriptor>& descriptors() {
  // Rows stand in the order of the enumeration, because treeDescriptor picks them by index:
  // Regions is 0 and finds sp_dq, Departments is 4 and finds sp_bm. The users entry names the
  // table and columns that hold the copied code and name; these can differ from the dictionary's
  // own, as spflbh and spflmc do for goods.
  static const QList<TreeDescriptor> list = {
      {.stem = u"sp_dq"_s, .caption = u"地区信息"_s, .action = u"jcxx_dqxx"_s, .table = u"sp_dqb"_s,
       .codeColumn = u"dqbh"_s, .nameColumn = u"dqmc"_s, .nameLabel = u"地区名称"_s, .rightCode = u"03a2f2"_s,
       .emptyNameMessage = u"地区名称不能为空!"_s,
       .tooDeepMessage = u"地区的级别太多,不符合实际,本次操作失败!"_s,
       .duplicateNameQuestion = u"已经存在这个地区名称,继续保存吗?"_s,
       .tooManyMessage = u"地区数太多,不符合实际,本次操作失败!"_s,
       .rowGoneMessage = u"您选中的地区信息可能被删除掉了,请重新打开此界面!"_s,
       .inUseMessage = u"这个地区已经有往来单位信息了,不能删除!"_s,
       .users = {u"sp_wldwb"_s, u"dqbh"_s, u"dqmc"_s}, .helpFolder = u"基础信息\\往来单位"_s},
      {.stem = u"sp_hy"_s, .caption = u"行业信息"_s, .action = u"jcxx_hyxx"_s, .table = u"sp_hyb"_s,
       .codeColumn = u"hybh"_s, .nameColumn = u"hymc"_s, .nameLabel = u"行业名称"_s, .rightCode = u"03a2f3"_s,
       .emptyNameMessage = u"行业名称不能为空!"_s,
       .tooDeepMessage = u"行业的级别太多,不符合实际,本次操作失败!"_s,
       .duplicateNameQuestion = u"已经存在这个行业名称,继续保存吗?"_s,
       .tooManyMessage = u"行业数太多,不符合实际,本次操作失败!"_s,
       .rowGoneMessage = u"您选中的行业信息可能被删除掉了,请重新打开此界面!"_s,
       .inUseMessage = u"这个行业已经有往来单位信息了,不能删除!"_s,
       .users = {u"sp_wldwb"_s, u"hybh"_s, u"hymc"_s}, .helpFolder = u"基础信息\\往来单位"_s},
      {.stem = u"sp_wldwfl"_s, .caption = u"往来单位分类"_s, .action = u"jcxx_wldwfl"_s,
       .table = u"sp_wldwflb"_s, .codeColumn = u"flbh"_s, .nameColumn = u"flmc"_s, .nameLabel = u"分类名称"_s,
       .rightCode = u"03a2f7"_s, .emptyNameMessage = u"分类名称不能为空!"_s,
       .tooDeepMessage = u"分类的级别太多,不符合实际,本次操作失败!"_s,
       .duplicateNameQuestion = u"已经存在这个分类名称,继续保存吗?"_s,
       .tooManyMessage = u"分类数太多,不符合实际,本次操作失败!"_s,
       .rowGoneMessage = u"您选中的往来单位分类可能被删除掉了,请重新打开此界面!"_s,
       .inUseMessage = u"这个分类已经在往来单位信息中使用了,不能删除!"_s,
       .users = {u"sp_wldwb"_s, u"flbh"_s, u"flmc"_s}, .helpFolder = u"基础信息\\往来单位"_s},
      {.stem = u"sp_fl"_s, .caption = u"商品分类信息"_s, .action = u"jcxx_spflxx"_s, .table = u"sp_flb"_s,
       .codeColumn = u"flbh"_s, .nameColumn = u"flmc"_s, .nameLabel = u"分类名称"_s, .rightCode = u"03a3f6"_s,
       .emptyNameMessage = u"分类名称不能为空!"_s,
       .tooDeepMessage = u"分类的级别太多,不符合实际,本次操作失败!"_s,
       .duplicateNameQuestion = u"已经存在这个分类名称,继续保存吗?"_s,
       .tooManyMessage = u"分类数太多,不符合实际,本次操作失败!"_s,
       .rowGoneMessage = u"您选中的商品分类信息可能被删除掉了,请重新打开此界面!"_s,
       .inUseMessage = u"商品表中已经存在这类商品了,不能删除!"_s,
       .users = {u"sp_spb"_s, u"spflbh"_s, u"spflmc"_s}, .helpFolder = u"基础信息\\商品"_s},
      {.stem = u"sp_bm"_s, .caption = u"部门信息"_s, .action = u"jcxx_bmxx"_s, .table = u"sp_bmb"_s,
       .codeColumn = u"bmbh"_s, .nameColumn = u"bmmc"_s, .nameLabel = u"部门名称"_s, .rightCode = u"03a1f2"_s,
       .emptyNameMessage = u"部门名称不能为空!"_s,
       .tooDeepMessage = u"部门的级别太多,不符合实际,本次操作失败!"_s,
       .duplicateNameQuestion = u"已经存在这个部门名称,继续保存吗?"_s,
       .tooManyMessage = u"部门数太多,不符合实际,本次操作失败!"_s,
       .rowGoneMessage = u"您选中的部门信息可能被删除掉了,请重新打开此界面!"_s,
       .inUseMessage = u"这个部门已经有人员信息了,不能删除!"_s,
       .users = {u"sp_ryb"_s, u"bmbh"_s, u"rybm"_s}, .helpFolder = u"基础信息\\人员"_s},
  };
  return list;
}

// The enumerators have no explicit values, so they count from 0 and the cast gives a valid index.
int indexOf(TreeDictionary which) { return static_cast<int>(which); }

// The size has to grow with the enumeration: at() throws std::out_of_range for an index past the
// end. The array is static, so a reference to a record stays valid between picks.
std::array<TreePick, 5>& picks() {
  static std::array<TreePick, 5> records;
  return records;
}

}  // namespace

const QList<TreeDictionary>& treeDictionaries() {
  static const QList<TreeDictionary> list = {TreeDictionary::Regions, TreeDictionary::Industries,
                                             TreeDictionary::PartnerCategories, TreeDictionary::GoodsCategories,
                                             TreeDictionary::Departments};
  return list;
}

const TreeDescriptor& treeDescriptor(TreeDictionary which) { return descriptors().at(indexOf(which)); }

TreePick& treePick(TreeDictionary which) { return picks().at(indexOf(which)); }

// The descriptor and the record are both static, so what the new form is given outlives this call.
dictionary::TreePicker& treePicker(TreeDictionary which) {
  const TreeDescriptor& d = treeDescriptor(which);
  TreePick& pick = treePick(which);
  return dictionary::obtainGlobalForm<dictionary::TreePicker>(d.pickerClass(), [&] {
    return new dictionary::TreePicker(d, pick.code, pick.name, pick.pickerStatus);
  });
}

bool pickTreeEntry(TreeDictionary which) {
  try {
    // Obtaining the form and running it both lie inside the try, so a std::exception from either
    // counts as nothing picked.
    return dictionary::runPicker(treePicker(which));
  } catch (const std::exception&) {
    // A picker that cannot be created picks nothing.
    return false;
  }
}

// The form is found by the same class name that treePicker obtained it under.
void freeTreePicker(TreeDictionary which) { dictionary::freeGlobalForm(treeDescriptor(which).pickerClass()); }

void registerTreeDictionaryWindows() {
  for (TreeDictionary which : treeDictionaries()) {
    const TreeDescriptor& d = treeDescriptor(which);
    // The capture refers to the static descriptor row, not to a loop variable, so the factory
    // still works when a window is opened long after the loop has ended.
    ui::registerWindow(d.listClass(), [&d] { return new dictionary::TreeDictionaryWindow(d); });
  }
}

}  // namespace sd::basic
