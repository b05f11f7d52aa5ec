// The prolog, the header, the facsimile section and the CSS file.
#include "convert/css/CssAbsatz.h"
#include "convert/css/CssSchrift.h"
#include "convert/css/SgmlText.h"
#include "convert/tei/TeiProductSite.h"
#include "convert/tei/TDateiToTEI.h"
#include "convert/tei/TTEIServices.h"
#include "convert/tei/TTEIWitnessList.h"
#include "convert/tei/TeiRawTag.h"
#include "core/TPreferences.h"
#include "core/files/PathText.h"
#include "core/files/TXMLFile.h"
#include "core/files/XmlNames.h"
#include "document/TDatei.h"
#include "document/container/TExportFile.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"
#include "platform/TUserAccount.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr uint8_t TeiHeadRank = 4;
constexpr const char* TeiNamespace = "http://www.tei-c.org/ns/1.0";

QByteArray TeiQuoted(const QByteArray& name, const QByteArray& value)
{
    return ' ' + name + "=\"" + value + '"';
}

QByteArray PartId(const TAppNotFile& part)
{
    return part.IDStr().toLatin1();
}

}  // namespace

// DocType 2 gets the document type line alone; the XML declaration and the style sheet
// instructions belong to the other form and are left out.
void TDateiToTEI::WriteProlog()
{
    if (DocType == 2) {
        Fl.Append("<!DOCTYPE TEI PUBLIC \"-//TEI//DTD TEI P5//EN\" >\r\n");
        return;
    }
    Fl.Append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    if (Preferences().XMLRefXLS)
        Fl.Append("<?xml-stylesheet type=\"text/xsl\" href=\"format.xsl\" ?>\r\n");
    if (Preferences().XMLRefCSS)
        Fl.Append("<?xml-stylesheet type=\"text/css\" href=\"format.css\" ?>\r\n");
    // The bare file name is enough as a reference because CssFileName puts the style sheet into
    // the export's own directory.
    if (WantsCssFile()) {
        // A processing instruction knows no references: a quote would end the
        // pseudo-attribute and "?>" the instruction.
        QByteArray href = TeiAttributeText(QFileInfo(CssFileName()).fileName());
        href.replace('"', "%22").replace("?>", "?%3E");
        Fl.Append("<?xml-stylesheet type=\"text/css\" href=\"" + href + "\"?>\r\n");
    }
    // No DOCTYPE: TEI P5 has no DTD of its own to name, and a reader that
    // follows the name would fail on a file that is not there.
}

// The TEI element opened here stays open, since the rest of the document goes inside it, and has
// to be closed after that. The children of fileDesc follow the order that the TEI schema fixes, so
// a new statement has to be put at its proper place, not simply at the end.
void TDateiToTEI::WriteHeader()
{
    Fl.ATag(QByteArray("TEI") + TeiQuoted("xmlns", TeiNamespace), XmlTag::Opening, 0);
    Fl.ATag("teiHeader", XmlTag::Opening, 1);
    Fl.ATag("fileDesc", XmlTag::Opening, 2);
    Fl.ATag("titleStmt", XmlTag::Opening, TeiHeadRank);
    Fl.ATag("title", XmlTag::Opening, TeiHeadRank);
    // A document's description is its title (an imported edition keeps its
    // source's there); without one the file's name stands for it.
    const QString title = D.Beschreibung.trimmed().isEmpty() ? QFileInfo(FFileName).completeBaseName() : D.Beschreibung;
    Fl.Append(::WideToSgml(title, false, FPrefs));
    Fl.ATag("title", XmlTag::Closing, TeiHeadRank);
    Fl.ATag("author", XmlTag::Opening, 5);
    Fl.Append(::WideToSgml(UserDisplayName(), false, FPrefs));
    Fl.ATag("author", XmlTag::Closing, 5);
    Fl.ATag("titleStmt", XmlTag::Closing, TeiHeadRank);
    // TEI requires a publicationStmt with content, so one is written with a blank paragraph even
    // though there is nothing to state.
    Fl.ATag("publicationStmt", XmlTag::Opening, TeiHeadRank);
    Fl.ATag("p", XmlTag::Opening, TeiHeadRank);
    Fl.Append(" ");
    Fl.ATag("p", XmlTag::Closing, TeiHeadRank);
    Fl.ATag("publicationStmt", XmlTag::Closing, TeiHeadRank);
    Fl.ATag("notesStmt", XmlTag::Opening, TeiHeadRank);
    Fl.ATag("note", XmlTag::Opening, TeiHeadRank);
    Fl.Append("Created by the ");
    Fl.ATag(QByteArray("ref") + TeiQuoted("target", TeiProductSite), XmlTag::Opening, TeiHeadRank);
    Fl.Append("Lectiora");
    Fl.ATag("ref", XmlTag::Closing, TeiHeadRank);
    Fl.ATag("note", XmlTag::Closing, TeiHeadRank);
    Fl.ATag("notesStmt", XmlTag::Closing, TeiHeadRank);
    Fl.ATag("sourceDesc", XmlTag::Opening, 2);
    // A source description holds at least one paragraph or list.
    if (!TTEIWitnessList(*this, *D.Format, FPrefs).Write())
        Fl.ATag("p", XmlTag::Empty, TeiHeadRank);
    Fl.ATag("sourceDesc", XmlTag::Closing, 2);
    Fl.ATag("fileDesc", XmlTag::Closing, 2);
    WriteEncodingDesc();
    Fl.ATag("teiHeader", XmlTag::Closing, 1);
    Fl.Append("\r\n");
}

