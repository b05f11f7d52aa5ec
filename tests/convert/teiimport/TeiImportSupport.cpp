/*
 * Wraps TEI snippets in a whole file, runs them through the program's import and turns the
 * resulting document into bytes that tests can compare. ImportTeiFile comes first: the readers
 * below take the document it returns and reach the main text, the other parts, the sigla and the
 * templates through its Format. TeiDocumentItems gathers these under headings, and its result is
 * searched by heading. A part, heading or export that cannot be had yields a bracketed text such
 * as "(no part)", so a failed comparison shows the reason.
 */
#include "TeiImportSupport.h"

#include "convert/TProgramImportConverters.h"
#include "convert/html/THtmlExport.h"
#include "core/TPreferences.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/entries/TNotFile.h"
#include "core/witnesses/WitnessLists.h"
#include "document/text/maintext/TTxtFile.h"
#include "convert/teiimport/TTEIFieldReader.h"
#include "document/transfer/TImportConverters.h"
#include "editor/fields/TEditorTEIFieldReader.h"
#include "platform/Errors.h"
#include "support/TestSupport.h"

#include <QRegularExpression>

// Body and header are pasted in unescaped, so they must be well-formed XML themselves. The header
// lands inside encodingDesc, after variantEncoding. The facsimile test splices its zones in by
// replacing "<text>", so that tag must stay without attributes.
QByteArray TeiImportFile(const QByteArray& body, const QByteArray& method, const QByteArray& header)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<TEI xmlns=\"http://www.tei-c.org/ns/1.0\"><teiHeader><fileDesc><sourceDesc><listWit>"
           "<witness xml:id=\"M1\">M1</witness><witness xml:id=\"M2\">M2</witness><witness xml:id=\"M3\">M3</witness>"
           "</listWit></sourceDesc></fileDesc><encodingDesc><variantEncoding method=\"" +
           method + "\" location=\"internal\"/>" + header + "</encodingDesc></teiHeader>\n<text><body>" + body +
           "</body></text></TEI>\n";
}

TDatei* ImportTeiFile(const QString& path)
{
    // Installed on every call, before the import, so a test run alone does not depend on an
    // earlier one.
    SetImportConverters(std::make_unique<TProgramImportConverters>());
    TTEIFieldReader::Install(std::make_unique<TEditorTEIFieldReader>());
    try {
        return Dateien().Import(path, false);
    } catch (const ESilentAbort&) {
        // Only ESilentAbort becomes null; other exceptions pass through to the test.
        return nullptr;
    }
}

QByteArray TeiPartText(TDatei& D, const QString& tag)
{
    TDCFile* part = tag == QLatin1String("Text") ? static_cast<TDCFile*>(D.Format->TxtFile.get())
                                                 : D.Format->AppNotFromNr(tag, false);
    if (part == nullptr)
        return "(no part)";
    QByteArray text = PartContent(*part);
    // The last mark is sought, so earlier section marks stay in the text. Parts other than the
    // main text are returned whole.
    const qsizetype section = text.lastIndexOf("{S\\");
    if (tag == QLatin1String("Text") && section >= 0)
        text.truncate(section);
    return text;
}

QByteArray TTeiDocumentItems::Of(const QString& heading) const
{
    // The first item with the heading wins, so headings must be unique. An item with empty content
    // returns empty, not "(none)".
    for (const auto& [name, content] : Items)
        if (name == heading)
            return content;
    return "(none)";
}

namespace {

QByteArray TeiItemsEntries(TAppNotFile& part)
{
    QByteArray out;
    TAppEintrag e;
    // Going on from p + 2 steps over the "{W" just found; otherwise the same mark would be found
    // for ever.
    for (int32_t p = part.Search(0, "{W"); p >= 0; p = part.Search(p + 2, "{W")) {
        if (!part.ReadEintrag(p, e, nullptr)) {
            // An unreadable entry still gets its line, so the number of lines matches the number
            // of marks.
            out += "(unreadable)\n";
            continue;
        }
        // The flag is written in hexadecimal: words 3 to 5 with flag 16 give "3-5 flag 10".
        out += QByteArray::number(e.W1) + '-' + QByteArray::number(e.W2) + " flag " +
               QByteArray::number(int(e.Flag), 16) + '\n';
    }
    return out;
}

QByteArray TeiItemsSigla(const TDateiFormat& format)
{
    QByteArray out;
    for (const TSiglum& s : format.Sigla)
        out += QByteArray::number(s.ID) + ' ' + s.Txt.toUtf8() + ": " + MsArrayToText(s.Mss).toUtf8() + '\n';
    return out;
}

QByteArray TeiItemsTemplates(const TDateiFormat& format)
{
    QByteArray out;
    // Only names are listed, so a template whose formatting changed still compares equal.
    for (const TParaVorl& t : format.ParaVorl)
        out += "paragraph " + t.Name.toUtf8() + '\n';
    for (const TFontVorl& t : format.FontVorl)
        out += "font " + t.Name.toUtf8() + '\n';
    for (const TMargVorl& t : format.MargVorl)
        out += "margin " + t.Name.toUtf8() + '\n';
    return out;
}

}  // namespace

TTeiDocumentItems TeiDocumentItems(TDatei& D)
{
    TDateiFormat& format = *D.Format;
    TTeiDocumentItems items;
    items.Items.emplace_back(QStringLiteral("Text"), TeiPartText(D, QStringLiteral("Text")));
    QByteArray parts;
    for (int32_t i = 0; i < format.DCFileCount(); ++i) {
        auto* part = dynamic_cast<TAppNotFile*>(format.DCFile(i));
        if (part == nullptr)
            continue;
        const QString tag = part->IDStr();
        items.Items.emplace_back(tag, PartContent(*part));
        // Part "A1" thus fills two items, "A1" and "A1 entries".
        items.Items.emplace_back(tag + QStringLiteral(" entries"), TeiItemsEntries(*part));
        parts += tag.toUtf8() + " \"" + part->Bezeichnung.toUtf8() + '"';
        // Purpose belongs to notes parts only; an apparatus line ends after its quoted title.
        if (auto* notes = dynamic_cast<TNotFile*>(part))
            parts += " purpose " + QByteArray::number(int(notes->Purpose));
        parts += '\n';
    }
    items.Items.emplace_back(QStringLiteral("parts"), parts);
    items.Items.emplace_back(QStringLiteral("sigla"), TeiItemsSigla(format));
    items.Items.emplace_back(QStringLiteral("templates"), TeiItemsTemplates(format));
    return items;
}

QByteArray TeiHtmlApparatus(TDatei& D, const QString& folder)
{
    Preferences().HTMLFrames = true;
    Preferences().HTMLSingleFiles = 0;
    if (!ExportHTMLPages(D, folder + QStringLiteral("/site.htm")))
        return "(no export)";
    QString page = QString::fromUtf8(ReadAll(folder + QStringLiteral("/site_na.htm")));
    // Tags vanish without leaving a blank, so "a<br>b" reads "ab".
    page.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return page.simplified().toUtf8();
}

QByteArray TeiSiglaTable(const TDateiFormat& format)
{
    QByteArray out;
    for (const TSiglum& s : format.Sigla) {
        out += s.Txt.toUtf8() + " = " + MsArrayToText(s.Mss).toUtf8();
        if (!s.Comments.isEmpty())
            out += " (" + s.Comments.toUtf8() + ')';
        out += '\n';
    }
    return out;
}
