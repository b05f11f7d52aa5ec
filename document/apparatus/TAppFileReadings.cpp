// Switching readings: one reading of an apparatus entry goes into the main
// text, and the main text's former reading with its witnesses goes into
// the entry. Main text, queued word changes and entries change together,
// inside the caller's undo step.
#include "document/TDatei.h"
#include "document/apparatus/TWitnessTexts.h"
#include "document/format/TDateiFormat.h"
#include "document/undo/TFrozenUndoSection.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/references/TPartRefresh.h"
#include "document/text/markup/TScopedMark.h"
#include "document/text/maintext/LemmaBounds.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/entries/TVariantManager.h"

#include "core/text/PlainText.h"
#include "core/witnesses/TAppEintrag.h"
#include "core/witnesses/WitnessLists.h"
#include "platform/TUserInteraction.h"

#include <QStringList>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr char AppFileReadingsEntryTag[] = "{W";
constexpr int32_t ChangeReadingCaption = 476;
constexpr int32_t SwitchCaption = 436;
constexpr int32_t CommentText = 437;
constexpr int32_t CrossingEntriesText = 5351;
constexpr int32_t WitnessTextChangedText = 5352;
constexpr int32_t ReadingWithoutWitnessText = 5353;
constexpr int32_t NestedReadingsText = 5371;
constexpr int32_t NotCriticalText = 5372;
constexpr int32_t NoEntryAtCaretText = 5373;
constexpr int32_t NoReadingAtCaretText = 5374;
constexpr int32_t ReadingNamesNoWitnessText = 5375;
// How a witness list without witnesses is written.
constexpr char EmptyWitnessListText[] = "{Fb+\\!!!\\F}";
constexpr uint16_t AppFileReadingsShownFlag = 0x01;
constexpr uint16_t OwnParagraphFlags = 0x01 | 0x04;
constexpr int32_t AppFileReadingsSiglaGroupsWithExceptions = 2;
constexpr uint8_t WordJoint = 29;

bool IsDelimiter(uint8_t b) { return b == ' ' || b == WordJoint; }

// Word numbers as they are now: a queued word change may not have reached
// the entry's tag yet.
bool ReadEntryWords(TAppFile& app, TDatei& doc, int32_t tag, TAppEintrag& entry)
{
    if (tag < 0 || !app.ReadEintrag(tag, entry, nullptr))
        return false;
    entry.W1 = doc.CorrectWort(entry.W1);
    entry.W2 = doc.CorrectWort(entry.W2);
    return true;
}

bool ReadingHasText(TAppFile& app, TDatei& doc, const TVariant& v)
{
    return v.T2 > v.T1
           && !app.GetPlainString(v.T1, v.T2 - 1, 0, doc.InterpunktPlus(), doc.InterpunktMinus())
                   .trimmed()
                   .isEmpty();
}

// The witnesses of a reading's block.
std::vector<TBlockMs> BlockWitnesses(TAppFile& app, const TVariant& v)
{
    std::vector<TBlockMs> mss;
    int32_t b1 = 0, b2 = 0, n = 0;
    if (!app.GetMssBlock(v.M1, b1, b2, mss, n))
        return {};
    mss.resize(size_t(std::clamp<int32_t>(n, 0, int32_t(mss.size()))));
    return mss;
}

// The witnesses of an entry's readings other than the lemma's own (a first
// reading without text, or with the lemma's text) and the reading Skip.
std::vector<TBlockMs> VariantWitnesses(TAppFile& app, TDatei& doc, int32_t tag, int32_t W1, int32_t W2,
                                       int32_t Skip = -1)
{
    TVariants readings;
    app.GetVariants(tag, readings, true);
    std::vector<TBlockMs> mss;
    for (size_t j = 0; j < readings.size(); ++j) {
        const TVariant& v = readings[j];
        const bool lemma = j == 0 && (!ReadingHasText(app, doc, v) || app.ReadsLemmaText(v, W1, W2));
        if (!lemma && int32_t(j) != Skip)
            UniteBlockMss(mss, BlockWitnesses(app, v));
    }
    for (TBlockMs& ms : mss)
        ms = MsToBlockMs(ms.AsMs());
    return mss;
}

std::vector<TBlockMs> CommonWitnesses(std::vector<TBlockMs> a, const std::vector<TBlockMs>& b)
{
    std::erase_if(a, [&](const TBlockMs& ms) { return !MsInBlockArray(b, ms.AsMs()); });
    for (TBlockMs& ms : a)
        ms = MsToBlockMs(ms.AsMs());
    return a;
}

// The rebuilt text without the separators the rebuilder wrote around it.
QByteArray TrimRebuilt(const QByteArray& text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && (IsDelimiter(uint8_t(text[from])) || text[from] == '\r' || text[from] == '\n'))
        ++from;
    while (to > from && (IsDelimiter(uint8_t(text[to - 1])) || text[to - 1] == '\r' || text[to - 1] == '\n'))
        --to;
    return text.mid(from, to - from);
}

// How many bytes at the start of a (at its end with fromEnd) b holds too,
// ending at a character's edge.
qsizetype SwitchKeptEdge(const QByteArray& a, const QByteArray& b, bool fromEnd)
{
    const qsizetype most = std::min(a.size(), b.size());
    const auto at = [fromEnd](const QByteArray& s, qsizetype i) { return fromEnd ? s[s.size() - 1 - i] : s[i]; };
    qsizetype n = 0;
    while (n < most && at(a, n) == at(b, n))
        ++n;
    // A UTF-8 character is kept whole or not at all.
    const auto inside = [&](qsizetype k) {
        const qsizetype edge = fromEnd ? a.size() - k : k;
        return k > 0 && edge < a.size() && (uint8_t(a[edge]) & 0xC0) == 0x80;
    };
    while (inside(n))
        --n;
    return n;
}