void TDateiToTEI::WriteEncodingDesc()
{
    Fl.ATag("encodingDesc", XmlTag::Opening, 2);
    // Declared under the same setting that lets WritesApp choose app elements; with another value
    // the entries come out as notes and there is no variant encoding to declare.
    if (Preferences().XMLApparatus == 0)
        Fl.ATag("variantEncoding method=\"double-end-point\" location=\"internal\"", XmlTag::Empty, 32);
    Fl.ATag("classDecl", XmlTag::Opening, TeiHeadRank);
    Fl.ATag("taxonomy xml:id=\"annotationTitles\"", XmlTag::Opening, TeiHeadRank);
    // The ids are the lower-case part ids that the body writes as the type of its app and note
    // elements, so each type finds its title here. PartsInPrintOrder names a part once, which
    // keeps its id from being declared twice.
    for (TAppNotFile* part : PartsInPrintOrder()) {
        Fl.ATag("category" + TeiQuoted("xml:id", PartId(*part).toLower()), XmlTag::Opening, TeiHeadRank);
        Fl.ATag("catDesc", XmlTag::Opening | XmlTag::CanEmpty, TeiHeadRank);
        Fl.AppendWProcess(part->Bezeichnung);
        Fl.ATag("catDesc", XmlTag::Closing, TeiHeadRank);
        Fl.ATag("category", XmlTag::Closing, TeiHeadRank);
    }
    Fl.ATag("taxonomy", XmlTag::Closing, TeiHeadRank);
    Fl.ATag("classDecl", XmlTag::Closing, TeiHeadRank);
    // Written even when renditions are switched off, hence CanEmpty.
    Fl.ATag("tagsDecl", XmlTag::Opening | XmlTag::CanEmpty, TeiHeadRank);
    if (Preferences().XMLRendition)
        WriteRenditions();
    Fl.ATag("tagsDecl", XmlTag::Closing, TeiHeadRank);
    Fl.ATag("encodingDesc", XmlTag::Closing, 2);
}

// Each kind has its own prefix: rd- for the text and the parts, rp- for ParaVorl, rf- for FontVorl
// and rm- for MargVorl. Without it, entries of ParaVorl and FontVorl that are both named Quote
// would share one xml:id, which XML requires to be unique.
void TDateiToTEI::WriteRenditions()
{
    TDateiFormat& format = *D.Format;
    const bool openType = format.OpenType();
    auto rendition = [&](const QString& id, const QByteArray& css) {
        Fl.ATag("rendition" + TeiQuoted("xml:id", TeiNCName(id)) + " scheme=\"css\"",
                XmlTag::Opening | XmlTag::CanEmpty, TeiHeadRank);
        Fl.AppendWProcess(QString::fromUtf8(css));
        Fl.ATag("rendition", XmlTag::Closing, TeiHeadRank);
    };
    rendition(QStringLiteral("rd-Text"), AbsatzTeilToCss(format.TxtFile->Ab.A[0], openType, nullptr, FPrefs));
    for (int32_t i = 1; i <= format.nNot(); ++i)
        rendition(QStringLiteral("rd-") + format.NotFile(i)->IDStr(),
                  AbsatzTeilToCss(format.NotFile(i)->Ab.A[0], openType, nullptr, FPrefs));
    for (int32_t i = 1; i <= format.nApp(); ++i)
        rendition(QStringLiteral("rd-") + format.AppFile(i)->IDStr(),
                  AbsatzTeilToCss(format.AppFile(i)->Ab.A[0], openType, nullptr, FPrefs));
    for (const TParaVorl& t : format.ParaVorl)
        rendition(QStringLiteral("rp-") + t.Name, AbsatzTeilToCss(t.A.A[0], openType, nullptr, FPrefs));
    for (const TFontVorl& t : format.FontVorl)
        rendition(QStringLiteral("rf-") + t.Name, SchriftToCss(t.S, openType, false, FPrefs));
    for (const TMargVorl& t : format.MargVorl)
        rendition(QStringLiteral("rm-") + t.Name, MarginToCss(t.M, openType, FPrefs));
}

