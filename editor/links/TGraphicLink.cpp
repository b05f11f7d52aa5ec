/*
 * Keeps a link to an image file with optional polygon areas, and paints it, copies it and converts
 * it to and from TEI. The file is held as a number in the referenced-document list of the owning
 * document, or as a plain name when there is no such document; FileName, DocID and StoredFileName
 * hide that difference. GetParam writes the state as sections marked D, P and V, and SetParam
 * takes them back one at a time. The viewer, the preview and the TEI export are reached through
 * replaceable service objects.
 */
#include "editor/links/TGraphicLink.h"

#include "core/GeneralProcs.h"
#include "core/TPreferences.h"
#include "core/files/ClipboardBlocks.h"
#include "core/files/PathText.h"
#include "core/files/TXMLFile.h"
#include "core/files/XmlText.h"
#include "core/format/FormatAlgebra.h"
#include "core/format/FormatFields.h"
#include "core/format/TSchrift.h"
#include "core/numbers/Units.h"
#include "core/text/UrlText.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "platform/draw/TDeviceContext.h"
#include "editor/DrawPictureScaled.h"
#include "editor/fields/TFieldKind.h"
#include "editor/links/LinkFieldKinds.h"
#include "editor/links/LinkPictures.h"
#include "editor/links/TFacsimileServices.h"
#include "editor/links/TLinkDialogs.h"
#include "convert/tei/TTEIServices.h"
#include "convert/teiimport/TeiFacsimileZones.h"

#include <QCursor>
#include <QFileInfo>
#include <cstdlib>

