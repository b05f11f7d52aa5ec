/*
 * Runs the import of one VRNA text from its configuration to the parts of the document. ImportVRNA
 * reads the configuration, asks for the text, loads the text and sigla files and sets up the
 * writer; ConvertLines then feeds it line by line. The parts are written only after all lines are
 * converted, so an aborted or refused import adds none to the document.
 */
#include "convert/vrna/VrnaImport.h"

#include "convert/vrna/TVRNAChoices.h"
#include "convert/vrna/TVrnaConfig.h"
#include "convert/vrna/TVrnaTextFile.h"
#include "convert/vrna/TVrnaTextWriter.h"
#include "convert/vrna/VrnaEntries.h"
#include "core/text/LegacyCodePage.h"
#include "document/container/TQRXMainFile.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QFile>

namespace vrna_import_detail {

constexpr int32_t CaptionId = 601;
constexpr int32_t NoSiglaId = 602;
constexpr int32_t NoTextId = 604;
constexpr int32_t ProgressCaptionId = 5201;
constexpr int32_t ProgressTextId = 5202;
constexpr int32_t UnplacedId = 5203;
// Limits how many line numbers the closing message lists; the entries are still all counted.
constexpr int32_t UnplacedLinesShown = 5;

// An empty file counts as read; when the file cannot be opened, bytes is left as it was.
bool ReadWhole(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

// Only beeps and warns. Whether the import stops is up to the caller: it does without a text, but
// goes on without sigla.
void Refuse(int32_t textId)
{
    TAppContext::Current().UI().Beep();
    ResMessageBox(textId, CaptionId, MsgBox::Ok | MsgBox::IconWarning);
}

QByteArray OemNameToUtf8(const QByteArray& name)
{
    return FromOemCodePage(name).toUtf8();
}

// Bytes above 127 become the code points of the same value, 0xE1 for example U+00E1, as in
// VrnaByteTable(false).
QByteArray LatinNameToUtf8(const QByteArray& name)
{
    return QString::fromLatin1(name).toUtf8();
}

// The quotation font is handed to the dialog undefined but for italics. A negative Nr counts as no
// choice, even when Ask returns true.
TVRNAChoice AskedChoice(bool& chosen)
{
    TVRNAChoice choice;
    choice.FZitat.Undefine();
    choice.FZitat.SetFontStyle(TSchrift::fsItalic, true);
    chosen = TVRNAChoices::Current().Ask(choice) && choice.Nr >= 0;
    return choice;
}

// Entries whose lemma names no word are told once, after the import.
void ReportUnplaced(int32_t count, const QByteArrayList& lines)
{
    if (count == 0)
        return;
    QString shown = QString::fromLatin1(lines.join(", "));
    if (count > lines.size())
        shown += QStringLiteral(", ...");
    ResFmtMessageBox(UnplacedId, CaptionId, {QString::number(count), shown}, MsgBox::Ok | MsgBox::IconWarning);
}

// Each line with its entries, under the progress window; false on Abort.
bool ConvertLines(const TVrnaTextFile& file, const TVrnaConfig& config, TVrnaTextWriter& writer, int32_t& unplaced,
                  QByteArrayList& unplacedLines)
{
    const std::unique_ptr<TProgress> progress =
        TAppContext::Current().UI().OpenProgress(LoadStr(ProgressTextId), LoadStr(ProgressCaptionId), true);
    int32_t done = 0;
    // Stored numbers are at least 1, so this finds the first record whatever its number. The file
    // must hold a record, which ImportVRNA checks before.
    TVrnaTextFile::TLine line = file.Lookup(1);
    for (;;) {
        progress->Check();
        if (progress->Aborted())
            return false;
        progress->SetText(LoadStr(ProgressTextId) + u'\n' + QString::fromLatin1(config.ShowLine(line.Number)));
        // The count is not 0 here, since a file with a record has at least one line.
        progress->SetProzent(double(done) / double(file.RecordCount()));
        // LocateEntries adds to the running total. Comparing it with the value before lists a line
        // once, however many of its entries found no place.
        const int32_t before = unplaced;
        const std::vector<TVrnaEntry> entries =
            LocateEntries(vrna::SplitEntries(line.Apparatus), line, file, config, unplaced);
        if (unplaced > before && unplacedLines.size() < UnplacedLinesShown)
            unplacedLines << config.ShowLine(line.Number);
        writer.WriteLine(line.Number, line.Text, entries);
        ++done;
        // Numbers that do not rise end the text as its last line does.
        const TVrnaTextFile::TLine next = file.Lookup(line.Next);
        if (next.Number <= line.Number)
            return true;
        line = next;
    }
}

}  // namespace vrna_import_detail

bool ImportVRNA(const QString& configPath, TQRXMainFile& C)
{
    namespace d = vrna_import_detail;
    TVrnaConfig config;
    if (!config.Read(configPath) || !config.Usable())
        return false;
    bool chosen = false;
    const TVRNAChoice choice = d::AskedChoice(chosen);
    if (!chosen)
        return false;

    QByteArray textBytes;
    if (!d::ReadWhole(config.TextPath(choice.Nr), textBytes)) {
        d::Refuse(d::NoTextId);
        return false;
    }
    const TVrnaTextFile file(textBytes, config.Marker, config.Slots());
    QByteArray siglaBytes;
    std::vector<TVrnaSiglum> sigla;
    // Without the sigla file the list stays empty: the apparatus is still written, but no letter
    // in it becomes a siglum reference.
    if (d::ReadWhole(config.SiglaPath(choice.Nr), siglaBytes))
        sigla = ReadVrnaSigla(siglaBytes, config.GreekSigla);
    else
        d::Refuse(d::NoSiglaId);
    // This also catches a text file that could be read but gave no numbered line; ConvertLines
    // relies on at least one.
    if (file.Empty()) {
        d::Refuse(d::NoTextId);
        return false;
    }

    TVrnaTextWriter::TOptions options;
    choice.FZitat.ToString(nullptr, nullptr, 0, options.QuotationLetters);
    options.AddSpaces = choice.AddSpaces;
    options.GreekText = config.GreekText;
    options.GreekSigla = config.GreekSigla;
    // Greek text keeps its byte values as code points for the font; other text is read by the OEM
    // code page. The apparatus takes the OEM table in both cases.
    options.TextBytes = VrnaByteTable(!config.GreekText);
    options.ApparatusBytes = VrnaByteTable(true);
    // Must come before the writer is made, as sigla is moved into it. The name conversion follows
    // the same GreekSigla choice as the writer's references, so a siglum reads alike in both
    // parts.
    const QByteArray siglaPart = VrnaSiglaPart(sigla, config.GreekSigla ? d::LatinNameToUtf8 : d::OemNameToUtf8);
    TVrnaTextWriter writer(std::move(options), std::move(sigla));

    int32_t unplaced = 0;
    QByteArrayList unplacedLines;
    if (!d::ConvertLines(file, config, writer, unplaced, unplacedLines))
        return false;
    // Closes open spans and chapters, so it has to run before MainText is taken.
    writer.Finish();

    if (!siglaPart.isEmpty())
        C.WritePart("Sigla", siglaPart);
    C.WritePart("Text", writer.MainText() + "{S\\\\S}\r\n");
    C.WritePart("Apparatus1", writer.Apparatus() + "\r\n");
    d::ReportUnplaced(unplaced, unplacedLines);
    return true;
}