// Another entry of the part over words the switched entry covers: one that
// holds them all (its words follow the switch, its readings are kept as
// the witnesses read them, and the witnesses it names read nothing from
// the switched entry), or one inside them (its readings go into the
// switched entry's, and it goes).
struct TSwitchOverlap {
    int32_t Tag = 0;  // kept up to date while the parts change
    bool Inside = false;
    bool WasDirty = false;
    int32_t W1 = 0;
    int32_t W2 = 0;
    // Per reading of a holding entry: its text as it stands in place of
    // the entry's words before the switch; empty for the lemma's own.
    std::vector<QByteArray> Readings;
    std::vector<bool> LemmaReading;
};

// Why a switch was taken back: a string-table text with its arguments;
// Text 0 when it stays.
struct TSwitchRefusal {
    int32_t Text = 0;
    QStringList Args;
};

// One switch of a reading, from the entry whose tag is at Tag.
//
// The entry keeps its form: where one of its readings names the witnesses
// of the lemma (a positive apparatus: the first reading without text, or a
// reading with the lemma's own text), that reading names the witnesses of
// the new text afterwards, and the witnesses of the old text are those it
// named besides those that no reading names. The marks around the lemma
// (its head and tail) stay in the main text where the reading keeps them;
// only what the switch takes out of the main text moves into the entry.
//
// Every witness reads afterwards what it read before, as the witness
// export rebuilds it: a witness whose words under the entry another entry
// inside it changed is written with its own reading, and an entry that
// holds the switched one keeps its readings as the witnesses read them.
// A switch that cannot keep that is taken back and refused with the reason.
class TReadingSwitch {
public:
    TReadingSwitch(TAppFile& app, TDatei& doc, int32_t tag)
        : FApp(app), FDoc(doc), FText(*doc.Format->TxtFile), FTag(tag), FTagMark(app, FTag)
    {
    }
    bool Run(int32_t A);

private:
    int32_t ChooseReading(int32_t A);
    void FindLemma();
    int32_t FindLemmaReading();
    bool Rebuild();
    void MakeKeyword();
    void CollectOverlaps();
    std::vector<TBlockMs> WitnessesWithNestedReadings();
    void ReadOverlapReadings(TSwitchOverlap& o);
    void ReadOldReadings();
    void Switch();
    TSwitchRefusal Refusal(const TWitnessTexts& before, int32_t W1, int32_t emptyListsBefore);
    int32_t CountEmptyLists();
    void TakeInDelimiter();
    void ReplaceMainText();
    std::vector<TBlockMs> CoveredWitnesses();
    std::vector<TBlockMs> OldReadingWitnesses();
    void EditReadings();
    int32_t ReadingAreaEnd(size_t i);
    void RewriteLemmaReading(int32_t W1, int32_t W2);
    void PasteWords(int32_t At, int32_t W1, int32_t W2);
    int32_t FindEntry(int32_t W1, int32_t W2);
    void SeparateReading(int32_t target);
    void Append(int32_t target, const QByteArray& text);
    void AppendBlock(int32_t target, std::vector<TBlockMs> mss);
    bool WriteOldReading(int32_t target, int32_t W1, int32_t nReadings);
    void WriteOwnReadings(int32_t target, const std::vector<std::pair<QByteArray, std::vector<TBlockMs>>>& groups);
    QByteArray ReadingCore(const QByteArray& rebuilt) const;
    void DeleteInnerEntries();
    void FollowHoldingEntries();
    void FollowHoldingEntry(TSwitchOverlap& o);
    void KeepClean(int32_t tag, bool wasDirty);
    bool KeepsLemmaReading() const { return FLemmaIndex >= 0 && FChosen != size_t(FLemmaIndex) && (FLemmaText || FEmptyFirst); }

    TAppFile& FApp;
    TDatei& FDoc;
    TTxtFile& FText;
    int32_t FTag;  // kept up to date while the parts change
    TScopedMark FTagMark;
    TAppEintrag FEntry;
    TVariants FReadings;
    size_t FChosen = 0;
    std::vector<TBlockMs> FChosenMss;
    std::vector<TBlockMs> FLemmaMss;  // the witnesses of the lemma's reading
    std::vector<TBlockMs> FPresent;
    int32_t FLemmaIndex = -1;  // the reading that names the lemma's witnesses; -1: none
    bool FEmptyFirst = false;  // the first reading has no text
    bool FLemmaText = false;   // that reading is the lemma's own text
    int32_t FWords1 = 0;       // main text: the lemma's words, marks included
    int32_t FWords2 = 0;
    int32_t FCore1 = 0;        // main text: the lemma's own text
    int32_t FCore2 = 0;
    int32_t FRange1 = 0;  // main text: first byte of the range replaced
    int32_t FRange2 = 0;  // main text: after the range
    QByteArray FRebuilt;
    bool FCommAdd = false;
    QByteArray FKeyword;
    bool FKeywordAfter = false;
    bool FJoined = false;
    QByteArray FOldFragment;
    QByteArray FOldPlain;
    QByteArray FHead;  // main text: FWords1 up to FRange1, before the switch
    QByteArray FTail;  // main text: FRange2 up to FWords2, before the switch
    int32_t FWordShift = 0;
    bool FWasDirty = false;
    std::vector<std::unique_ptr<TSwitchOverlap>> FOverlaps;
    std::vector<std::unique_ptr<TScopedMark>> FOverlapMarks;
    QByteArray FMainReading;  // the old words as a witness without a reading of its own reads them
    std::vector<std::pair<TBlockMs, QByteArray>> FOwnReadings;  // witnesses that read them otherwise
    std::vector<TBlockMs> FNestedReadings;  // witnesses with readings in two nested entries here
};

