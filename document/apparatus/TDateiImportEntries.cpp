// Importing the apparatus and notes entries of another copy of the same
// edition: entry by entry, where the words read the same in both main
// texts, appended as they stand or merged reading by reading.
#include "document/TDatei.h"

#include "document/seams/TDateiShell.h"
#include "document/TDateien.h"
#include "document/undo/TFrozenUndoSection.h"
#include "document/apparatus/TMergeAppModel.h"
#include "document/format/TDateiFormat.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"
#include "platform/TEscapeCheck.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QFileInfo>
#include <algorithm>
#include <climits>

namespace {

constexpr int32_t StrApparatusTransfer = 276;
constexpr int32_t StrTextsDiffer = 277;
constexpr int32_t StrTransferred = 278;
constexpr int32_t StrImporting = 279;
constexpr int32_t HelpImportNotes = 220;
// Longer word ranges are compared by their first and last word only.
constexpr int32_t LongRangeBytes = 2001;
constexpr char DateiImportEntriesEntryTag[] = "{W";
constexpr char WitnessJoin[] = ", ";

// The words W1..W2 of a main text as the comparison reads them.
QByteArray WordRangeText(TTxtFile& text, int32_t W1, int32_t W2)
{
    int32_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    text.Wort2Pos(W1, a1, a2);
    text.Wort2Pos(std::max(W1, W2), b1, b2);
    QByteArray plain = b2 - a1 + 1 < LongRangeBytes
                           ? text.GetPlainString(a1, b2, 0)
                           : text.GetPlainString(a1, a2, 0) + '\x01' + text.GetPlainString(b1, b2, 0);
    return plain.replace("^-", "").replace("^!", "");
}

// A reading's text as plain text without surrounding blanks and control
// characters, the form in which readings of two entries are the same.
QByteArray ReadingKey(TAppFile& part, const TVariant& v)
{
    const QByteArray plain = v.T2 > v.T1 ? part.GetPlainString(v.T1, v.T2 - 1, 0) : QByteArray();
    qsizetype from = 0, to = plain.size();
    while (from < to && uint8_t(plain[from]) <= ' ')
        ++from;
    while (to > from && uint8_t(plain[to - 1]) <= ' ')
        --to;
    return plain.mid(from, to - from);
}

// Inserts PC before byte at of part T.
void InsertAt(TDCFile& T, int32_t at, const QByteArray& PC)
{
    T.Ins(at - 1, at, PC.constData());
}

// One import from Source into Target: the counters over all parts.
class TEntryTransfer {
public:
    TEntryTransfer(TDatei& target, TDatei& source, int32_t algorithm)
        : FTarget(target), FSource(source), FAlgorithm(algorithm)
    {
    }

    void Part(TAppNotFile& T, TAppNotFile& P);
    void Report() const;

    int32_t Transferred = 0;
    int32_t Mismatched = 0;
    int32_t FirstMismatch = INT32_MAX;  // 1 + the first word of the first mismatching entry
    bool Aborted = false;

private:
    bool WordsMatch(const TAppEintrag& e);
    void Entry(TAppNotFile& T, TAppNotFile& P, int32_t tag, const TAppEintrag& e);
    void Append(TAppNotFile& T, int32_t targetTag, bool existed, TAppNotFile& P, int32_t tag);
    void Merge(TAppFile& T, int32_t targetTag, TAppFile& P, const TVariants& source);
    QByteArray Separator() const { return FTarget.Format->AppComm.SeparatorQRX(); }

