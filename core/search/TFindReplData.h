#pragma once

#include "core/search/TFindData.h"
#include "core/search/TSearchData.h"

#include <QByteArray>
#include <QByteArrayView>
#include <memory>

// A find pattern paired with a replace pattern, as the find and replace
// commands use them and the histories and saved searches store them.
class TFindReplData {
public:
    TFindReplData();  // both patterns undefined

    // Both patterns undefined, Found cleared.
    void Undefine();
    QByteArray ToString() const;
    // Reads the patterns present; the others stay as they are.
    void FromString(QByteArrayView pc);

    bool GetBackwards() const { return (Find->Flags & TFindData::Backwards) != 0; }

    bool Found = false;
    bool MacroFound = false;
    std::unique_ptr<TFindData> Find;     // owned, never null
    std::unique_ptr<TSearchData> Repl;   // owned, never null
};