bool TReadingSwitch::Run(int32_t A)
{
    if (!ReadEntryWords(FApp, FDoc, FTag, FEntry))
        return false;
    if (!FApp.CanChangeReading(FEntry.W1, FEntry.W2)) {
        ResMessageBox(CrossingEntriesText, ChangeReadingCaption, MsgBox::Ok | MsgBox::IconWarning);
        return false;
    }
    FApp.GetVariants(FTag, FReadings, true);
    // Text after the entry's lemma that is no reading has no witness block
    // the part can read (sigla typed as letters, or none at all).
    const bool inReadings = A > FApp.Search(FTag, "\\W}");
    if (ChooseReading(A) < 0 && !inReadings) {
        ResMessageBox(NoReadingAtCaretText, ChangeReadingCaption, MsgBox::Ok | MsgBox::IconWarning);
        return false;
    }
    if (FChosenMss.empty()) {
        ResMessageBox(ReadingNamesNoWitnessText, ChangeReadingCaption, MsgBox::Ok | MsgBox::IconWarning);
        return false;
    }
    FindLemma();
    FEmptyFirst = !ReadingHasText(FApp, FDoc, FReadings.front());
    FLemmaIndex = FindLemmaReading();
    FLemmaText = !FEmptyFirst && FLemmaIndex >= 0;
    if (FLemmaIndex >= 0)
        FLemmaMss = BlockWitnesses(FApp, FReadings[size_t(FLemmaIndex)]);
    if (FLemmaText && FChosen == size_t(FLemmaIndex) && FReadings.size() > 1)
        return false;  // the lemma's own reading: the text reads it already
    FDoc.GetPresentMss(FEntry.W1, FPresent);
    if (!Rebuild()) {
        ResMessageBox(CommentText, SwitchCaption, MsgBox::Ok | MsgBox::IconWarning);
        return false;
    }
    MakeKeyword();
    if (!FKeyword.isEmpty() && FEntry.W1 <= 0)
        return false;
    FWasDirty = (FApp.ReadEintragFlag(FTag) & TAppEintrag::DirtyFlag) != 0;
    CollectOverlaps();
    FNestedReadings = WitnessesWithNestedReadings();
    ReadOldReadings();

    // An entry alone at its words is switched as it stands; where entries
    // overlap, every witness's text there is compared before and after.
    if (TWitnessTexts::EntriesOver(FDoc, FEntry.W1, FEntry.W2) <= 1) {
        Switch();
        return true;
    }
    int32_t W1 = FEntry.W1, W2 = FEntry.W2;
    TWitnessTexts::OverlapWindow(FDoc, W1, W2);
    const TWitnessTexts before(FDoc, TWitnessTexts::WitnessesAround(FDoc, W1, W2), W1, W2);
    const int32_t emptyLists = CountEmptyLists();
    TSwitchRefusal refusal;
    {
        // A switch that cannot keep every witness's text is taken back whole.
        TFrozenUndoSection journal(FDoc);
        try {
            Switch();
            refusal = Refusal(before, W1, emptyLists);
        } catch (...) {
            journal.RollBack();
            throw;
        }
        if (refusal.Text != 0)
            journal.RollBack();
    }
    if (refusal.Text == 0)
        return true;
    ResFmtMessageBox(refusal.Text, ChangeReadingCaption, refusal.Args, MsgBox::Ok | MsgBox::IconWarning);
    return false;
}

// Why the switch just made must be taken back; none when it keeps every
// witness's text and leaves no witness list empty.
TSwitchRefusal TReadingSwitch::Refusal(const TWitnessTexts& before, int32_t W1, int32_t emptyListsBefore)
{
    const std::vector<TBlockMs> changed = before.Changed(FWordShift);
    if (!changed.empty()) {
        QStringList sigla;
        for (const TBlockMs& ms : changed)
            sigla << FDoc.Format->MsToSiglum(ms.AsMs());
        return {WitnessTextChangedText, {sigla.join(QStringLiteral(", "))}};
    }
    if (!FNestedReadings.empty()) {
        QStringList sigla;
        for (const TBlockMs& ms : FNestedReadings)
            sigla << FDoc.Format->MsToSiglum(ms.AsMs());
        return {NestedReadingsText, {sigla.join(QStringLiteral(", "))}};
    }
    if (CountEmptyLists() > emptyListsBefore)
        return {ReadingWithoutWitnessText, {}};
    TAppEintrag e;
    for (int32_t p = FApp.Search(0, AppFileReadingsEntryTag); p >= 0; p = FApp.Search(p + 2, AppFileReadingsEntryTag)) {
        if (!ReadEntryWords(FApp, FDoc, p, e) || e.W2 < W1)
            continue;
        if (e.W1 > FEntry.W2 + FWordShift)
            break;
        TVariants readings;
        FApp.GetVariants(p, readings, true);
        for (const TVariant& v : readings)
            if (BlockWitnesses(FApp, v).empty())
                return {ReadingWithoutWitnessText, {}};
    }
    return {};
}

// The witness lists of the part written as empty.
int32_t TReadingSwitch::CountEmptyLists()
{
    int32_t n = 0;
    for (int32_t p = FApp.Search(0, EmptyWitnessListText); p >= 0; p = FApp.Search(p + 1, EmptyWitnessListText))
        ++n;
    return n;
}

