/*
 * Resolves the document number kept in a cross-document field to a path, and from there to a
 * document. Doc has meaning only in the own document's list, so copying, pasting and TEI export
 * all go through that list. TargetDatei serves updates and settles for documents already open,
 * while OpenTarget serves jumps and may load one. Without an own document or format, the path
 * lookups give an empty path and the callers stop.
 */
#include "editor/links/TCrossDocReference.h"

#include "core/GeneralProcs.h"
#include "core/TPreferences.h"
#include "core/files/ClipboardBlocks.h"
#include "core/files/PathText.h"
#include "core/text/UrlText.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "editor/fields/TFieldKind.h"
#include "convert/tei/TTEIServices.h"
#include "platform/Errors.h"

#include <QFileInfo>

TTxtFile* MainTextOf(TDatei* D)
{
    return D != nullptr && D->Format ? D->Format->TxtFile.get() : nullptr;
}

int32_t DocIdFromTEI(TDCFile* AF, const QString& FilePart)
{
    auto* D = AF ? dynamic_cast<TDatei*>(AF->Datei()) : nullptr;
    // An empty file part, as in "#r-abc", means the own document. 0 is also the answer when no own
    // document or format is at hand.
    if (FilePart.isEmpty() || D == nullptr || !D->Format)
        return 0;
    return D->Format->DocRefFileToID(FilePart);
}

TDatei* TCrossDocReference::OwnDatei() const
{
    return dynamic_cast<TDatei*>(GetDatei());
}

TDateiFormat* TCrossDocReference::OwnFormat() const
{
    TDatei* D = OwnDatei();
    return D ? D->Format.get() : nullptr;
}

void TCrossDocReference::Assign(const TTextObject& AT)
{
    TTextReference::Assign(AT);
    if (const auto* source = dynamic_cast<const TCrossDocReference*>(&AT))
        Doc = source->Doc;
}

QString TCrossDocReference::TargetPath(bool Ask) const
{
    TDateiFormat* format = OwnFormat();
    return format ? format->DocRefFileFromID(Doc, Ask) : QString();
}

TDatei* TCrossDocReference::TargetDatei() const
{
    const QString path = TargetPath(true);
    if (path.isEmpty())
        return nullptr;
    // A null result makes the callers leave S empty.
    if (TDatei* D = Dateien().DateiFromPath(path))
        return D;
    Dateien().AddMissingDatei(path);
    return nullptr;
}

// The document list reports a document that cannot be opened in its own
// words; the operation then ends quietly.
TDatei* TCrossDocReference::OpenTarget() const
{
    const QString path = TargetPath(true);
    if (path.isEmpty())
        return nullptr;
    try {
        // Only ESilentAbort is caught; other exceptions pass on to the caller.
        return Dateien().Get(path, true, OwnDatei());
    } catch (const ESilentAbort&) {
        return nullptr;
    }
}

void TCrossDocReference::MarkTargetNeed(uint32_t NU) const
{
    TDatei* own = OwnDatei();
    // This lookup passes Ask as false, unlike those in TargetDatei and OpenTarget.
    const QString path = TargetPath(false);
    if (own != nullptr && !path.isEmpty())
        Dateien().SetNeedUmbruch(own, path, own, NU);
}

// The path is looked up in the source document's list and re-entered in
// ours, so that the reference keeps pointing at the same file.
void TCrossDocReference::OnPaste(TDateiBasic& DOld)
{
    auto* old = dynamic_cast<TDatei*>(&DOld);
    TDateiFormat* format = OwnFormat();
    if (old == nullptr || !old->Format || format == nullptr)
        return;
    // The number must be resolved in the old list before it is replaced: entry 2 there may be
    // entry 5 here. WriteParam then brings the field's stored parameters into line with the new
    // Doc.
    const QString path = old->Format->DocRefFileFromID(Doc, true);
    Doc = format->DocRefFileToID(path);
    WriteParam();
}

QByteArray TCrossDocReference::GetCopyHandle()
{
    QByteArray content;
    GetUpdate(false, content);
    // A target that is closed or gives no text still yields a complete field, with the placeholder
    // as its content.
    if (content.isEmpty())
        content = Placeholder();
    const TFieldKind& kind = Kind();
    const QByteArray text = kind.OpeningTag() + GetParam() + '\\' + content + kind.ClosingTag();
    TDatei* own = OwnDatei();
    // Doc can be resolved only through the list of the document it was copied from, so that
    // document's path goes along.
    const QByteArray format = "FilePath=" + EncodeSettingValue(own ? own->PathName() : QString());
    TClipboardHandle block = MakeClipboardBlock(text, format);
    return block ? *block : QByteArray();
}

QString TCrossDocReference::TEIFileRef() const
{
    if (Doc == 0)
        return QString();
    QString path = WithFileExt(TargetPath(true), QStringLiteral("xml"));
    TDatei* own = OwnDatei();
    const QString exportFile = TTEIServices::Current().ExportFileName();
    // 1 makes the path relative to the own document and 2 to the export file; if that base is
    // unknown, the path stays as it is. Other values keep the bare name, so "a/b.txt" becomes
    // "b.xml".
    switch (Preferences().XMLPaths) {
    case 1:
        if (own != nullptr && !own->PathName().isEmpty())
            path = MakeRelativePath(own->PathName(), path);
        break;
    case 2:
        if (!exportFile.isEmpty())
            path = MakeRelativePath(exportFile, path);
        break;
    default: path = QFileInfo(path).fileName(); break;
    }
    // References are written with forward slashes, whichever separator the path uses.
    return path.replace(u'\\', u'/');
}

void TCrossDocReference::SetDocFromTEI(const QString& FilePart)
{
    Doc = DocIdFromTEI(F, FilePart);
}
