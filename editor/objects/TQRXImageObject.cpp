/*
 * Implements the picture object of a document, either linked to a file or embedded with its bytes.
 * Imports from files, the clipboard, XML and HTML end in ImportFile or ImportBytes, which decode
 * through TakeBytes, set the natural size and then settle source, name and storage. Drawing and
 * export go the other way: PictureBytes finds the raw bytes, and EnsurePicture keeps the decoded
 * form in the shared picture cache. Extension has to be set before decoding, and the link or its
 * absence before the owner is told to store the object.
 */
#include "editor/objects/TQRXImageObject.h"

#include "core/GeneralProcs.h"
#include "core/TPreferences.h"
#include "core/files/JpegDensity.h"
#include "core/files/PathText.h"
#include "core/files/TXMLFile.h"
#include "core/format/FormatFields.h"
#include "core/numbers/Units.h"
#include "document/objects/ObjectDataFile.h"
#include "document/objects/TQRXObjects.h"
#include "core/files/TempFiles.h"
#include "core/numbers/CssValues.h"
#include "editor/DrawPictureScaled.h"
#include "editor/TFrmDownload.h"
#include "editor/objects/Metafiles.h"
#include "editor/objects/PictureData.h"
#include "editor/objects/TQRXObjectPictures.h"
#include "platform/TAppContext.h"
#include "platform/TClipboard.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QUrl>
#include <cmath>