void TReadingSwitch::Switch()
{
    DeleteInnerEntries();
    if (!FKeyword.isEmpty())
        FApp.ChangeEintragFlag(FTag, AppFileReadingsShownFlag, true);
    int32_t after = FRange2, start = FRange1;
    const TScopedMark afterMark(FText, after);
    const TScopedMark startMark(FText, start);
    FOldFragment = FDoc.RangeToQRXText(FText, FRange1, FRange2, 0);
    FOldPlain = FText.GetPlainString(FRange1, FRange2 - 1, 0);
    FDoc.UpdateWordChanges();
    FApp.GetVariants(FTag, FReadings, true);  // the tags' word numbers may have grown or shrunk
    FRange1 = start;
    FRange2 = after;
    const int32_t nReadings = int32_t(FReadings.size());
    TakeInDelimiter();
    ReplaceMainText();

    std::vector<TBlockMs> oldMss = OldReadingWitnesses();
    // Witnesses whose words under the entry another entry changed are
    // written with their own reading.
    std::vector<std::pair<QByteArray, std::vector<TBlockMs>>> own;
    for (const auto& witness : FOwnReadings) {
        const TBlockMs& ms = witness.first;
        const QByteArray& reading = witness.second;
        if (!BlockMsInBlockArray(oldMss, ms))
            continue;
        SubtractBlockMss(oldMss, std::vector<TBlockMs>{ms});
        auto group = std::find_if(own.begin(), own.end(), [&](const auto& g) { return g.first == reading; });
        if (group == own.end())
            own.push_back({reading, {ms}});
        else
            group->second.push_back(ms);
    }
    EditReadings();
    int32_t W1 = FEntry.W1, W2 = FEntry.W2;
    if (!FCommAdd)
        W2 = FText.Pos2Wort(std::max(after - 1, 1));
    if (!FKeyword.isEmpty()) {
        W1 = FEntry.W1 - 1;
        W2 = W1;
    }
    // An addition leaves the lemma as every witness reads it: the entry
    // says no more than its lemma's reading unless it has others.
    const bool lemmaOnlyLeft = FCommAdd && KeepsLemmaReading() && FReadings.size() == 1;
    if (KeepsLemmaReading() && !lemmaOnlyLeft)
        RewriteLemmaReading(W1, W2);

    // The target entry takes the old reading; an existing entry for the
    // new words only when the old one keeps no reading of its own.
    bool oldDeleted = false;
    int32_t targetAt = FTag;
    if (FCommAdd) {
        const int32_t cr = FApp.ThisAbsatz(FTag);
        targetAt = cr + 2;
        FApp.InsNewReference(targetAt, FEntry.W2 + 1, FEntry.W2 + 1, true, OwnParagraphFlags);
    } else if (const int32_t existing = nReadings == 1 ? FindEntry(W1, W2) : -1; existing >= 0) {
        targetAt = existing;
        oldDeleted = true;
    }
    const TScopedMark targetMark(FApp, targetAt);
    if (oldDeleted)
        FApp.DeleteEntry(FTag);

    // Nobody left who reads the old words as the main text read them: no
    // reading for them.
    const bool writesOld = !oldMss.empty() || FCommAdd;
    if (writesOld || (FCommAdd && KeepsLemmaReading()))
        SeparateReading(targetAt);
    if (FCommAdd && KeepsLemmaReading()) {
        // The added words are the new entry's lemma, and the witnesses
        // that read them its first reading.
        if (FLemmaText) {
            PasteWords(FApp.ThisAbsatz(targetAt), FEntry.W2 + 1, FEntry.W2 + FWordShift);
            Append(targetAt, " ");
        }
        AppendBlock(targetAt, FChosenMss);
        Append(targetAt, "; ");
    }
    if (writesOld) {
        if (!FKeyword.isEmpty() && !FKeywordAfter)
            Append(targetAt, FKeyword);
        if (WriteOldReading(targetAt, W1, nReadings))
            ++W1;
        if (FKeywordAfter)
            Append(targetAt, FKeyword);
        Append(targetAt, " ");
        AppendBlock(targetAt, oldMss);
    }
    WriteOwnReadings(targetAt, own);
    FDoc.UpdateWordChanges();

    const bool leftEmpty = FTag == targetAt && FApp.EntryIsEmpty(FTag);
    if (!oldDeleted && !leftEmpty) {
        TAppEintrag words = FEntry;
        if (FCommAdd) {
            FApp.ChangeEintragWords(FTag, words);
            KeepClean(FTag, FWasDirty);
            FApp.UpdateReference(FTag);
            W1 = FEntry.W2 + 1;
            W2 = FEntry.W2 + FWordShift;
        }
        words.W1 = W1;
        words.W2 = std::max(W1, W2);
        FApp.ChangeEintragWords(targetAt, words);
        if (!FKeyword.isEmpty())
            FApp.ChangeEintragFlag(targetAt, AppFileReadingsShownFlag, true);
        KeepClean(targetAt, FWasDirty);
        FApp.UpdateReference(targetAt);
        // Among the entries at one first word the order says which is read
        // first: an entry that keeps its first word keeps its place.
        if (!FCommAdd && words.W1 != FEntry.W1)
            FApp.FixEntryPosition(targetAt);
    }
    if (!oldDeleted && (leftEmpty || (FTag != targetAt && (lemmaOnlyLeft || FApp.EntryIsEmpty(FTag)))))
        FApp.DeleteEntry(FTag);
    FollowHoldingEntries();
}

// The first reading whose text and witness block hold A; its block must
// name a witness.
int32_t TReadingSwitch::ChooseReading(int32_t A)
{
    for (size_t i = 0; i < FReadings.size(); ++i)
        if (FReadings[i].T1 <= A && A <= FReadings[i].M2) {
            FChosen = i;
            FChosenMss = BlockWitnesses(FApp, FReadings[i]);
            return int32_t(i);
        }
    return -1;
}

// The lemma's words from the start of W1 to the end of W2, and within them
// its own text, less the marks before and after it.
void TReadingSwitch::FindLemma()
{
    int32_t p2 = 0;
    FText.Wort2Pos(FEntry.W1, FEntry.W2, FWords1, p2);
    FWords2 = FText.GetChar(p2) == '\n' ? p2 - 1 : p2;
    FCore2 = std::clamp(LemmaEnd(FText, FEntry.W1, FEntry.W2), FWords1, FWords2);
    FCore1 = std::clamp(LemmaStart(FText, FEntry.W1, FEntry.W2), FWords1, FCore2);
}

