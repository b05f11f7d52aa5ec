/*
 * Carries an OLE object's link through loading, saving and copying and draws the object as a
 * frame. ReadData and WriteData let the base handle its own fields first, then read or append an S
 * field for the link. The text holds the path relative to the document, while Source holds it in
 * full, so both directions depend on DocumentPath.
 */
#include "editor/objects/TQRXOLEObject.h"

#include "core/GeneralProcs.h"
#include "core/files/PathText.h"
#include "core/format/FormatFields.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

namespace {

const char* const NotOnThisPlatform = "OLE objects cannot be edited on this platform.";

}  // namespace

QString TQRXOLEObject::Caption() const
{
    return LoadStr(311);
}

std::unique_ptr<TQRXObject> TQRXOLEObject::CreateSame() const
{
    return std::make_unique<TQRXOLEObject>();
}

void TQRXOLEObject::ReadData(const QByteArray& text)
{
    TQRXObject::ReadData(text);
    // Fields are found by their bar, and the letter may have either case. A bar that ends the text
    // is passed over, and of several S fields the last one wins.
    for (qsizetype bar = text.indexOf('|'); bar >= 0; bar = text.indexOf('|', bar + 1))
        if (bar + 1 < text.size() && std::toupper(static_cast<unsigned char>(text[bar + 1])) == 'S')
            Source = ExpandRelativePath(DocumentPath(), DecodeSettingValue(ReadField(QByteArrayView(text).sliced(bar + 2))));
}

QByteArray TQRXOLEObject::WriteData() const
{
    QByteArray text = TQRXObject::WriteData();
    if (!Source.isEmpty())
        text += "|S" + EncodeSettingValue(MakeRelativePath(DocumentPath(), Source));
    return text;
}

void TQRXOLEObject::ExecuteMenu(int32_t)
{
    TAppContext::Current().UI().MessageBox(QString::fromLatin1(NotOnThisPlatform), LoadStr(311), 0);
}

void TQRXOLEObject::Paint(TDeviceContext& DC, const TQRXObjRef& ORef, int32_t X, int32_t Y)
{
    PaintObjectFrame(DC, ORef, X, Y);
}

void TQRXOLEObject::Assign(const TQRXObject& O)
{
    TQRXObject::Assign(O);
    if (const auto* other = dynamic_cast<const TQRXOLEObject*>(&O))
        Source = other->Source;
}
