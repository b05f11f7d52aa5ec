// The ordered apparatus: for every qualifying entry one line listing its
// readings by ascending number of witnesses, as a new apparatus part, an
// RTF file or the clipboard.
#include "document/text/entries/TAppFile.h"

#include "core/GeneralProcs.h"
#include "core/markup/MarkupAreas.h"
#include "core/witnesses/WitnessLists.h"
#include "document/apparatus/TAppFileMatrixReadings.h"
#include "document/TDatei.h"
#include "document/seams/TDateiShell.h"
#include "document/TDateien.h"
#include "document/container/TExportFile.h"
#include "document/seams/TDocumentOutput.h"
#include "document/seams/TExportSalemansDlg.h"
#include "document/TUmbruch.h"
#include "document/undo/TUndoDocumentFormat.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/store/TUndoSteps.h"
#include "platform/ErrorText.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace {

constexpr int32_t HelpRtfFile = 223;
constexpr int32_t StrOrderedApparatus = 1154;
constexpr int32_t StrNothingOrdered = 5700;
constexpr uint16_t OrderedFlag = 0xA0;
constexpr uint16_t QuotedFlag = 0x01;
constexpr int32_t SiglaGroupsMode = 2;     // sigla groups with exceptions
constexpr int32_t FramingTrail = 3;        // bytes after a part's last paragraph
// Paragraph, section, margins, footnote marks, commands and chapter marks
// go whole from a reading's text.
const QByteArray DroppedAreas = QByteArrayLiteral("PSIO QC");

using TReading = TAppFileMatrixReadings::TReading;

QByteArray OneLine(QByteArray text)
{
    DeleteAreas(text, DroppedAreas, int32_t(DroppedAreas.size()));
    text.replace('\r', ' ');
    text.replace("\n", "");
    return text.trimmed();
}

// The formatted text of main-text words W1..W2, without the delimiter
// after the last.
QByteArray MainTextOf(TTxtFile& text, int32_t W1, int32_t W2)
{
    int32_t p1 = 0, p2 = 0;
    text.Wort2Pos(W1, std::max(W1, W2), p1, p2);
    const int32_t last = text.GetChar(p2) == '\n' && text.GetChar(p2 - 1) == '\r' ? p2 - 2 : p2 - 1;
    return last < p1 ? QByteArray() : text.GetFormatString(p1, last);
}

// "^.[" + each digit as a siglum + "]^.^.".
QByteArray RunningNumber(int32_t n)
{
    QByteArray text = "^.[";
    for (const char digit : QByteArray::number(n))
        text += QByteArray("{V\\") + digit + "\\V}";
    return text + "]^.^.";
}

// One entry of the ordered apparatus, from the reading table of its source.
class TOrderedEntry {
public:
    TOrderedEntry(TAppFile& source, TTxtFile& text, const TAppFileMatrixReadings& table, const TSiglumRealms& realms)
        : FSource(source), FText(text), FTable(table), FRealm(TAppFile::Pos2SiglumRealm(table.Tag, realms))
    {
    }

    // The readings as the ordered apparatus lists them; false when the
    // entry does not qualify. The reading table is left as it was.
    bool Prepare(bool OnlyApp, const std::vector<TBlockMs>& chosen)
    {
        FReadings = OnlyApp ? FTable.Readings : FTable.WithTextReading();
        if (!OnlyApp)
            FAbsent = FTable.Absent();
        for (const TReading& r : FReadings)
            if (r.Uncertain)
                UniteBlockMss(FAbsent, r.Mss);
        if (OnlyApp)
            return true;
        std::vector<TBlockMs> missing = chosen;
        for (const TReading& r : FReadings)
            if (r.IsTextReading)
                SubtractBlockMss(missing, r.Mss);
        return !missing.empty();
    }

    int32_t StateCount() const
    {
        return int32_t(std::count_if(FReadings.begin(), FReadings.end(),
                                     [](const TReading& r) { return !r.Mss.empty() && !r.Uncertain; }));
    }

    QByteArray Text(int32_t runningNumber)
    {
        std::vector<TReading> sorted;
        // A reading that no chosen witness carries has nothing to list.
        std::copy_if(FReadings.begin(), FReadings.end(), std::back_inserter(sorted),
                     [](const TReading& r) { return !r.Uncertain && !r.Mss.empty(); });
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const TReading& a, const TReading& b) { return a.Mss.size() < b.Mss.size(); });
        QByteArray text = runningNumber > 0 ? RunningNumber(runningNumber) : QByteArray();
        QByteArrayList blocks, readings;
        for (TReading& r : sorted) {
            blocks += Block(r.Mss);
            readings += ReadingText(r);
        }
        text += blocks.join(" | ");
        if (!FAbsent.empty())
            text += "; \xE2\x80\xA0 " + Block(FAbsent);  // "; † "
        return text + "; " + readings.join(" | ");
    }

