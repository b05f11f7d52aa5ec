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
#include "editor/fields/TFieldKind.h"
#include "editor/links/LinkFieldKinds.h"
#include "editor/links/LinkPictures.h"
#include "editor/links/TFacsimileServices.h"
#include "editor/links/TLinkDialogs.h"
#include "convert/tei/TTEIServices.h"

#include <QCursor>
#include <QFileInfo>
#include <QPainter>
#include <QXmlStreamReader>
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

// What the facsimile part of a TEI document says about one id: the image
// and, for a zone, its polygons.
struct TFacsimileHit {
    bool Found = false;
    QString Url;
    TPolygonArray Area;
};

TFacsimileHit FindFacsimile(const QByteArray& document, const QString& id)
{
    QXmlStreamReader xml(document);
    bool inFacsimile = false, hasFacsimile = false;
    QString url;
    bool graphicHit = false;
    std::vector<std::pair<QString, QString>> zones;  // id, points
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.name();
        if (xml.isStartElement()) {
            if (name == u"facsimile") {
                inFacsimile = hasFacsimile = true;
            } else if (inFacsimile && name == u"surface") {
                url.clear();
                graphicHit = false;
                zones.clear();
            } else if (inFacsimile && name == u"graphic" && url.isEmpty()) {
                url = xml.attributes().value(QStringLiteral("url")).toString();
                graphicHit = xml.attributes().value(QStringLiteral("xml:id")) == id;
            } else if (inFacsimile && name == u"zone") {
                zones.emplace_back(xml.attributes().value(QStringLiteral("xml:id")).toString(),
                                   xml.attributes().value(QStringLiteral("points")).toString());
            }
        } else if (xml.isEndElement()) {
            if (name == u"facsimile") {
                inFacsimile = false;
            } else if (inFacsimile && name == u"surface" && !url.isEmpty()) {
                if (graphicHit)
                    return {true, url, {}};
                for (const auto& [zoneId, points] : zones)
                    if (zoneId == id)
                        return {true, url, StrToPolygons(points)};
            }
        }
    }
    return {};
}

}  // namespace

const TFieldKind& TGraphicLink::Kind() const
{
    return LinkFieldKinds::Kind(8);
}

TDateiFormat* TGraphicLink::OwnFormat() const
{
    auto* D = dynamic_cast<TDatei*>(GetDatei());
    return D ? D->Format.get() : nullptr;
}

void TGraphicLink::Assign(const TTextObject& AT)
{
    TExternalLink::Assign(AT);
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
    if (TDateiFormat* format = OwnFormat())
        FDoc = format->DocRefFileToID(Name);
    else
        FFileName = Name;
}

int32_t TGraphicLink::DocID() const
{
    if (FDoc >= 0)
        return FDoc;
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
    QByteArray p = TExternalLink::GetParam() + "|D" + QByteArray::number(std::max(DocID(), 0));
    for (const TPolygon& polygon : Area)
        p += "|P" + PolygonToStr(ToQPoints(polygon));
    return p + "|V" + StrField(ViewParams);
}

void TGraphicLink::GetUpdate(bool, QByteArray& S)
{
    S = GetTextContent().isEmpty() ? QStringLiteral("\uFFFC").toUtf8() : QByteArray();
}

QByteArray TGraphicLink::GetCopyHandle()
{
    QByteArray content;
    GetUpdate(true, content);
    const TFieldKind& kind = Kind();
    const QByteArray text = "{Fv+\\" + kind.OpeningTag() + GetParam() + '\\' + content + kind.ClosingTag() + "\\F}";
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
    if (Preferences().PopupGraphics && TargetExists() && TLinkDialogs::Current().GraphicsHint(*this, QCursor::pos()))
        return true;
    return TExternalLink::Hover(P);
}

bool TGraphicLink::FindTarget()
{
    return TFacsimileServices::Current().ShowInViewer(F, FileName(), Area);
}

void TGraphicLink::OnPaste(TDateiBasic& DOld)
{
    auto* old = dynamic_cast<TDatei*>(&DOld);
    TDateiFormat* format = OwnFormat();
    if (old == nullptr || !old->Format || format == nullptr)
        return;
    FDoc = format->DocRefFileToID(old->Format->DocRefFileFromID(DocID(), false));
    WriteParam();
}

int32_t TGraphicLink::SideFine(const TSchrift* S) const
{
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
    return SideFine(S) / 100 * 20;
}

void TGraphicLink::RenderGraphic(QPainter& Painter, const QRect& Box, const TSchrift* S) const
{
    const QImage& picture = IsHidden(S) ? LinkPictures::Faded() : LinkPictures::Plain();
    if (picture.isNull()) {
        Painter.drawRect(Box);
        return;
    }
    Painter.drawImage(Box, picture);
}

bool TGraphicLink::ToXML(TXMLFile& Export)
{
    const QString id = TTEIServices::Current().AddSurface(StoredFileName(), Area.empty() ? nullptr : &Area);
    Export.ATag("milestone unit=\"facs\" facs=\"" + TTEIServices::Current().WideToSgml(id) + '"', XmlTag::Empty,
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
    const TFacsimileHit hit = FindFacsimile(TEIDocument, id);
    if (!hit.Found)
        return false;
    A = -1;
    Area = hit.Area;
    QString url = hit.Url;
    if (TEIAddress.startsWith(QLatin1String("file:///")))
        url = ExpandRelativePath(FileUrlToPath(TEIAddress), url);
    SetFileName(url);
    return true;
}
