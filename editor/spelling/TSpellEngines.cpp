/*
 * Holds spelling back-ends behind factories and picks one for a language. SelectEngine walks the
 * entries in order, makes an instance where none exists yet and stops at the first that accepts
 * the language. The chosen one is reached through a plain pointer into the entries, which own the
 * instances until the table goes.
 */
#include "editor/spelling/TSpellEngines.h"

#include "editor/FormatText.h"
#include "editor/spelling/TSCDefault.h"
#include "editor/spelling/TSCHunSpell.h"
#include "editor/spelling/TSCWindows.h"
#include "editor/spelling/TSCWord.h"
#include "platform/Errors.h"
#include "resources/StringTable.h"

#include <exception>

TSpellEngines::TSpellEngines()
    : TSpellEngines({[] { return std::make_unique<TSCHunSpell>(); }, [] { return std::make_unique<TSCWindows>(); },
                     [] { return std::make_unique<TSCWord>(); }, [] { return std::make_unique<TSCDefault>(); }})
{
}

TSpellEngines::TSpellEngines(std::vector<TFactory> factories)
{
    for (TFactory& make : factories)
        FEntries.push_back({std::move(make), nullptr});
}

// Each entry is emptied before its instance goes, so that nothing can reach
// a back-end while it writes its list.
TSpellEngines::~TSpellEngines()
{
    FCurrent = nullptr;
    for (TEntry& entry : FEntries) {
        std::unique_ptr<TSpellChecker> instance = std::move(entry.instance);
        instance.reset();
    }
}

bool TSpellEngines::SelectEngine(int32_t ID)
{
    if (ID == FLastLang)
        return false;
    for (TEntry& entry : FEntries) {
        if (!entry.instance) {
            try {
                entry.instance = entry.make();
            } catch (const std::exception&) {
                continue;  // the service could not start: the entry stays empty
            }
        }
        // Entries after the accepting one are not asked, so an instance made there earlier keeps
        // its old language and list.
        if (entry.instance && entry.instance->SetLanguage(ID)) {
            FCurrent = entry.instance.get();
            break;
        }
    }
    // Remembered even when no entry accepted, so the same ID is not tried again until another
    // comes between.
    FLastLang = ID;
    return true;
}

void TSpellEngines::SaveCustomDicts()
{
    // One list that cannot be written must not keep the others from being saved, so the first
    // EFileError waits until the loop is through.
    std::exception_ptr first;
    for (TEntry& entry : FEntries) {
        if (!entry.instance)
            continue;
        try {
            entry.instance->SaveCustomDict();
        } catch (const EFileError&) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

QString TSpellEngines::Caption() const
{
    if (FCurrent == nullptr)
        return QString();
    return FormatText(LoadStr(640), {FCurrent->Caption()});
}
