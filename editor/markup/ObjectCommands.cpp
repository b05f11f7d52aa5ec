/*
 * Finds the object tag at the selection, reads the id from its digits and passes the command to
 * the document's TQRXObjects or to the object itself.
 */
#include "editor/markup/ObjectCommands.h"

#include "document/objects/TQRXObject.h"
#include "document/objects/TQRXObjects.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TDateiBasic.h"
#include "editor/markup/TObjectMenu.h"
#include "editor/markup/TWindowTextOps.h"
#include "editor/window/TDChild.h"
#include "platform/Errors.h"

namespace ObjectCommands {

namespace {

// The object's id: the decimal number after "{L"; 0 when none.
int32_t ObjectId(TDCFile& F, int32_t AfterBrace)
{
    const QByteArray digits = F.GetAnsiString(AfterBrace + 1, AfterBrace + 12);
    int32_t id = 0;
    for (qsizetype n = 0; n < digits.size() && digits.at(n) >= '0' && digits.at(n) <= '9'; ++n)
        id = id * 10 + (digits.at(n) - '0');
    return id;
}

}  // namespace

bool Takes(int32_t id)
{
    return id == FillMenu || id == Copy || (id >= Do1 && id <= Do1 + 9);
}

// Ids must have passed Takes: whatever is neither FillMenu nor Copy is run as a menu entry, 41143
// as entry 3 counted from 0.
void Perform(TDChild& W, int32_t id)
{
    TDCFile& F = W.Part();
    const int32_t tag = TWindowTextOps::Current().FindObjectRef(W);
    auto* objects = F.Datei() != nullptr ? dynamic_cast<TQRXObjects*>(F.Datei()->Objects()) : nullptr;
    const int32_t objectId = tag < 0 ? 0 : ObjectId(F, tag);
    if (objectId <= 0 || objects == nullptr) {
        // The menu is told even when there is no object, while the other commands simply end.
        if (id == FillMenu)
            TObjectMenu::Current().Show(false, {});
        return;
    }
    // An ESilentAbort from the object ends the command here without a message.
    try {
        if (id == FillMenu)
            TObjectMenu::Current().Show(true, objects->ObjectFromID(objectId).InitMenu());
        else if (id == Copy)
            objects->Copy(objectId);
        else
            objects->ObjectFromID(objectId).ExecuteMenu(id - Do1);
    } catch (const ESilentAbort&) {
    }
}

}  // namespace ObjectCommands
