/*
 * Registers, for each flat dictionary, a factory that builds its list window on request.
 */
#include "core/dictionary/DictionaryWindows.h"

#include "core/dictionary/DictionaryListWindow.h"
#include "core/dictionary/FlatDictionaries.h"
#include "core/ui/WindowRegistry.h"

namespace sd::dictionary {

void registerDictionaryWindows() {
  for (FlatDictionary which : flatDictionaries()) {
    const DictionaryMember& member = flatMember(which);
    // The factory keeps a reference, so the member must outlive this loop.
    ui::registerWindow(member.descriptor().listClass(), [&member] { return new DictionaryListWindow(member); });
  }
}

}  // namespace sd::dictionary