namespace {

// A picture file larger than this is not taken: no picture of a document
// comes near it, and reading it whole would hold that much memory.
constexpr qint64 MaxPictureBytes = qint64(256) << 20;

// Actions that reach outside the object: keyboard, file dialog and download. They are held as
// functions so that they can be replaced through the static accessors of TQRXImageObject; callers
// test the dialog and the download for being empty before they call them.
struct TImageHooks {
    std::function<bool()> FShiftDown = [] {
        return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
    };
    std::function<QString()> FOpenPictureDialog;  // none: no picture is asked for
    std::function<bool(const QString&, const QString&)> FDownloadPicture = [](const QString& url, const QString& file) {
        QString dest = file;
        return DownloadToString(nullptr, url, dest, QString(), true, false);
    };
};

TImageHooks& Hooks()
{
    return TAppContext::Current().Global<TImageHooks>();
}

// A file that is missing, too large or unreadable gives the same empty result as an empty one, and
// the importers treat that as failure. The size is checked before the file is opened, against
// 268435456 bytes.
QByteArray ReadFileBytes(const QString& fileName)
{
    QFile f(fileName);
    if (f.size() > MaxPictureBytes || !f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Each argument takes the first placeholder still in the text. Surplus arguments are ignored, and
// surplus placeholders stay visible.
QString FormatText(int32_t id, const QStringList& args)
{
    QString text = LoadStr(id);
    for (const QString& a : args) {
        const qsizetype at = text.indexOf(QStringLiteral("%s"));
        if (at < 0)
            break;
        text.replace(at, 2, a);
    }
    return text;
}

// One setting: a bar, a key letter and the encoded value. ReadData relies on this layout when it
// skips exactly two characters to reach the value.
QByteArray Field(char key, const QString& value)
{
    return QByteArray("|") + key + EncodeSettingValue(value);
}

// Attribute values are written between double quotes unless they hold one.
QByteArray Attribute(const QByteArray& name, const QByteArray& value)
{
    const char quote = value.contains('"') ? '\'' : '"';
    return " " + name + "=" + quote + value + quote;
}

QByteArray StyleText(const TQRXObjRef& ORef)
{
    return " style=\"width:" + FineToMmText(ORef.SX) + "; height:" + FineToMmText(ORef.SY) + "\"";
}

QByteArray HtmlEscaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

}  // namespace

QByteArray FineToMmText(int32_t fine)
{
    // Rounding to whole tenths comes first: 123456 becomes 123 tenths and is written as 12.3mm.
    const int64_t tenths = std::llround(double(fine) / 1000.0);  // tenths of a millimetre
    QByteArray text = QByteArray::number(double(tenths) / 10.0, 'f', 1);
    // With one decimal there is always a point in the text, so trimming stops at it: 100000 gives
    // 10.0, then 10 with the point, then 10mm, and the zero of the ten survives.
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text + "mm";
}

std::function<bool()>& TQRXImageObject::ShiftDown()
{
    return Hooks().FShiftDown;
}

std::function<QString()>& TQRXImageObject::OpenPictureDialog()
{
    return Hooks().FOpenPictureDialog;
}

std::function<bool(const QString&, const QString&)>& TQRXImageObject::DownloadPicture()
{
    return Hooks().FDownloadPicture;
}

// The decoded picture lives in the shared cache, not in the object. It is given back only if this
// object ever asked for one.
TQRXImageObject::~TQRXImageObject()
{
    if (FP != nullptr)
        TQRXObjectPictures::ObjectPictures().Release(*FP);
}

QString TQRXImageObject::Caption() const
{
    return LoadStr(310);
}

std::unique_ptr<TQRXObject> TQRXImageObject::CreateSame() const
{
    return std::make_unique<TQRXImageObject>();
}

// Forms the cache key together with the object's address; null as long as the object has no owner.
const void* TQRXImageObject::DocumentKey() const
{
    return Owner != nullptr ? static_cast<const void*>(Owner->Datei()) : nullptr;
}

// The base class reads its own fields from the same text first. This pass looks only for the
// letters E, F and S in either case and steps over other keys.
void TQRXImageObject::ReadData(const QByteArray& text)
{
    TQRXObject::ReadData(text);
    for (qsizetype bar = text.indexOf('|'); bar >= 0; bar = text.indexOf('|', bar + 1)) {
        // A bar at the very end has no key letter; stopping here also keeps the slice below within
        // the text.
        if (bar + 1 >= text.size())
            break;
        const QString value = DecodeSettingValue(ReadField(QByteArrayView(text).sliced(bar + 2)));
        switch (std::toupper(static_cast<unsigned char>(text[bar + 1]))) {
        case 'E': Extension = value; break;
        case 'F': Name = value; break;
        // Paths are relative in the file and absolute in memory; WriteData does the reverse.
        case 'S': Source = ExpandRelativePath(DocumentPath(), value); break;
        default: break;
        }
    }
}

QByteArray TQRXImageObject::WriteData() const
{
    QByteArray text = TQRXObject::WriteData();
    if (!Source.isEmpty())
        text += Field('S', MakeRelativePath(DocumentPath(), Source));
    if (!Name.isEmpty())
        text += Field('F', Name);
    // The extension is written even when empty, unlike source and name, which are left out then.
    return text + Field('E', Extension);
}

// A linked object has no bytes to store. Freshly imported bytes are appended and the object
// remembers their range; without any, the base class handles the data already stored.
void TQRXImageObject::WriteDataTo(QFile& newFile)
{
    if (IsLinked())
        return;
    if (FNewBytes.isEmpty()) {
        TQRXObject::WriteDataTo(newFile);
        return;
    }
    const TObjectDataRange range = AppendBytes(FNewBytes, newFile);
    A1 = range.A1;
    A2 = range.A2;
    // From here on PictureBytes reads the stored range instead, so the memory copy is no longer
    // needed.
    FNewBytes.clear();
}

// Looks in order at the linked file, the bytes not yet stored and the range in the owner's data
// file. A negative A1 means that no range exists, and the result is then empty, as it is for a
// missing linked file.
QByteArray TQRXImageObject::PictureBytes() const
{
    if (IsLinked())
        return QFileInfo::exists(Source) ? ReadFileBytes(Source) : QByteArray();
    if (!FNewBytes.isEmpty())
        return FNewBytes;
    return Owner != nullptr && A1 >= 0 ? ReadDataRange(Owner->DataFile(), A1, A2) : QByteArray();
}

// Returns the cached picture, decoding it when the cache reports a new entry or the entry holds no
// graphic. A linked file that was missing is therefore tried again on the next call and appears
// once it is there. Null means that the caller has to show the frame or give up.
const TPicture* TQRXImageObject::EnsurePicture()
{
    bool neuLaden = false;
    FP = &TQRXObjectPictures::ObjectPictures().GetPicture(DocumentKey(), this, neuLaden);
    if (neuLaden || !HasGraphic(*FP)) {
        *FP = DecodePicture(PictureBytes(), Extension);
        // The extra path is needed only when the SVG is drawn as such, not when the preference
        // turns it into pixels first.
        if (FP->Kind == TPicture::TKind::Svg && !Preferences().RasterizeSVGs)
            FP->Svg = CorrectSvg(FP->Svg);
    }
    return HasGraphic(*FP) ? FP : nullptr;
}

// Sets the natural size in fine units by the kind of picture: an SVG by its attributes, a metafile
// by its stated size, a bitmap by pixels and density. The baseline is reset first, so replacing a
// formula by an ordinary picture does not keep the old offset.
void TQRXImageObject::SizeFrom(const QByteArray& bytes, const TPicture& P, const QString& fileName)
{
    QSize size;
    FDBaseLine = 0;
    if (P.Kind == TPicture::TKind::Svg) {
        size = SvgNaturalSize(P.Svg);
    } else if (IsMetafile(bytes)) {
        const QSize hmm = MetafileSizeHmm(bytes);
        // Hundredths of a millimetre to fine units: 2540 becomes 254000, which is 25.4 mm.
        size = QSize(hmm.width() * 1000 / 10, hmm.height() * 1000 / 10);
        FDBaseLine = DeciPtToFine(WmfMathTypeOffset(bytes));
    } else {
        const bool jpeg = Extension.compare(QStringLiteral("jpg"), Qt::CaseInsensitive) == 0
                          || Extension.compare(QStringLiteral("jpeg"), Qt::CaseInsensitive) == 0;
        // The density of a JPEG is read from its file, so one that arrives as bare bytes gets the
        // standard density.
        const double density = jpeg && !fileName.isEmpty() ? GetJpegPixelsPerTmm(fileName) : ScreenPixelsPerTmm;
        size = PixelNaturalSize(P.Image.size(), density);
    }
    SetSize(size.width(), size.height());
}

// The bytes are taken when a decoder reads them or they are a metafile
// (kept, shown as its frame).
bool TQRXImageObject::TakeBytes(const QByteArray& bytes, const QString& fileName)
{
    TQRXObjectPictures& pictures = TQRXObjectPictures::ObjectPictures();
    TPicture& P = pictures.GetPicture(DocumentKey(), this);
    FP = &P;
    // The entry stays locked while it is filled and measured. There is a single way out below, so
    // the lock is released on failure too.
    pictures.Lock(P, true);
    P = DecodePicture(bytes, Extension);
    if (P.Kind == TPicture::TKind::Svg && !Preferences().RasterizeSVGs)
        P.Svg = CorrectSvg(P.Svg);
    const bool taken = HasGraphic(P) || IsMetafile(bytes);
    if (taken)
        SizeFrom(bytes, P, fileName);
    pictures.Lock(P, false);
    return taken;
}

// Takes over a picture file, linked or embedded. Source, name and range change only after the
// bytes were accepted; the extension is set earlier because decoding and sizing depend on it.
bool TQRXImageObject::ImportFile(const QString& FileName, bool Embed)
{
    const QFileInfo info(FileName);
    if (!info.isFile())
        return false;
    const QByteArray bytes = ReadFileBytes(FileName);
    if (bytes.isEmpty())
        return false;
    Extension = info.suffix();
    if (!TakeBytes(bytes, FileName))
        return false;
    // Settled before the object is stored, because WriteDataTo writes nothing for a linked one.
    Source = Embed ? QString() : ExpandRelativePath(DocumentPath(), info.absoluteFilePath());
    // The name keeps inner dots: plan.v2.png gives the name plan.v2 and the extension png.
    Name = info.completeBaseName();
    // A range from earlier content no longer belongs to this picture.
    A1 = -1;
    A2 = -1;
    if (Embed && Owner != nullptr) {
        FNewBytes = bytes;
        Owner->WriteToFile(ID);
    }
    return true;
}

// The counterpart of ImportFile for bytes without a file, and so embedding in every case. Without
// an owner the bytes wait in FNewBytes until WriteDataTo stores them.
bool TQRXImageObject::ImportBytes(const QByteArray& bytes, const QString& extension, const QString& name)
{
    if (bytes.isEmpty())
        return false;
    Extension = extension;
    if (!TakeBytes(bytes, QString()))
        return false;
    Source.clear();
    Name = name;
    A1 = -1;
    A2 = -1;
    FNewBytes = bytes;
    if (Owner != nullptr)
        Owner->WriteToFile(ID);
    return true;
}

bool TQRXImageObject::New(bool Embed)
{
    const QString file = OpenPictureDialog() ? OpenPictureDialog()() : QString();
    return !file.isEmpty() && ImportFile(file, Embed);
}

// Takes the first entry of the list and ignores the rest. Blank lines and lines starting with #
// are passed over, and trimming removes the carriage return that ends a line in this format. The
// file is linked, or embedded while Shift is held.
bool TQRXImageObject::PasteFileList(const QByteArray& uriList)
{
    for (const QByteArray& line : uriList.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        const QUrl url(QString::fromUtf8(trimmed));
        // The first real entry decides: if it is not a local file or cannot be imported, nothing
        // is pasted.
        return url.isLocalFile() && ImportFile(url.toLocalFile(), ShiftDown() && ShiftDown()());
    }
    return false;
}

bool TQRXImageObject::PasteFormat(const QString& format, const QByteArray& data)
{
    if (format.isEmpty())
        return false;
    if (format == QStringLiteral("text/uri-list"))
        return PasteFileList(data);
    if (!PicturePasteFormats().contains(format))
        return false;
    return ImportBytes(data, ExtensionOfFormat(format), QString());
}

// Goes through the formats in the clipboard's own order and stops at the first picture that
// imports. A file list is only remembered on the way and used when no picture format worked.
bool TQRXImageObject::Paste()
{
    TClipboard& clip = TAppContext::Current().Clipboard();
    if (!clip.Open())
        return false;
    QByteArray fileList;
    bool pasted = false;
    for (const QString& format : clip.Formats()) {
        if (PicturePasteFormats().contains(format)) {
            pasted = ImportBytes(clip.Data(format), ExtensionOfFormat(format), QString());
            if (pasted)
                break;
        } else if (format == QStringLiteral("text/uri-list") && fileList.isNull()) {
            fileList = clip.Data(format);
        }
    }
    // The file list was copied out above, so the clipboard need not stay open while files are
    // read.
    clip.Close();
    return pasted || (!fileList.isNull() && PasteFileList(fileList));
}

bool TQRXImageObject::Copy()
{
    const QByteArray bytes = PictureBytes();
    // Checked before the clipboard is emptied, so a picture that cannot be shown leaves the user's
    // previous content in place.
    if (bytes.isEmpty() || EnsurePicture() == nullptr)
        return false;
    TClipboard& clip = TAppContext::Current().Clipboard();
    if (!clip.Open())
        return false;
    clip.Empty();
    const QString mime = MimeTypeOfExtension(Extension);
    if (!mime.isEmpty())
        clip.SetData(mime, bytes, false);
    // A bitmap is offered as PNG besides its own format, for programs that do not read the latter.
    // FP is set because EnsurePicture succeeded above.
    if (FP->Kind == TPicture::TKind::Bitmap && mime != QStringLiteral("image/png")) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (FP->Image.save(&buffer, "PNG"))
            clip.SetData(QStringLiteral("image/png"), png, false);
    }
    clip.Close();
    return true;
}

QString TQRXImageObject::Hint()
{
    return IsLinked() ? FormatText(347, {Source}) : FormatText(346, {Name, Extension});
}

void TQRXImageObject::Paint(TDeviceContext& DC, const TQRXObjRef& ORef, int32_t X, int32_t Y)
{
    // Also decodes on demand, so the first painting of a picture may read its file.
    if (const TPicture* P = EnsurePicture())
        DrawPictureScaled(*P, DC, X, ORef.DBaseLine, ORef.SY, ORef.SX, Y, Preferences().RasterizeSVGs);
    else
        PaintObjectFrame(DC, ORef, X, Y);
}

void TQRXImageObject::Assign(const TQRXObject& O)
{
    // FP is not copied here: the cache entry belongs to the other object, and the destructor of
    // each would release it. The copy fetches its own entry when first needed.
    TQRXObject::Assign(O);
    const auto* other = dynamic_cast<const TQRXImageObject*>(&O);
    if (other == nullptr)
        return;
    Source = other->Source;
    Name = other->Name;
    Extension = other->Extension;
    FNewBytes = other->FNewBytes;
}

// Linked: a graphic element with the path the preference asks for.
// Embedded: the bytes as Base64 in a binaryObject.
bool TQRXImageObject::ToXML(TXMLFile& F, const QString& Path, const TQRXObjRef& ORef)
{
    // The figure is opened before it is known whether a picture can be written. When there are no
    // bytes or no MIME type, an empty figure remains and the result is false.
    F.ATag("figure place=\"inline\"", XmlTag::Opening, 11);
    bool written = false;
    const QByteArray size = Attribute("width", FineToMmText(ORef.SX)) + Attribute("height", FineToMmText(ORef.SY));
    if (IsLinked()) {
        QString url;
        // 1 writes the path relative to the document, 2 relative to Path, and other values the
        // bare file name.
        switch (Preferences().XMLPaths) {
        case 1: url = MakeRelativePath(DocumentPath(), Source); break;
        case 2: url = MakeRelativePath(Path, Source); break;
        default: url = QFileInfo(Source).fileName(); break;
        }
        F.ATag("graphic" + Attribute("url", url.toUtf8()) + size, XmlTag::Empty, 32);
        written = true;
    } else {
        const QByteArray bytes = PictureBytes();
        const QString mime = MimeTypeOfExtension(Extension);
        if (!bytes.isEmpty() && !mime.isEmpty()) {
            F.ATag("binaryObject" + Attribute("mimeType", mime.toUtf8()) + Attribute("n", Name.toUtf8()) + size,
                   XmlTag::Opening, 32);
            F.Append(bytes.toBase64());
            F.ATag("binaryObject", XmlTag::Closing, 32);
            written = true;
        }
    }
    F.ATag("figure", XmlTag::Closing, 11);
    return written;
}

// A linked picture becomes an img with a relative path, an embedded SVG stands inline in the page,
// and other embedded pictures are carried as Base64 in the src attribute. An empty result means
// that nothing could be written.
QByteArray TQRXImageObject::ToHTML(const TQRXObjRef& ORef, const QString& Path)
{
    if (IsLinked())
        return "<img src=\"" + HtmlEscaped(MakeRelativePath(Path, Source)) + "\"" + StyleText(ORef) + " />";
    const QByteArray bytes = PictureBytes();
    if (bytes.isEmpty())
        return QByteArray();
    const TPicture* P = EnsurePicture();
    if (P != nullptr && P->Kind == TPicture::TKind::Svg) {
        QByteArray svg = SafeSvgForHtml(P->Svg);
        const qsizetype at = svg.indexOf("<svg");
        if (at < 0)
            return QByteArray();
        // Whatever precedes the root element is cut off, since the SVG stands inside a page.
        // Position 4 is then right behind the element's name, where the style attribute goes in.
        svg = svg.mid(at);
        svg.insert(4, " " + StyleText(ORef).mid(1));
        return svg;
    }
    const QString mime = MimeTypeOfExtension(Extension);
    if (mime.isEmpty())
        return QByteArray();
    return "<img" + StyleText(ORef) + " src=\"data:" + mime.toUtf8() + ";base64," + bytes.toBase64() + "\" />";
}

// A picture whose file cannot be read keeps its place and its link: it
// shows its frame until the file is there.
void TQRXImageObject::KeepLinked(const QString& source)
{
    Source = source;
    const QFileInfo info(source);
    Name = info.completeBaseName();
    Extension = info.suffix();
    A1 = -1;
    A2 = -1;
}

// Width and height as CSS lengths (px without a unit), the natural size
// where missing; HTML's style declarations win over the attributes.
void TQRXImageObject::ScaleFrom(const TImportElement& N, bool withStyle, TQRXObjRef& ORef) const
{
    // At least one tenth, so that a length relative to the natural size has something to refer to.
    const int32_t naturalW = std::max(FCX / 1000, 1), naturalH = std::max(FCY / 1000, 1);  // tenths of a mm
    const QString px = QStringLiteral("px");
    const QString width = N.Attribute(QStringLiteral("width")), height = N.Attribute(QStringLiteral("height"));
    int32_t w = width.isEmpty() ? naturalW : CssLengthToTmm(width, naturalW, px);
    int32_t h = height.isEmpty() ? naturalH : CssLengthToTmm(height, naturalH, px);
    if (withStyle) {
        QString style = N.Attribute(QStringLiteral("style")), name, value;
        // The loop depends on NextCssDeclaration taking text off style with each call, also when
        // it returns false. Of repeated declarations the last one wins.
        while (!style.trimmed().isEmpty()) {
            if (!NextCssDeclaration(style, name, value))
                continue;
            // Unlike the attributes above, a style length is passed with no default unit.
            if (name.trimmed().compare(QStringLiteral("width"), Qt::CaseInsensitive) == 0)
                w = CssLengthToTmm(value.trimmed(), naturalW, QString());
            else if (name.trimmed().compare(QStringLiteral("height"), Qt::CaseInsensitive) == 0)
                h = CssLengthToTmm(value.trimmed(), naturalH, QString());
        }
    }
    // A natural width of 500000 (50 mm) and a wanted 250 tenths give 250 × 1000 / 500000 = 0.5.
    // Without a natural size the factor stays 1.
    ORef.RX = FCX > 0 ? double(w) * 1000 / FCX : 1.0;
    ORef.RY = FCY > 0 ? double(h) * 1000 / FCY : 1.0;
}

bool TQRXImageObject::ImportData(const QString& mimeType, const QString& base64, const QString& name)
{
    // Damaged Base64 is refused as a whole instead of being decoded in part.
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QString ext = ExtensionOfFormat(mimeType);
    return decoded && !ext.isEmpty() && ImportBytes(*decoded, ext, name);
}

// The first usable child decides. A graphic without an address is passed over, while one whose
// file cannot be read still counts as imported and stays a link.
bool TQRXImageObject::FromXML(const TImportElement& N, const QString& Path, TQRXObjRef& ORef)
{
    if (N.Name != QStringLiteral("figure"))
        return false;
    for (const TImportElement& child : N.Children) {
        if (child.Name == QStringLiteral("graphic")) {
            const QString url = child.Attribute(QStringLiteral("url")).trimmed();
            if (url.isEmpty())
                continue;
            const QString file = ExpandRelativePath(Path, url);
            if (!ImportFile(file, false))
                KeepLinked(file);
            ScaleFrom(child, false, ORef);
            return true;
        }
        if (child.Name == QStringLiteral("binaryObject") && child.Attributes.contains(QStringLiteral("mimeType"))) {
            if (!ImportData(child.Attribute(QStringLiteral("mimeType")), child.Text.trimmed(),
                            child.Attribute(QStringLiteral("n"))))
                return false;  // embedded data no decoder reads: the import reports it
            ScaleFrom(child, false, ORef);
            return true;
        }
    }
    return false;
}

// An imported file never reaches the network unasked: remote pictures are
// fetched only after one Yes per import, otherwise their addresses stay
// links.
bool TQRXImageObject::ImportImgSource(const QString& src, const QString& Path, TRemotePictures& remote)
{
    const QUrl url(src);
    // A scheme of one letter is taken for a drive, so C:/a.png counts as a file and not as a
    // network address.
    const bool isRemote = url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1 && !url.isLocalFile();
    if (!isRemote) {
        const QString file = ExpandRelativePath(Path, url.isLocalFile() ? url.toLocalFile() : src);
        if (!ImportFile(file, false))
            KeepLinked(file);
        return true;
    }
    if (!remote.Asked) {
        // The answer is kept in remote, which the caller passes along for the whole import, so
        // later pictures follow it without asking again.
        remote.Asked = true;
        remote.Download = TAppContext::Current().UI().MessageBox(
                              QStringLiteral("The imported file shows pictures from the network. Download them?"),
                              LoadStr(309), MsgBox::YesNo | MsgBox::IconQuestion)
                          == MsgBox::IdYes;
    }
    if (remote.Download) {
        const QString ext = QFileInfo(url.path()).suffix();
        const TTempFile temp(NewTempFileNameExt(ext.isEmpty() ? QStringLiteral("tmp") : ext));
        // Embedded, because the downloaded file is only temporary and a link to it would lead
        // nowhere.
        if (DownloadPicture() && DownloadPicture()(src, temp.Path()) && ImportFile(temp.Path(), true)) {
            // Replaces the name of the temporary file, which ImportFile has just taken.
            Name = src;
            return true;
        }
    }
    KeepLinked(src);
    return true;
}

// An inline svg is embedded from its source text, and an img from its data address, a file or the
// network. False means that nothing was taken; a file or network picture that cannot be had still
// succeeds as a link.
bool TQRXImageObject::FromHTML(const TImportElement& N, const QString& Path, TQRXObjRef& ORef, TRemotePictures& remote)
{
    const QString name = N.Attribute(QStringLiteral("name"));
    if (N.Name == QStringLiteral("svg")) {
        if (!ImportBytes(N.Source, QStringLiteral("svg"), name))
            return false;
        ScaleFrom(N, true, ORef);
        return true;
    }
    if (N.Name != QStringLiteral("img"))
        return false;
    const QString src = N.Attribute(QStringLiteral("src")).trimmed();
    if (src.isEmpty())
        return false;
    if (src.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive)) {
        const QString rest = src.mid(5);
        const qsizetype semicolon = rest.indexOf(u';'), comma = rest.indexOf(u',');
        // For image/png;base64,AAAA the semicolon is at 9 and the comma at 16, so the type is the
        // first 9 characters and the data starts at 17. An address lacking either separator, or
        // with the comma first, is refused.
        if (semicolon <= 0 || comma < semicolon || !ImportData(rest.left(semicolon), rest.mid(comma + 1), name))
            return false;
    } else {
        ImportImgSource(src, Path, remote);
        // Set after the import, which has put a name of its own there.
        Name = name.isEmpty() ? src : name;
    }
    // Comes last because the factors are measured against the natural size that the import has
    // set.
    ScaleFrom(N, true, ORef);
    return true;
}