private:
    QByteArray Block(std::vector<TBlockMs> mss)
    {
        auto* format = static_cast<TDateiFormat*>(FSource.DateiFormat());
        return format->MssBlockToString(mss, SiglaGroupsMode, true, FRealm, FSource, FTable.Tag, nullptr, nullptr);
    }

    QByteArray ReadingText(const TReading& r)
    {
        if (r.IsTextReading)
            return OneLine(MainTextOf(FText, FTable.Entry.W1, FTable.Entry.W2));
        return r.T2 > r.T1 ? OneLine(FSource.GetFormatString(r.T1, r.T2 - 1)) : QByteArray();
    }

    TAppFile& FSource;
    TTxtFile& FText;
    const TAppFileMatrixReadings& FTable;
    int32_t FRealm;
    std::vector<TReading> FReadings;
    std::vector<TBlockMs> FAbsent;  // absent or in an uncertain reading
};

// The head of an RTF or clipboard line: the label of the entry's first
// word, with Quote lemma the words, then a TAB.
QByteArray LineHead(TAppFile& source, TDatei& D, const TAppEintrag& e, bool QuoteText)
{
    TTxtFile& text = *D.Format->TxtFile;
    auto label = [&](int32_t W) {
        QByteArray ZN;
        const int32_t pos = text.Wort2Pos(W);
        if (source.GetUsePageLines())
            text.Pos2PageZeilenNr(pos, ZN, 0, source.ChapterAndLine != 0);
        else
            text.Pos2ChapterZeilenNr(pos, ZN, 0, source.ChapterAndLine != 0);
        return ZN;
    };
    const QByteArray first = label(e.W1);
    QByteArray head = first + ' ';
    if (QuoteText) {
        const int32_t W2 = std::max(e.W1, e.W2);
        head += OneLine(text.GetFormattedWort(e.W1));
        if (W2 - e.W1 > 1) {
            const QByteArray last = label(W2);
            head += source.AppVerbindungsZeichen.toUtf8() + last.mid(D.BisWoGleich(first, last, false)) + ' ';
        } else if (W2 > e.W1) {
            head += ' ';
        }
        if (W2 > e.W1)
            head += OneLine(text.GetFormattedWort(W2));
    }
    return head + '\t';
}

// The new entry at its sorted place; where an entry of the same words is
// there already, the new one follows it.
void InsertEntry(TAppFile& part, const TAppEintrag& e, uint16_t flag, const QByteArray& text, int32_t& from)
{
    const int32_t W2 = std::max(e.W1, e.W2);
    int32_t end = part.NewReference(from, e.W1, W2, true, flag);
    if (end < 0) {
        const int32_t contentEnd = part.PosLast() - FramingTrail;
        const int32_t cr = part.SearchUntil(-end, contentEnd - 1, "\r\n");
        const int32_t at = cr >= 0 ? cr + 2 : contentEnd;
        part.InsNewReference(at, e.W1, W2, true, flag);
        part.UpdateReference(at);
        end = part.SearchUntil(at, part.PosLast() - FramingTrail - 1, "\r\n");
    }
    const QByteArray content = ' ' + text;
    part.Ins(end - 1, end, content.constData());
    from = end;
}

// Lines go in front of the part's last paragraph, which stays empty.
void AppendLine(TAppFile& part, const QByteArray& line)
{
    const int32_t lastParagraph = part.PosLast() - FramingTrail - 2;  // its CR
    const QByteArray text = line + "\r\n";
    part.Insert(lastParagraph - 1, lastParagraph, text.constData());
}

// The lines up to the last one's LF, without the empty last paragraph.
int32_t LinesEnd(TAppFile& part)
{
    return part.PosLast() - FramingTrail - 3;
}

// Page-and-line labels need the document's pagination.
void PaginateForLabels(TDatei& D)
{
    Dateien().ResetNeedUmbruch();
    D.Umbruch->GetNeed(false);
    D.Umbruch->Get();
}

// A failed export leaves the earlier file as it was.
bool WriteRtf(TAppFile& part, const QString& target)
{
    return WriteExportFile(target, [&](QIODevice& out) { return DocumentOutput().ExportRTF(part, 1, LinesEnd(part), out); });
}

// A file that cannot be written (taken, a missing folder, a full disk) is
// told with the reason; an export that stopped only beeps.
void WriteOrderedRtfTold(TAppFile& part, const QString& target)
{
    try {
        if (!WriteRtf(part, target)) {
            TAppContext::Current().UI().Beep();
            return;
        }
    } catch (const EFileError& e) {
        TAppContext::Current().UI().MessageBox(LoadStr(22) + QStringLiteral("\n\n") + FileErrorText(e), LoadStr(19),
                                               MsgBox::Ok | MsgBox::IconError);
        return;
    }
    OpenExportedFile(target);
}

