/*
 * Puts a picture file the user picks into the document text. The picture object joins the
 * document's object list first, is filled from the file next, and a reference with its ID and size
 * then goes into the text. A failed import takes the object out again and is reported.
 */
#include "editor/objects/InsertObjectCommand.h"

#include "core/format/TSchrift.h"
#include "document/TDatei.h"
#include "document/objects/TQRXObjects.h"
#include "document/text/part/TDCFile.h"
#include "editor/clipboard/TDChildPaste.h"
#include "editor/objects/TQRXImageObject.h"
#include "editor/window/TDChild.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

namespace {

constexpr uint32_t ReportTimeoutMs = 10000;

void ReportFailure()
{
    TAppContext::Current().UI().TimeOutBox(LoadStr(398), LoadStr(397), MsgBox::Ok | MsgBox::IconError,
                                           ReportTimeoutMs);
}

}  // namespace

bool InsertPictureCommand(TDChild& W, bool Embed)
{
    TDatei* D = W.Document();
    auto* objects = D != nullptr ? dynamic_cast<TQRXObjects*>(D->Objects()) : nullptr;
    if (objects == nullptr || W.Part().ReadOnly)
        return false;
    const QString file = TQRXImageObject::OpenPictureDialog() ? TQRXImageObject::OpenPictureDialog()() : QString();
    if (file.isEmpty())
        return false;
    // The object must belong to the list before ImportFile runs, because an embedded picture is
    // stored through its owner under its ID.
    auto& picture = static_cast<TQRXImageObject&>(objects->AddObject(std::make_unique<TQRXImageObject>()));
    const int32_t id = picture.ID;
    if (!picture.ImportFile(file, Embed)) {
        objects->DeleteObject(id);
        ReportFailure();
        return false;
    }
    // Built after the import, since only then are the natural size and the baseline known.
    TQRXObjRef ref;
    ref.ID = id;
    ref.SX = picture.CX();
    ref.SY = picture.CY();
    ref.DBaseLine = picture.BaseLine();
    ref.O = &picture;
    TSchrift none;
    none.Undefine();
    TDChildPaste(W).InsertObjectRef(ref, -1, -1, none);
    return true;
}

void InsertOLEObjectCommand()
{
    TAppContext::Current().UI().MessageBox(QStringLiteral("OLE objects cannot be created on this platform."),
                                           LoadStr(397), MsgBox::Ok | MsgBox::IconInformation);
}