    TDatei& FTarget;
    TDatei& FSource;
    int32_t FAlgorithm;
};

void TEntryTransfer::Part(TAppNotFile& T, TAppNotFile& P)
{
    if (T.ReadOnly)
        return;
    const int32_t length = std::max(P.PosLast(), 1);
    int32_t shown = -length;
    TAppEintrag e;
    for (int32_t p = P.Search(0, DateiImportEntriesEntryTag); p >= 0 && !Aborted; p = P.Search(p + 2, DateiImportEntriesEntryTag)) {
        if (int64_t(p - shown) * 100 >= length) {
            shown = p;
            DateiShell().SetStatusGauge(int32_t(int64_t(p) * 100 / length));
        }
        if (P.ReadEintrag(p, e, nullptr))
            Entry(T, P, p, e);
        Aborted = PeekEscape(1);
    }
}

bool TEntryTransfer::WordsMatch(const TAppEintrag& e)
{
    return WordRangeText(*FTarget.Format->TxtFile, e.W1, e.W2) == WordRangeText(*FSource.Format->TxtFile, e.W1, e.W2);
}

void TEntryTransfer::Entry(TAppNotFile& T, TAppNotFile& P, int32_t tag, const TAppEintrag& e)
{
    if (!WordsMatch(e)) {
        ++Mismatched;
        FirstMismatch = std::min(FirstMismatch, e.W1 + 1);
        return;
    }
    ++Transferred;
    const int32_t r = T.NewReference(0, e.W1, std::max(e.W1, e.W2), true, e.Flag);
    const bool existed = r < 0;
    const int32_t targetTag = existed ? -r : T.GetRelevantReference(r);
    auto* targetApp = dynamic_cast<TAppFile*>(&T);
    auto* sourceApp = dynamic_cast<TAppFile*>(&P);
    // A new entry has no readings to merge with, and a source entry without
    // witness blocks no readings to merge: either comes over whole.
    TVariants readings;
    if (FAlgorithm == TMergeAppModel::Merge && existed && targetApp != nullptr && sourceApp != nullptr &&
        sourceApp->GetVariants(tag, readings, true) > 0)
        Merge(*targetApp, targetTag, *sourceApp, readings);
    else
        Append(T, targetTag, existed, P, tag);
}

// The source entry's text after its lemma goes to the end of the target
// entry, after the separator when the entry was there before. Blanks
// leading the text are left out after a separator, which brings its own.
void TEntryTransfer::Append(TAppNotFile& T, int32_t targetTag, bool existed, TAppNotFile& P, int32_t tag)
{
    const int32_t closing = AreaScan::ClosingOf(P, tag);
    if (closing < 0)
        return;
    int32_t from = closing + 3;
    const int32_t to = P.GetReferenceEnd(tag) + 1;
    if (existed)
        while (from < to && P.GetChar(from) == ' ')
            ++from;
    if (from >= to)
        return;
    int32_t at = T.GetReferenceEnd(targetTag) + 1;
    if (existed) {
        const QByteArray separator = Separator();
        InsertAt(T, at, separator);
        at += int32_t(separator.size());
    }
    T.InsertFromDCFile(P, from, to, at);
}

// Equal readings are joined by their witnesses; the source's other
// readings follow at the end of the entry. Readings are taken with empty
// ones, so that no witness block of the source is lost. Working from the
// last place to the first keeps the places still to come where they were.
void TEntryTransfer::Merge(TAppFile& T, int32_t targetTag, TAppFile& P, const TVariants& source)
{
    TVariants target;
    T.GetVariants(targetTag, target, true);
    std::vector<int32_t> match(source.size(), -1);
    for (size_t i = 0; i < source.size(); ++i) {
        const QByteArray key = ReadingKey(P, source[i]);
        for (size_t j = 0; j < target.size() && match[i] < 0; ++j)
            if (ReadingKey(T, target[j]) == key)
                match[i] = int32_t(j);
    }
    for (int32_t j = int32_t(target.size()) - 1; j >= 0; --j) {
        const int32_t at = target[size_t(j)].M2 + 1;
        for (int32_t i = int32_t(source.size()) - 1; i >= 0; --i) {
            if (match[size_t(i)] != j)
                continue;
            InsertAt(T, at, WitnessJoin);
            T.InsertFromDCFile(P, source[size_t(i)].M1, source[size_t(i)].M2 + 1, at + int32_t(sizeof WitnessJoin) - 1);
        }
    }
    const int32_t end = T.GetReferenceEnd(targetTag) + 1;
    const QByteArray separator = Separator();
    for (int32_t i = int32_t(source.size()) - 1; i >= 0; --i) {
        if (match[size_t(i)] >= 0)
            continue;
        InsertAt(T, end, separator);
        T.InsertFromDCFile(P, source[size_t(i)].T1, source[size_t(i)].M2 + 1, end + int32_t(separator.size()));
    }
}

void TEntryTransfer::Report() const
{
    const uint32_t flags = MsgBox::Ok | MsgBox::IconInformation;
    if (Mismatched == 0)
        ResFmtMessageBox(StrTransferred, StrApparatusTransfer, {QString::number(Transferred)}, flags);
    else
        ResFmtMessageBox(StrTextsDiffer, StrApparatusTransfer,
                         {QString::number(Transferred), QString::number(Transferred + Mismatched),
                          QString::number(FirstMismatch)},
                         flags);
}

// The notes parts first, then the apparatus parts, each with the part of
// the same number.
void TransferParts(TDatei& target, TDatei& source, const TMergeAppModel& choice, TEntryTransfer& transfer)
{
    TDateiFormat& F = *target.Format;
    TDateiFormat& S = *source.Format;
    for (int32_t n = 1; n <= std::min(F.nNot(), S.nNot()) && !transfer.Aborted; ++n)
        if (choice.GetDoNot(n))
            transfer.Part(*F.NotFile(n), *S.NotFile(n));
    for (int32_t n = 1; n <= std::min(F.nApp(), S.nApp()) && !transfer.Aborted; ++n)
        if (choice.GetDoApp(n))
            transfer.Part(*F.AppFile(n), *S.AppFile(n));
}

// While an import runs: the source stays loaded for the target, the
// target's windows wait, the status line tells how to stop. All of it is
// undone on the way out, also after an exception.
class TImportScope {
public:
    TImportScope(TDatei& target, TDatei& source) : FTarget(target), FSource(source)
    {
        FTarget.IncWindowUpdates(1);
        DateiShell().SetStatusLine(LoadStr(StrImporting));
    }
    ~TImportScope()
    {
        // Releasing the target itself would close it when it is not shown.
        if (&FSource == &FTarget)
            std::erase(FTarget.MayUse, &FTarget);
        else
            Dateien().Release(&FSource, nullptr);
        FTarget.IncWindowUpdates(-1);
        FTarget.Update();
        DateiShell().SetStatusGauge(0);
        DateiShell().SetStatusLine(QString());
    }
    TImportScope(const TImportScope&) = delete;
    TImportScope& operator=(const TImportScope&) = delete;

private:
    TDatei& FTarget;
    TDatei& FSource;
};

}  // namespace