// Added for an RTF file or the clipboard only: the part goes again however
// the export ends.
class TScratchPart {
public:
    TScratchPart(TDateiFormat& format, int32_t nApp) : FFormat(format), FApp(nApp) {}
    ~TScratchPart()
    {
        if (FFormat.nApp() > FApp)
            FFormat.SetNApp(uint16_t(FApp));
    }

private:
    TDateiFormat& FFormat;
    int32_t FApp;
};

}  // namespace

void TAppFile::M_ExportSalemans()
{
    auto* doc = dynamic_cast<TDatei*>(Datei());
    if (doc == nullptr)
        return;
    std::unique_ptr<TExportSalemansDlg> dlg = TExportSalemansDlg::Create(*doc);
    if (!dlg->Execute())
        return;
    QString rtf;
    if (dlg->RGType == TExportSalemansDlg::tyRTF) {
        TOpenDialogRequest R;
        R.FileName = doc->Caption() + QStringLiteral("_App");
        R.DefaultExt = QStringLiteral("rtf");
        R.Filter = QStringLiteral("Rich Text Format (*.rtf)|*.rtf");
        R.HelpContext = HelpRtfFile;
        rtf = DateiShell().SaveFileDialog(R);
        if (rtf.isEmpty())
            return;
    }
    int32_t N = 0, M = 0;
    GetApplicableRange(N, M);
    BuildOrderedApparatus(N, M, dlg->BQuoteText, dlg->BCount, dlg->BOnlyApp, dlg->SEMaxStates, dlg->SEMinStates,
                          dlg->HMss, dlg->nMss(), dlg->RGType, rtf);
}

bool TAppFile::BuildOrderedApparatus(int32_t N, int32_t M, bool QuoteText, bool Count, bool OnlyApp,
                                     int32_t MaxStates, int32_t MinStates, const std::vector<TBlockMs>& Mss,
                                     int32_t nMss, int32_t Target, const QString& RtfFile)
{
    auto* doc = dynamic_cast<TDatei*>(Datei());
    if (doc == nullptr)
        return false;
    doc->UpdateWordChanges();
    TDateiFormat& format = *doc->Format;
    const int32_t nApp = format.nApp();
    if (nApp >= TDateiFormat::MaxParts)
        return false;
    const std::vector<TBlockMs> chosen(Mss.begin(), Mss.begin() + std::clamp<int32_t>(nMss, 0, int32_t(Mss.size())));
    const TSiglumRealms realms = GetSiglumRealms();
    const bool newApparatus = Target == otNewApparatus;

    // The lines are found before anything is made, so that an apparatus
    // with nothing to list leaves the document and the clipboard alone.
    std::vector<std::pair<TAppEintrag, QByteArray>> lines;
    {
        const TBusyGuard busy;
        TAppFileMatrixReadings table(*this, *doc, chosen);
        table.Walk(N, M, [&] {
            TOrderedEntry entry(*this, *format.TxtFile, table, realms);
            if (!entry.Prepare(OnlyApp, chosen) || entry.StateCount() < MinStates || entry.StateCount() > MaxStates)
                return;
            lines.emplace_back(table.Entry, entry.Text(Count ? int32_t(lines.size()) + 1 : 0));
        });
    }
    if (lines.empty()) {
        ResMessageBox(StrNothingOrdered, StrOrderedApparatus, MsgBox::Ok | MsgBox::IconInformation);
        return false;
    }

    std::unique_ptr<TUndoDocumentFormat> undo;
    if (newApparatus) {
        undo = std::make_unique<TUndoDocumentFormat>();
        undo->Prepare1(format, -1, -1);
    }
    std::optional<TScratchPart> scratch;
    if (!newApparatus)
        scratch.emplace(format, nApp);
    format.SetNApp(uint16_t(nApp + 1));
    TAppFile& part = *format.AppFile(nApp + 1);
    part.Temporary = true;
    doc->IsDirty = true;
    if (newApparatus) {
        undo->Prepare2(format, false);
        if (doc->HasUndos())
            doc->AddUndo(std::move(undo));
    } else {
        part.InsMode = uiNever;  // the part goes again: nothing of it may stay in the undo store
    }
    const TBusyGuard busy;
    if (!newApparatus && GetUsePageLines())
        PaginateForLabels(*doc);

    int32_t from = 0;
    const uint16_t flag = uint16_t(OrderedFlag | (QuoteText ? QuotedFlag : 0));
    for (const auto& [entry, line] : lines) {
        if (newApparatus)
            InsertEntry(part, entry, flag, line, from);
        else
            AppendLine(part, LineHead(*this, *doc, entry, QuoteText) + line);
    }
    part.CleanUp(doc->CleanUpOnSaving());

    if (newApparatus) {
        part.OpenWindow();
        doc->SetUndo(TUndoSteps::OrderedApparatus, false);
    } else if (Target == otRTF) {
        WriteOrderedRtfTold(part, RtfFile);
    } else {
        part.EditCopy(1, LinesEnd(part), false);
    }
    return true;
}