// Depends on Surfaces having been filled beforehand; without a surface the whole section is left
// out rather than written empty.
void TDateiToTEI::WriteFacsimile()
{
    if (Surfaces.empty())
        return;
    Fl.ATag("facsimile", XmlTag::Opening, 1);
    for (const TSurface& surface : Surfaces) {
        Fl.ATag("surface", XmlTag::Opening, 1);
        QByteArray graphic = "graphic";
        if (!surface.ID.isEmpty())
            graphic += TeiQuoted("xml:id", surface.ID);
        // The path is taken relative to the export file, so both can be moved together, and
        // backslashes become the slashes that a URL uses: img\p1.jpg is written as img/p1.jpg.
        const QString url = MakeRelativePath(FFileName, surface.FN);
        graphic += TeiQuoted("url", TeiAttributeText(QString(url).replace(u'\\', u'/')));
        Fl.ATag(graphic, XmlTag::Empty, 4);
        for (const TZone& zone : surface.Zones)
            WriteZone(zone);
        Fl.ATag("surface", XmlTag::Closing, 1);
    }
    Fl.ATag("facsimile", XmlTag::Closing, 1);
}

// One polygon is the zone's own; several are zones of their own inside
// it, since "points" holds one polygon.
void TDateiToTEI::WriteZone(const TZone& zone)
{
    const QByteArray id = TeiQuoted("xml:id", zone.ID);
    // PolygonsToStr takes an array, so the single polygon is wrapped into one.
    const auto points = [](const TPolygon& polygon) {
        return TeiQuoted("points", PolygonsToStr(TPolygonArray{polygon}).toUtf8());
    };
    if (zone.Polygons.size() == 1) {
        Fl.ATag("zone" + id + points(zone.Polygons.front()), XmlTag::Empty, 4);
        return;
    }
    // Reached with several polygons or with none. The id stays on the outer zone, so that it
    // occurs once, and the inner zones have just their points; with no polygon the outer zone is
    // left empty.
    Fl.ATag("zone" + id, XmlTag::Opening, 1);
    for (const TPolygon& polygon : zone.Polygons)
        Fl.ATag("zone" + points(polygon), XmlTag::Empty, 4);
    Fl.ATag("zone", XmlTag::Closing, 1);
}

// Setting 2 calls for the file in any case, setting 1 only if FontVorl has entries to make rules
// from, and other values not at all. WriteProlog asks the same question, so the reference and the
// file have to go by this one test.
bool TDateiToTEI::WantsCssFile() const
{
    const uint8_t css = Preferences().XMLRenderCSS;
    return css == 2 || (css == 1 && D.Format->nFontVorl() > 0);
}

// completeBaseName cuts off the last suffix alone: ed.v2.xml gives ed.v2.css.
QString TDateiToTEI::CssFileName() const
{
    const QFileInfo info(FFileName);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".css"));
}

// Builds the whole sheet in memory and writes it in one go at the end. Setting 2 adds rules for
// paragraphs, parts and ParaVorl; the hi rules for FontVorl are written in either case.
void TDateiToTEI::WriteCssFile()
{
    TDateiFormat& format = *D.Format;
    const bool openType = format.OpenType();
    QByteArray css;
    auto rule = [&](const QByteArray& selector, const QByteArray& text) { css += selector + " {" + text + "}\r\n"; };
    if (Preferences().XMLRenderCSS == 2) {
        rule("p", AbsatzTeilToCss(format.TxtFile->Ab.A[0], openType, nullptr, FPrefs));
        // The lower case has to agree with the class attribute that WriteNote writes, because
        // class names in XML are matched with their case.
        for (int32_t i = 1; i <= format.nNot(); ++i)
            rule('.' + TeiNCName(format.NotFile(i)->IDStr().toLower()),
                 AbsatzTeilToCss(format.NotFile(i)->Ab.A[0], openType, nullptr, FPrefs));
        for (int32_t i = 1; i <= format.nApp(); ++i)
            rule('.' + TeiNCName(format.AppFile(i)->IDStr().toLower()),
                 AbsatzTeilToCss(format.AppFile(i)->Ab.A[0], openType, nullptr, FPrefs));
        for (const TParaVorl& t : format.ParaVorl)
            rule('.' + TeiNCName(t.Name), AbsatzTeilToCss(t.A.A[0], openType, nullptr, FPrefs));
    }
    for (const TFontVorl& t : format.FontVorl)
        rule("hi." + TeiNCName(t.Name), SchriftToCss(t.S, openType, false, FPrefs));
    // Only EFileError is caught; any other exception still reaches the caller.
    try {
        WriteExportFile(CssFileName(), css);
    } catch (const EFileError&) {
        // the export stands without its style sheet
    }
}