// The reading that names the lemma's witnesses: a first reading without
// text, else the first with the lemma's own text; -1 when none does.
int32_t TReadingSwitch::FindLemmaReading()
{
    if (FEmptyFirst)
        return 0;
    for (size_t i = 0; i < FReadings.size(); ++i)
        if (FApp.ReadsLemmaText(FReadings[i], FEntry.W1, FEntry.W2))
            return int32_t(i);
    return -1;
}

// The reading as it stands in place of the lemma's words. What the
// rebuilt text keeps of the marks before and after the lemma stays in the
// main text untouched; the rest of the words is replaced (an omission
// takes the marks that enclosed the lemma alone, or a doubled comma).
bool TReadingSwitch::Rebuild()
{
    std::unique_ptr<TVariantManager> rebuilder = TVariantManager::CreateMarkup(FDoc, FText);
    rebuilder->SetReadingSpan(FEntry.W1, FEntry.W2);
    const TVariant& v = FReadings[FChosen];
    int32_t next = FEntry.W1;
    if (!rebuilder->GetVariant(FApp, FEntry.W1, next, FTag, v.T1, v.T2 - 1, -1, -1, FChosen != 0))
        return false;
    QByteArray rebuilt = rebuilder->Txt();
    const QByteArray head = FCore1 > FWords1 ? FText.GetAnsiString(FWords1, FCore1 - 1) : QByteArray();
    const QByteArray tail = FWords2 > FCore2 ? FText.GetAnsiString(FCore2, FWords2 - 1) : QByteArray();
    const qsizetype kept1 = SwitchKeptEdge(head, rebuilt, false);
    rebuilt.remove(0, kept1);
    const qsizetype kept2 = SwitchKeptEdge(tail, rebuilt, true);
    rebuilt.chop(kept2);
    FRange1 = FWords1 + int32_t(kept1);
    FRange2 = FWords2 - int32_t(kept2);
    FHead = head.left(kept1);
    FTail = tail.right(kept2);
    FRebuilt = TrimRebuilt(rebuilt);
    FCommAdd = rebuilder->CommAdd();
    return true;
}

// With nothing left of the lemma the old words need a word to hang on:
// the "add" keyword, or the word before the lemma.
void TReadingSwitch::MakeKeyword()
{
    if (!MarkupToPlain(FRebuilt, 0).trimmed().isEmpty())
        return;
    const TFormatAppComm& comm = FDoc.Format->AppComm;
    if (!comm.add.isEmpty()) {
        const QByteArray keyword = FDoc.Format->FormatAppComm(comm.add);
        FKeywordAfter = comm.Preceding.isEmpty();
        FKeyword = FKeywordAfter ? " " + keyword : keyword + " ";
    } else if (FEntry.W1 > 0) {
        FKeyword = FText.GetFormattedWort(FEntry.W1 - 1) + " ";
    }
}

// The other entries of the part over the switched entry's words; crossing
// ones were refused before.
void TReadingSwitch::CollectOverlaps()
{
    TAppEintrag e;
    for (int32_t p = FApp.Search(0, AppFileReadingsEntryTag); p >= 0; p = FApp.Search(p + 2, AppFileReadingsEntryTag)) {
        if (p == FTag || !ReadEntryWords(FApp, FDoc, p, e) || e.W2 < FEntry.W1)
            continue;
        if (e.W1 > FEntry.W2)
            break;
        const bool holds = e.W1 <= FEntry.W1 && e.W2 >= FEntry.W2;
        const bool inside = !holds && e.W1 >= FEntry.W1 && e.W2 <= FEntry.W2;
        if (!holds && !inside)
            continue;
        auto o = std::make_unique<TSwitchOverlap>();
        o->Tag = p;
        o->Inside = inside;
        o->WasDirty = (e.Flag & TAppEintrag::DirtyFlag) != 0;
        o->W1 = e.W1;
        o->W2 = e.W2;
        if (!inside)
            ReadOverlapReadings(*o);
        FOverlaps.push_back(std::move(o));
    }
    for (const auto& o : FOverlaps)
        FOverlapMarks.push_back(std::make_unique<TScopedMark>(FApp, o->Tag));
}

// A witness with readings in two nested entries reads only one of them in
// the rebuilt text, so the text cannot show what a switch does to the
// other: the chosen reading's witnesses that an entry holding it names
// with a reading of its own lose the chosen one, and an entry inside the
// switched one goes with the readings of witnesses that the switched entry
// or one holding it names too.
std::vector<TBlockMs> TReadingSwitch::WitnessesWithNestedReadings()
{
    std::vector<TBlockMs> holding;
    for (const auto& o : FOverlaps)
        if (!o->Inside)
            UniteBlockMss(holding, VariantWitnesses(FApp, FDoc, o->Tag, o->W1, o->W2));
    std::vector<TBlockMs> nested = CommonWitnesses(FChosenMss, holding);
    std::vector<TBlockMs> around = VariantWitnesses(FApp, FDoc, FTag, FEntry.W1, FEntry.W2, FLemmaIndex);
    UniteBlockMss(around, holding);
    for (const auto& o : FOverlaps)
        if (o->Inside)
            UniteBlockMss(nested, CommonWitnesses(VariantWitnesses(FApp, FDoc, o->Tag, o->W1, o->W2), around));
    return nested;
}

