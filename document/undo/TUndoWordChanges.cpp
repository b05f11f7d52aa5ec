/*
 * Undoes and redoes changes of the word-change queue by swapping whole queues: Apply puts the
 * stored one in place and returns a record holding the one it displaced. No delta is formed, so a
 * record does not depend on what the queue holds when it is applied.
 */
#include "document/undo/TUndoWordChanges.h"

#include "core/files/TypedStream.h"
#include "document/TDatei.h"
#include "document/undo/TDocUndos.h"
#include "document/text/store/TUpdateInfo.h"

#include <QIODevice>

namespace {

// More records than a queue ever holds before it is applied, with room to
// spare; a larger count is a damaged stream.
constexpr int32_t MaxRecords = 1 << 20;

std::unique_ptr<TUndo> NewUndoWordChanges()
{
    return std::make_unique<TUndoWordChanges>();
}

const bool UndoWordChangesRegistered = (TUndo::RegisterReader(TUndo::ciUndoWordChanges, &NewUndoWordChanges), true);

}  // namespace

void TUndoWordChanges::ReadFromStream(QIODevice& S)
{
    (void)UndoWordChangesRegistered;
    const int32_t n = StreamReadInteger(S);
    // Tested before reserve, so a damaged count cannot ask for a huge allocation.
    if (n < 0 || n > MaxRecords)
        throw EStreamReadError();
    Changes.clear();
    Changes.reserve(size_t(n));
    for (int32_t k = 0; k < n; ++k) {
        TChangeWord c;
        c.W1 = StreamReadInteger(S);
        c.W21 = StreamReadInteger(S);
        c.W22 = StreamReadInteger(S);
        Changes.push_back(c);
    }
}

void TUndoWordChanges::WriteToStream(QIODevice& S) const
{
    // Two changes give 4 + 2 * 12 = 28 bytes; the field order must match ReadFromStream.
    StreamWriteInteger(S, int32_t(Changes.size()));
    for (const TChangeWord& c : Changes) {
        StreamWriteInteger(S, c.W1);
        StreamWriteInteger(S, c.W21);
        StreamWriteInteger(S, c.W22);
    }
}

std::unique_ptr<TUndo> TUndoWordChanges::Apply(TDateiBasic& D, bool, TUpdateInfo& UI)
{
    TDatei& document = UndoDocument(D);
    // Taken before the restore, which replaces the queue the inverse has to keep.
    auto inverse = std::make_unique<TUndoWordChanges>(document.ChangeWordQueue());
    document.RestoreChangeWordQueue(Changes);
    UI.Doc = true;
    return inverse;
}
