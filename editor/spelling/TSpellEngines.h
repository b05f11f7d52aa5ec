#pragma once

#include "editor/spelling/TSpellChecker.h"

#include <functional>
#include <memory>
#include <vector>

// The back-ends in the order they are asked for a language: Hunspell, the
// desktop's spell checker, the word processor, the default one. Each is
// made on first need and lives as long as the table; the first whose
// SetLanguage takes the language serves it.
class TSpellEngines {
public:
    using TFactory = std::function<std::unique_ptr<TSpellChecker>()>;

    TSpellEngines();  // the program's four
    explicit TSpellEngines(std::vector<TFactory> factories);
    ~TSpellEngines();

    // Chooses the back-end for language ID; nothing happens for the
    // language of the last choice. True when a choice was made.
    bool SelectEngine(int32_t ID);
    TSpellChecker* Current() const { return FCurrent; }
    int32_t LastLang() const { return FLastLang; }
    // "Spell Check (<back-end>)"; empty before the first choice.
    QString Caption() const;
    // Writes the word list of every back-end made; after trying all, raises
    // the first failure (EFileError).
    void SaveCustomDicts();
    // The instance of entry i; null when not made (or its making failed).
    TSpellChecker* Instance(size_t i) const { return FEntries[i].instance.get(); }

private:
    struct TEntry {
        TFactory make;
        std::unique_ptr<TSpellChecker> instance;
    };
    std::vector<TEntry> FEntries;
    TSpellChecker* FCurrent = nullptr;  // one of the instances
    int32_t FLastLang = INT32_MIN;      // none chosen yet
};