// Each reading of a holding entry as it stands in place of its words.
void TReadingSwitch::ReadOverlapReadings(TSwitchOverlap& o)
{
    TVariants readings;
    FApp.GetVariants(o.Tag, readings, true);
    for (size_t j = 0; j < readings.size(); ++j) {
        const TVariant& v = readings[j];
        const bool lemma = (j == 0 && !ReadingHasText(FApp, FDoc, v)) || (j == 0 && FApp.ReadsLemmaText(v, o.W1, o.W2));
        o.LemmaReading.push_back(lemma);
        QByteArray rebuilt;
        if (!lemma && v.T2 > v.T1) {
            std::unique_ptr<TVariantManager> rebuilder = TVariantManager::CreateMarkup(FDoc, FText);
            rebuilder->SetReadingSpan(o.W1, o.W2);
            int32_t next = o.W1;
            if (rebuilder->GetVariant(FApp, o.W1, next, o.Tag, v.T1, v.T2 - 1, -1, -1, j != 0))
                rebuilt = rebuilder->Txt();
        }
        o.Readings.push_back(rebuilt);
    }
}

// How each witness that may read the old words reads them, before the
// switch: the main text's words, or a reading that an entry inside the
// switched one gives it.
void TReadingSwitch::ReadOldReadings()
{
    FMainReading = TWitnessTexts::MainReading(FDoc, FEntry.W1, FEntry.W2);
    if (std::none_of(FOverlaps.begin(), FOverlaps.end(), [](const auto& o) { return o->Inside; }))
        return;
    std::vector<TBlockMs> mss = FPresent;
    UniteBlockMss(mss, FLemmaMss);
    for (const TBlockMs& m : mss) {
        const TBlockMs ms = MsToBlockMs(m.AsMs());
        const QByteArray reading = TWitnessTexts::Reading(FDoc, ms, FEntry.W1, FEntry.W2);
        if (reading != FMainReading)
            FOwnReadings.push_back({ms, reading});
    }
}

// An entry inside the switched one has no witness left to read it: those
// that read the new text read no reading there, and the others are named
// in the switched entry with their whole reading.
void TReadingSwitch::DeleteInnerEntries()
{
    for (auto it = FOverlaps.rbegin(); it != FOverlaps.rend(); ++it)
        if ((*it)->Inside)
            FApp.DeleteEntry((*it)->Tag);
}

// The entries that hold the switched one read their words anew; a reading
// that no longer stands as it stood is written out as its witnesses read
// it, the lemma's own reading takes the new words.
void TReadingSwitch::FollowHoldingEntries()
{
    for (const auto& o : FOverlaps)
        if (!o->Inside)
            FollowHoldingEntry(*o);
}

void TReadingSwitch::FollowHoldingEntry(TSwitchOverlap& o)
{
    TAppEintrag e;
    if (!ReadEntryWords(FApp, FDoc, o.Tag, e))
        return;
    TVariants readings;
    FApp.GetVariants(o.Tag, readings, true);
    for (size_t j = std::min(readings.size(), o.Readings.size()); j-- > 0;) {
        const TVariant& v = readings[j];
        if (o.LemmaReading[j]) {
            if (v.T2 <= v.T1)
                continue;
            FApp.ExpAndInsString(v.T1 - 1, v.T2, QByteArray(), 0, false);
            PasteWords(v.T1, e.W1, e.W2);
            continue;
        }
        if (o.Readings[j].isEmpty())
            continue;
        std::unique_ptr<TVariantManager> rebuilder = TVariantManager::CreateMarkup(FDoc, FText);
        rebuilder->SetReadingSpan(e.W1, e.W2);
        int32_t next = e.W1;
        if (!rebuilder->GetVariant(FApp, e.W1, next, o.Tag, v.T1, v.T2 - 1, -1, -1, j != 0)
            || rebuilder->Txt() == o.Readings[j])
            continue;
        // The marks around the entry's words stay in the main text.
        int32_t p1 = 0, p2 = 0;
        FText.Wort2Pos(e.W1, e.W2, p1, p2);
        const int32_t end = FText.GetChar(p2) == '\n' ? p2 - 1 : p2;
        const int32_t core2 = std::clamp(LemmaEnd(FText, e.W1, e.W2), p1, end);
        const int32_t core1 = std::clamp(LemmaStart(FText, e.W1, e.W2), p1, core2);
        QByteArray reading = o.Readings[j];
        const QByteArray head = core1 > p1 ? FText.GetAnsiString(p1, core1 - 1) : QByteArray();
        const QByteArray tail = end > core2 ? FText.GetAnsiString(core2, end - 1) : QByteArray();
        reading.remove(0, SwitchKeptEdge(head, reading, false));
        reading.chop(SwitchKeptEdge(tail, reading, true));
        reading = TrimRebuilt(reading);
        if (MarkupToPlain(reading, 0).trimmed().isEmpty())
            reading = FDoc.Format->FormatAppComm(FDoc.Format->AppComm.om);
        FApp.ExpAndInsString(v.T1 - 1, v.T2, reading, 0, false);
    }
    KeepClean(o.Tag, o.WasDirty);
    FApp.UpdateReference(o.Tag);
}

// The switch rewrote the entry for its new words: the mark of an entry
// whose words changed under it stays off unless it was there before.
void TReadingSwitch::KeepClean(int32_t tag, bool wasDirty)
{
    if (!wasDirty && (FApp.ReadEintragFlag(tag) & TAppEintrag::DirtyFlag) != 0)
        FApp.ChangeEintragFlag(tag, TAppEintrag::DirtyFlag, false);
}

// An omission takes one delimiter along, so that no double space stays:
// the one before it, unless a mark stands there; else the one after it.
void TReadingSwitch::TakeInDelimiter()
{
    if (!MarkupToPlain(FRebuilt, 0).trimmed().isEmpty())
        return;
    if (FRange1 > 1 && IsDelimiter(FText.GetChar(FRange1 - 1))) {
        --FRange1;
        FJoined = FText.GetChar(FRange1) == WordJoint;
    } else if (IsDelimiter(FText.GetChar(FRange2))) {
        ++FRange2;
    }
}
void TReadingSwitch::ReplaceMainText()
{
    const int32_t last = FText.PosLast() - 1;
    const int32_t wordsBefore = FText.Pos2Wort(last);
    const int32_t oldEnd = FText.Pos2Wort(std::max(FRange2 - 1, FRange1));
    // Unmonitored, the text change records no queue of its own: undo needs
    // the queue as it stands now to take the word change back with the text.
    FDoc.AddWordChangesUndo();
    {
        // The document is told the word shift as one change instead.
        const PartRefresh::TMonitorWordsOff unmonitored(&FText);
        FText.ExpAndInsString(FRange1 - 1, FRange2, FRebuilt, 0, false);
    }
    FWordShift = FText.Pos2Wort(FText.PosLast() - 1) - wordsBefore;
    FDoc.ChangeWords(TChangeWord{FEntry.W1, oldEnd, oldEnd + FWordShift});
}

