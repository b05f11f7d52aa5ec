/*
 * Registers the kinds of object a document can hold, pictures and OLE objects, with the document
 * layer, which by itself knows neither their editor classes nor the popup. Each class object names
 * its kind and caption and creates empty objects; the picture class also answers what the
 * clipboard can supply. Installation also sets the callback that lets the user choose among
 * several captions.
 */
#include "editor/objects/EditorObjectClasses.h"

#include "core/files/ClipboardBlocks.h"
#include "document/objects/TQRXObjectClasses.h"
#include "document/objects/TQRXObjects.h"
#include "editor/objects/PictureData.h"
#include "editor/objects/TQRXImageObject.h"
#include "editor/objects/TQRXOLEObject.h"
#include "editor/popups/TStringPopupDlg.h"
#include "platform/TAppContext.h"
#include "platform/TClipboard.h"
#include "resources/StringTable.h"

namespace {

const QString FileList = QStringLiteral("text/uri-list");

class TImageObjectClass : public TQRXObjectClass {
public:
    QByteArray Kind() const override { return "IMG"; }
    QString Caption() const override { return LoadStr(310); }
    std::unique_ptr<TQRXObject> Create() const override { return std::make_unique<TQRXImageObject>(); }

    bool CanPaste() const override
    {
        TClipboard& clip = TAppContext::Current().Clipboard();
        for (const QString& format : PicturePasteFormats())
            if (clip.HasFormat(format))
                return true;
        return false;
    }

    bool CanPasteFormat(const QString& format) const override
    {
        // A file list is accepted here in addition to the picture formats, though GetPasteList
        // does not offer it as an entry.
        return PicturePasteFormats().contains(format) || format == FileList;
    }

    void GetPasteList(QStringList& SL, std::vector<QString>& Frms) const override
    {
        TClipboard& clip = TAppContext::Current().Clipboard();
        // Gives the first of the names that the clipboard holds, so their order is a preference,
        // or an empty string when it holds none.
        const auto offered = [&clip](std::initializer_list<const char*> formats) {
            for (const char* f : formats)
                if (clip.HasFormat(QString::fromLatin1(f)))
                    return QString::fromLatin1(f);
            return QString();
        };
        // One entry at most per row, added in this order. A clipboard with image/x-emf and
        // image/bmp yields 322 and then 323, and the GIF row is skipped; PNG wins over BMP, as
        // both share one row.
        const struct {
            QString format;
            int32_t ident;
        } entries[] = {{offered({"image/emf", "image/x-emf"}), 322},
                       {offered({"image/gif"}), 324},
                       {offered({"image/png", "image/bmp"}), 323}};
        for (const auto& e : entries)
            if (!e.format.isEmpty())
                AddPasteFormat(e.format, e.ident, SL, Frms);
    }
};

// OLE objects are only kept: nothing makes or pastes one here.
class TOLEObjectClass : public TQRXObjectClass {
public:
    QByteArray Kind() const override { return "OLE"; }
    QString Caption() const override { return LoadStr(311); }
    std::unique_ptr<TQRXObject> Create() const override { return std::make_unique<TQRXOLEObject>(); }
};

}  // namespace

void InstallEditorObjectClasses()
{
    std::vector<std::unique_ptr<TQRXObjectClass>> classes;
    classes.push_back(std::make_unique<TImageObjectClass>());
    classes.push_back(std::make_unique<TOLEObjectClass>());
    // Ownership of the class objects passes to the registry, pictures first and OLE second.
    TQRXObjectClasses::Install(std::move(classes));
    TQRXObjects::SetKindChooser([](QPoint at, const QStringList& captions) {
        // Stays -1 unless the popup writes a choice into it. ShowModal returns only after the
        // popup is done, so the local variable outlives its use.
        int32_t chosen = -1;
        TStringPopupDlg popup(nullptr, at, TPopupFrm::AlignTop | TPopupFrm::AlignLeft, captions, chosen, LoadStr(312));
        popup.ShowModal();
        return chosen;
    });
}