void TDatei::M_ImportApparatus(const QString& FN)
{
    TDatei* S = Dateien().Get(FN, false, this);
    const TImportScope scope(*this, *S);
    if (S == this)
        return;
    TMergeAppModel choice;
    if (!DateiShell().MergeAppDialog(*this, *S, choice))
        return;
    // Entries are placed by their current word numbers.
    UpdateWordChanges();
    TEntryTransfer transfer(*this, *S, choice.GetAlgorithm());
    {
        // A stopped or failed import is taken back whole; a completed one
        // stays in the caller's step.
        TFrozenUndoSection journal(*this);
        try {
            TransferParts(*this, *S, choice, transfer);
        } catch (...) {
            journal.RollBack();
            throw;
        }
        if (transfer.Aborted) {
            journal.RollBack();
            return;
        }
    }
    transfer.Report();
}

void TDatei::M_ImportApparatusFromFile()
{
    TOpenDialogRequest R;
    R.DefaultExt = QStringLiteral("qrx");
    R.Filter = QStringLiteral("Lectiora (*.qrx)|*.qrx");
    R.Title = LoadStr(StrApparatusTransfer);
    R.HelpContext = HelpImportNotes;
    const QString file = DateiShell().OpenDialog(R);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    try {
        M_ImportApparatus(file);
    } catch (const std::exception&) {
        // Loading failures have been told; the import itself is taken back.
    }
}