// The witnesses that an entry holding the switched one names with a
// reading of its own: that entry gives their text, this one nothing.
std::vector<TBlockMs> TReadingSwitch::CoveredWitnesses()
{
    std::vector<TBlockMs> covered;
    TVariants readings;
    for (const auto& o : FOverlaps) {
        if (o->Inside)
            continue;
        FApp.GetVariants(o->Tag, readings, true);
        for (size_t j = 0; j < readings.size(); ++j)
            if (j >= o->LemmaReading.size() || !o->LemmaReading[j])
                UniteBlockMss(covered, BlockWitnesses(FApp, readings[j]));
    }
    return covered;
}

// Witnesses no other reading claims read the old text, and so do those
// that the lemma's own reading names.
std::vector<TBlockMs> TReadingSwitch::OldReadingWitnesses()
{
    std::vector<TBlockMs> mss = FPresent;
    if (FCommAdd) {
        if (KeepsLemmaReading())
            UniteBlockMss(mss, FLemmaMss);
        SubtractBlockMss(mss, FChosenMss);
        return mss;
    }
    SubtractBlockMss(mss, CoveredWitnesses());
    if (KeepsLemmaReading())
        UniteBlockMss(mss, FLemmaMss);
    for (size_t i = 0; i < FReadings.size(); ++i)
        if (int32_t(i) != FLemmaIndex || !KeepsLemmaReading())
            SubtractBlockMss(mss, BlockWitnesses(FApp, FReadings[i]));
    return mss;
}

// The chosen reading's area reaches to the next reading; the last one's
// past its trailing spaces and punctuation, and back over the separator
// before it.
int32_t TReadingSwitch::ReadingAreaEnd(size_t i)
{
    if (i + 1 < FReadings.size())
        return std::min(FReadings[i + 1].T1, FReadings[i + 1].M1);
    int32_t end = std::max(FReadings[i].T2, FReadings[i].M2 + 1);
    const int32_t limit = FApp.ThisAbsatz(end);
    while (end < limit && QByteArrayView(" .,:;").contains(char(FApp.GetChar(end))))
        ++end;
    return end;
}

// Last to first, so that the earlier readings' positions hold.
void TReadingSwitch::EditReadings()
{
    for (size_t i = FReadings.size(); i-- > 0;) {
        const TVariant& v = FReadings[i];
        if (i == FChosen) {
            int32_t from = std::min(v.T1, v.M1);
            const int32_t to = ReadingAreaEnd(i);
            if (i + 1 == FReadings.size()) {
                // The separator before the last reading goes with it,
                // whichever it is.
                // A block may end on the separator after it.
                const int32_t limit = i > 0 ? FReadings[i - 1].M1 + 1 : 1;
                const QByteArrayView separators = i > 0 ? QByteArrayView(" .,:;") : QByteArrayView(" .;");
                while (from > limit && separators.contains(char(FApp.GetChar(from - 1))))
                    --from;
            }
            FApp.ExpAndInsString(from - 1, to, QByteArray(), 0, false);
        } else if (!FKeyword.isEmpty() && ReadingHasText(FApp, FDoc, v) && !(int32_t(i) == FLemmaIndex && KeepsLemmaReading())) {
            // A keyword that follows its words ends the reading's text; one
            // that precedes them stands right before the block.
            const int32_t at = FKeywordAfter ? v.T2 : v.M1;
            FApp.ExpAndInsString(at - 1, at, FKeyword, 0, false);
        }
    }
    FApp.GetVariants(FTag, FReadings, true);
}

// The lemma's reading names the lemma's witnesses: now those of the
// reading that became the text; after an addition the lemma stays, and
// they are added to its own. A reading with the lemma's text takes the new
// lemma's words, block first so that the text's positions hold.
void TReadingSwitch::RewriteLemmaReading(int32_t W1, int32_t W2)
{
    // The chosen reading before it has gone.
    const size_t at = size_t(FLemmaIndex) - (FChosen < size_t(FLemmaIndex) ? 1 : 0);
    if (at >= FReadings.size())
        return;
    TVariant lemma = FReadings[at];
    std::vector<TBlockMs> mss = FChosenMss;
    if (FCommAdd)
        UniteBlockMss(mss, FLemmaMss);
    FApp.InsertMssBlock(lemma.M1, lemma.M2, mss, int32_t(mss.size()),
                        AppFileReadingsSiglaGroupsWithExceptions, FApp.Pos2SiglumRealm(lemma.M1), &FApp, &FPresent,
                        int32_t(FPresent.size()));
    if (!FLemmaText || FCommAdd)
        return;
    FApp.GetVariants(FTag, FReadings, true);
    lemma = FReadings[at];
    FApp.ExpAndInsString(lemma.T1 - 1, lemma.T2, QByteArray(), 0, false);
    PasteWords(lemma.T1, W1, W2);
    FApp.GetVariants(FTag, FReadings, true);
}