namespace {

constexpr uint8_t MilestoneLevel = 4;
constexpr int32_t MinPolygonPoints = 3;
constexpr int32_t DefaultSizeDeciPt = 120;

QList<QPoint> ToQPoints(const TPolygon& polygon)
{
    QList<QPoint> points;
    for (const TPoint& p : polygon)
        points << QPoint(p.X, p.Y);
    return points;
}

TPolygon FromQPoints(const QList<QPoint>& points)
{
    TPolygon polygon;
    for (const QPoint& p : points)
        polygon.push_back(TPoint{p.x(), p.y()});
    return polygon;
}

// A picture url of a TEI file as a path: relative ones seen from the TEI
// file's folder, file urls as paths; web addresses as written.
QString PictureOfTei(const QString& url, const QString& teiAddress)
{
    if (url.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return FileUrlToPath(url);
    if (url.contains(QLatin1String("://")) || teiAddress.isEmpty())
        return url;
    // The TEI address may itself be a file url. Once that is turned into a path, a remaining "://"
    // means the TEI file is not local, so there is no folder from which a relative picture name
    // could be resolved.
    const QString teiFile = teiAddress.startsWith(QLatin1String("file:///")) ? FileUrlToPath(teiAddress) : teiAddress;
    if (teiFile.contains(QLatin1String("://")))
        return url;
    return ExpandRelativePath(teiFile, url);
}

}  // namespace

const TFieldKind& TGraphicLink::Kind() const
{
    return LinkFieldKinds::Kind(8);
}

TDateiFormat* TGraphicLink::OwnFormat() const
{
    // The cast gives null both for a field without a document and for a document of another class,
    // so callers must test the result before using the list.
    auto* D = dynamic_cast<TDatei*>(GetDatei());
    return D ? D->Format.get() : nullptr;
}

void TGraphicLink::Assign(const TTextObject& AT)
{
    TExternalLink::Assign(AT);
    // Another kind of field passes on only what the base class copies. FDoc is copied as a bare
    // number that counts only in the list of the source's document; OnPaste translates it when the
    // document changes.
    if (const auto* s = dynamic_cast<const TGraphicLink*>(&AT)) {
        FDoc = s->FDoc;
        FFileName = s->FFileName;
        Area = s->Area;
        ViewParams = s->ViewParams;
    }
}

QString TGraphicLink::FileName() const
{
    TDateiFormat* format = OwnFormat();
    if (FDoc >= 0 && format != nullptr)
        return format->DocRefFileFromID(FDoc, true);
    return FFileName;
}

void TGraphicLink::SetFileName(const QString& Name)
{
    // Only one of the two stores is written. On reading, an FDoc of 0 or more takes precedence
    // over FFileName as long as the document has a format.
    if (TDateiFormat* format = OwnFormat())
        FDoc = format->DocRefFileToID(Name);
    else
        FFileName = Name;
}

int32_t TGraphicLink::DocID() const
{
    if (FDoc >= 0)
        return FDoc;
    // A link that has only a name is looked up on each call, as the number found is not kept in
    // FDoc. Since the lookup can add the name to the list, GetParam and StoredFileName can extend
    // that list too, although they are const.
    TDateiFormat* format = OwnFormat();
    if (format == nullptr || FFileName.isEmpty())
        return 0;
    return format->DocRefFileToID(FFileName);
}

QString TGraphicLink::StoredFileName() const
{
    TDateiFormat* format = OwnFormat();
    if (format == nullptr)
        return FFileName;
    return format->DocRefFileFromID(DocID(), false);
}

bool TGraphicLink::TargetExists() const
{
    const QString name = StoredFileName();
    return !name.isEmpty() && QFileInfo::exists(name);
}

// A polygon of fewer than three points marks no area.
void TGraphicLink::SetParam(const QByteArray& P)
{
    // The first letter selects the section. D and V replace their value, while each P section adds
    // one more polygon, so several areas arrive through several calls. A D number that cannot be
    // parsed becomes 0.
    if (P.startsWith('D')) {
        FDoc = P.mid(1).toInt();
    } else if (P.startsWith('P')) {
        const QList<QPoint> points = StrToPolygon(QByteArrayView(P).sliced(1));
        if (points.size() >= MinPolygonPoints)
            Area.push_back(FromQPoints(points));
    } else if (P.startsWith('V')) {
        ViewParams = ReadStrField(QByteArrayView(P).sliced(1));
    }
}

QByteArray TGraphicLink::GetParam() const
{
    // A link to file 5 with two areas gives the base parameters followed by "|D5|P...|P...|V...".
    // The lower limit of 0 keeps a negative id out of the text.
    QByteArray p = TExternalLink::GetParam() + "|D" + QByteArray::number(std::max(DocID(), 0));
    for (const TPolygon& polygon : Area)
        p += "|P" + PolygonToStr(ToQPoints(polygon));
    return p + "|V" + StrField(ViewParams);
}

void TGraphicLink::GetUpdate(bool, QByteArray& S)
{
    // U+FFFC, the object replacement character, is supplied only while the field has no content;
    // otherwise S comes back empty.
    S = GetTextContent().isEmpty() ? QStringLiteral("\uFFFC").toUtf8() : QByteArray();
}

QByteArray TGraphicLink::GetCopyHandle()
{
    QByteArray content;
    GetUpdate(true, content);
    const TFieldKind& kind = Kind();
    const QByteArray text = "{Fv+\\" + kind.OpeningTag() + GetParam() + '\\' + content + kind.ClosingTag() + "\\F}";
    // The name travels beside the field because the D number inside the parameters means something
    // only in this document's list.
    const TClipboardHandle block = MakeClipboardBlock(text, "FilePath=" + EncodeSettingValue(FileName()));
    return block ? *block : QByteArray();
}

// The own format only: no other program reads a link.
bool TGraphicLink::QRXCopy()
{
    const QByteArray block = GetCopyHandle();
    if (block.isEmpty())
        return false;
    return PutClipboardBlock(std::make_shared<const QByteArray>(block), false, true, false, 0, 0, true);
}

bool TGraphicLink::Hover(QPoint P)
{
    // The tests run from left to right, so no preview is requested when the preference is off or
    // the file is missing. If no preview shows, the base class handles the hover.
    if (Preferences().PopupGraphics && TargetExists() && TLinkDialogs::Current().GraphicsHint(*this, QCursor::pos()))
        return true;
    return TExternalLink::Hover(P);
}

bool TGraphicLink::FindTarget()
{
    // When no viewer shows, the false result passes through Follow without a message, because
    // Follow reports exceptions only.
    return TFacsimileServices::Current().ShowInViewer(F, FileName(), Area);
}

void TGraphicLink::OnPaste(TDateiBasic& DOld)
{
    auto* old = dynamic_cast<TDatei*>(&DOld);
    TDateiFormat* format = OwnFormat();
    if (old == nullptr || !old->Format || format == nullptr)
        return;
    // At this point the link still carries the number of the source document. Its name is read
    // from the old list and registered in the new one, so number 3 there may become 7 here;
    // WriteParam must follow so that the stored parameters carry the new number.
    FDoc = format->DocRefFileToID(old->Format->DocRefFileFromID(DocID(), false));
    WriteParam();
}

int32_t TGraphicLink::SideFine(const TSchrift* S) const
{
    // The size comes from the given style, then from the default paragraph style of the part, then
    // from the constant of 120 tenths of a point, which is 12 pt. The absolute value keeps the
    // side from turning negative.
    int32_t size = S != nullptr ? S->Size : FormatAlgebra::NotSetInt;
    if (size == FormatAlgebra::NotSetInt && F != nullptr)
        size = F->Ab.A[0].Schrift.Size;
    if (size == FormatAlgebra::NotSetInt)
        size = DefaultSizeDeciPt;
    return DeciPtToFine(std::abs(size));
}

QSize TGraphicLink::GetGraphicExtent(const TSchrift* S) const
{
    const int32_t side = SideFine(S);
    return QSize(side, side);
}

int32_t TGraphicLink::GetGraphicBaseline(const TSchrift* S) const
{
    // The integer division comes first, so the last two digits of the side drop out: 4250 gives 42
    // * 20 = 840. RenderGraphic takes its baseline from here, which keeps the drawing in line with
    // the reported box.
    return SideFine(S) / 100 * 20;
}

void TGraphicLink::RenderGraphic(TDeviceContext& DC, int32_t X, int32_t Y, const TSchrift* S) const
{
    const int32_t side = SideFine(S);
    const int32_t baseline = GetGraphicBaseline(S);
    const QImage& image = IsHidden(S) ? LinkPictures::Faded() : LinkPictures::Plain();
    if (!image.isNull()) {
        TPicture picture;
        picture.Image = image;
        DrawPictureScaled(picture, DC, X, baseline, side, side, Y, false);
        return;
    }
    // Without an image the box is outlined around the baseline Y: a side of 1000 with a baseline
    // of 200 reaches 200 to one side of Y and 800 to the other. The old brush is selected again so
    // that later drawing is not affected.
    const TBrush oldBrush = DC.SelectBrush(TBrush{true, 0});
    DC.Rectangle(X, Y + FineToLu(baseline), X + FineToLu(side), Y - FineToLu(side - baseline));
    DC.SelectBrush(oldBrush);
}

bool TGraphicLink::ToXML(TXMLFile& Export)
{
    // A null zone asks for the id of the whole surface; passing an empty area list instead would
    // ask for a zone.
    const QString id = TTEIServices::Current().AddSurface(StoredFileName(), Area.empty() ? nullptr : &Area);
    Export.ATag("milestone unit=\"facs\" facs=\"#" + TTEIServices::Current().WideToSgml(id) + '"', XmlTag::Empty,
                MilestoneLevel);
    return false;
}

bool TGraphicLink::FromTEI(const QByteArray& Element)
{
    TTEIServices& tei = TTEIServices::Current();
    return FromTEI(Element, tei.ImportDocument(), tei.ImportAddress());
}

bool TGraphicLink::FromTEI(const QByteArray& Element, const QByteArray& TEIDocument, const QString& TEIAddress)
{
    const QString element = QString::fromUtf8(Element);
    QString id = GetXmlAttr(element, QStringLiteral("facs"));
    if (id.startsWith(u'#'))
        id.remove(0, 1);
    if (GetXmlAttr(element, QStringLiteral("unit")) != QLatin1String("facs") || id.isEmpty())
        return false;
    // Every rejection happens before the first assignment, so a refused element leaves the link as
    // it was. An unreadable zone is no rejection: it is reported, and the link is still made with
    // the area the hit carries.
    const TTeiFacsimileHit hit = FindTeiFacsimile(TEIDocument, id);
    if (!hit.Found)
        return false;
    if (!hit.Readable)
        TTEIServices::Current().UnreadableZone(id);
    A = -1;
    Area = hit.Area;
    SetFileName(PictureOfTei(hit.Url, TEIAddress));
    return true;
}
