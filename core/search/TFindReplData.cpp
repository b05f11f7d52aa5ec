/*
 * Turns a find pattern and a replace pattern into one text and back. Each is written by its own
 * ToString under the key "F" or "R"; reading hands each entry to the pattern it belongs to.
 */
#include "core/search/TFindReplData.h"

#include "core/format/FormatEntries.h"
#include "core/format/FormatFields.h"

using FormatEntries::TEntryWalker;
using FormatEntries::UpperKey;

TFindReplData::TFindReplData()
    : Find(std::make_unique<TFindData>()), Repl(std::make_unique<TSearchData>())
{
    Undefine();
}

void TFindReplData::Undefine()
{
    Find->Undefine();
    Repl->Undefine();
    Found = false;
}

// Each pattern's text is escaped once more, so its own bars stay inside its
// entry.
QByteArray TFindReplData::ToString() const
{
    return 'F' + EscapeFormatStr(Find->ToString(), true) + "|R" + EscapeFormatStr(Repl->ToString(), true);
}

void TFindReplData::FromString(QByteArrayView pc)
{
    for (TEntryWalker walker(pc); !walker.AtEnd(); walker.NextEntry()) {
        switch (UpperKey(walker.Key())) {
        // Takes off the outer escaping first, so the pattern's own reader meets its bars as
        // separators again.
        case 'F': Find->FromString(ReadFormatField(walker.At().sliced(1))); break;
        case 'R': Repl->FromString(ReadFormatField(walker.At().sliced(1))); break;
        default: break;
        }
    }
}