// The own text of main-text words W1..W2 (without the marks around it),
// pasted into the part at At with its markup.
void TReadingSwitch::PasteWords(int32_t At, int32_t W1, int32_t W2)
{
    if (W2 < W1)
        return;
    const int32_t end = LemmaEnd(FText, W1, W2);
    const int32_t start = std::min(LemmaStart(FText, W1, W2), end);
    if (start < end)
        FDoc.PasteFragment(FApp, FDoc.RangeToQRXText(FText, start, end, 0), FDoc.DateiID(), false, At, false);
}

// Another entry for exactly W1..W2, looked for backwards from the entry,
// then forwards; -1 when none.
int32_t TReadingSwitch::FindEntry(int32_t W1, int32_t W2)
{
    TAppEintrag e;
    for (int32_t p = FTag >= 1 ? FApp.SearchBack(FTag - 1, AppFileReadingsEntryTag) : -1; p >= 0;
         p = p >= 1 ? FApp.SearchBack(p - 1, AppFileReadingsEntryTag) : -1)
        if (ReadEntryWords(FApp, FDoc, p, e) && e.W1 == W1 && e.W2 == W2)
            return p;
    for (int32_t p = FApp.Search(FTag + 2, AppFileReadingsEntryTag); p >= 0; p = FApp.Search(p + 2, AppFileReadingsEntryTag))
        if (ReadEntryWords(FApp, FDoc, p, e) && e.W1 == W1 && e.W2 == W2)
            return p;
    return -1;
}

// Before a reading written at the end of the target's paragraph: "; "
// when readings stand there already.
void TReadingSwitch::SeparateReading(int32_t target)
{
    if (FApp.GetChar(AreaScan::ClosingOf(FApp, target) + 3) != '\r')
        Append(target, "; ");
}

void TReadingSwitch::Append(int32_t target, const QByteArray& text)
{
    const int32_t cr = FApp.ThisAbsatz(target);
    FApp.ExpAndInsString(cr - 1, cr, text, 0, false);
}

void TReadingSwitch::AppendBlock(int32_t target, std::vector<TBlockMs> mss)
{
    const int32_t cr = FApp.ThisAbsatz(target);
    FApp.InsertMssBlock(cr, cr - 1, mss, int32_t(mss.size()), AppFileReadingsSiglaGroupsWithExceptions,
                        FApp.Pos2SiglumRealm(cr), &FApp, &FPresent, int32_t(FPresent.size()));
}

// The old words at the end of the target's paragraph; true when W1 moves
// on because the text already reads them there.
bool TReadingSwitch::WriteOldReading(int32_t target, int32_t W1, int32_t nReadings)
{
    const QByteArray om = FDoc.Format->FormatAppComm(FDoc.Format->AppComm.om);
    if (FKeyword.isEmpty() && nReadings == 1 && !FCommAdd && FText.GetWort(W1) == FOldPlain) {
        Append(target, om);
        return true;
    }
    if (FCommAdd) {
        Append(target, om);
        return false;
    }
    if (FJoined)
        Append(target, "-");
    FDoc.PasteFragment(FApp, FOldFragment, FDoc.DateiID(), false, FApp.ThisAbsatz(target), false);
    return false;
}

// The readings of witnesses whose words under the entry another entry
// changed, each with its witnesses, after the old words.
void TReadingSwitch::WriteOwnReadings(int32_t target,
                                      const std::vector<std::pair<QByteArray, std::vector<TBlockMs>>>& groups)
{
    for (const auto& [reading, mss] : groups) {
        SeparateReading(target);
        QByteArray core = ReadingCore(reading);
        if (MarkupToPlain(core, 0).trimmed().isEmpty())
            core = FDoc.Format->FormatAppComm(FDoc.Format->AppComm.om);
        Append(target, core + " ");
        AppendBlock(target, mss);
    }
}

// A witness's reading of the lemma's words less the marks the main text
// keeps around the replaced range.
QByteArray TReadingSwitch::ReadingCore(const QByteArray& rebuilt) const
{
    QByteArray core = rebuilt;
    if (!FHead.isEmpty() && core.startsWith(FHead))
        core.remove(0, FHead.size());
    if (!FTail.isEmpty() && core.endsWith(FTail))
        core.chop(FTail.size());
    return TrimRebuilt(core);
}

}  // namespace

// Entries that hold the words or lie inside them follow the switch; one
// that crosses them (starts outside and ends inside, or the other way
// round) cannot.
bool TAppFile::CanChangeReading(int32_t W1, int32_t W2)
{
    auto* doc = dynamic_cast<TDatei*>(Datei());
    TAppEintrag e;
    for (int32_t p = Search(0, AppFileReadingsEntryTag); p >= 0; p = Search(p + 2, AppFileReadingsEntryTag)) {
        if (!ReadEintrag(p, e, nullptr))
            continue;
        if (doc != nullptr) {
            e.W1 = doc->CorrectWort(e.W1);
            e.W2 = doc->CorrectWort(e.W2);
        }
        if (e.W1 > W2)
            break;
        const bool crossesStart = e.W1 < W1 && e.W2 >= W1 && e.W2 < W2;
        const bool crossesEnd = e.W1 > W1 && e.W1 <= W2 && e.W2 > W2;
        if (crossesStart || crossesEnd)
            return false;
    }
    return true;
}

bool TAppFile::ChangeReading(int32_t A)
{
    auto* doc = dynamic_cast<TDatei*>(Datei());
    if (doc == nullptr)
        return false;
    if (GetCriticus() == 0) {
        ResMessageBox(NotCriticalText, ChangeReadingCaption, MsgBox::Ok | MsgBox::IconWarning);
        return false;
    }
    const int32_t tag = SearchUntil(AbsatzBeginn(A), std::max(A, AbsatzBeginn(A)), AppFileReadingsEntryTag);
    if (tag < 0) {
        ResMessageBox(NoEntryAtCaretText, ChangeReadingCaption, MsgBox::Ok | MsgBox::IconWarning);
        return false;
    }
    return TReadingSwitch(*this, *doc, tag).Run(A);
}
