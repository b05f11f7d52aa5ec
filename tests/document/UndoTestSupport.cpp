#include "UndoTestSupport.h"

#include "document/TDocUndos.h"
#include "document/TUndoWordChanges.h"
#include "document/text/TUndoActivation.h"
#include "document/text/TUndoFile.h"

int32_t CountUndoRecords(TDocUndos& undos, int32_t classIndex)
{
    int32_t n = 0;
    for (const std::unique_ptr<TUndo>& record : undos.Records())
        n += record->ClassIndex() == classIndex ? 1 : 0;
    return n;
}

template <class T>
std::unique_ptr<T> LastUndoRecord(TDocUndos& undos)
{
    std::vector<std::unique_ptr<TUndo>> records = undos.Records();
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (dynamic_cast<T*>(it->get()) != nullptr)
            return std::unique_ptr<T>(static_cast<T*>(it->release()));
    return nullptr;
}

template std::unique_ptr<TUndoWordChanges> LastUndoRecord(TDocUndos&);
template std::unique_ptr<TUndoFile> LastUndoRecord(TDocUndos&);
template std::unique_ptr<TUndoActivation> LastUndoRecord(TDocUndos&);
