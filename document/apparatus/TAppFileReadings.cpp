// Switching readings: one reading of an apparatus entry goes into the main
// text, and the main text's former reading with its witnesses goes into
// the entry. Main text, queued word changes and entries change together,
// inside the caller's undo step.
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/markup/AreaScan.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/references/TPartRefresh.h"
#include "document/text/markup/TScopedMark.h"
#include "document/text/maintext/LemmaBounds.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/entries/TVariantManager.h"

#include "core/text/PlainText.h"
#include "core/witnesses/WitnessLists.h"
#include "platform/TUserInteraction.h"

namespace {

constexpr char AppFileReadingsEntryTag[] = "{W";
constexpr int32_t ChangeReadingCaption = 476;
constexpr int32_t TooComplexText = 478;
constexpr int32_t SwitchCaption = 436;
constexpr int32_t CommentText = 437;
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

// One switch of a reading, from the entry whose tag is at Tag.
//
// The entry keeps its form: where its first reading names the witnesses of
// the lemma (a positive apparatus: no text, or the lemma's own text), that
// reading names the witnesses of the new text afterwards, and the witnesses
// of the old text are those it named besides those that no reading names.
// The marks around the lemma (its head and tail) stay in the main text
// where the reading keeps them; only what the switch takes out of the main
// text moves into the entry.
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
    bool IsLemmaReading(const TVariant& v);
    bool Rebuild();
    void MakeKeyword();
    void TakeInDelimiter();
    void ReplaceMainText();
    std::vector<TBlockMs> OldReadingWitnesses();
    void EditReadings();
    int32_t ReadingAreaEnd(size_t i);
    void RewriteLemmaReading(int32_t W1, int32_t W2);
    void PasteWords(int32_t At, int32_t W1, int32_t W2);
    int32_t FindEntry(int32_t W1, int32_t W2);
    void Append(int32_t target, const QByteArray& text);
    void AppendBlock(int32_t target, std::vector<TBlockMs> mss);
    bool WriteOldReading(int32_t target, int32_t W1, int32_t nReadings);
    bool KeepsLemmaReading() const { return FChosen != 0 && (FLemmaText || FEmptyFirst); }

    TAppFile& FApp;
    TDatei& FDoc;
    TTxtFile& FText;
    int32_t FTag;  // kept up to date while the parts change
    TScopedMark FTagMark;
    TAppEintrag FEntry;
    TVariants FReadings;
    size_t FChosen = 0;
    std::vector<TBlockMs> FChosenMss;
    std::vector<TBlockMs> FFirstMss;  // the witnesses of the first reading
    std::vector<TBlockMs> FPresent;
    bool FEmptyFirst = false;  // the first reading has no text
    bool FLemmaText = false;   // the first reading is the lemma's own text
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
    int32_t FWordShift = 0;
};

bool TReadingSwitch::Run(int32_t A)
{
    if (!ReadEntryWords(FApp, FDoc, FTag, FEntry))
        return false;
    if (!FApp.CanChangeReading(FEntry.W1, FEntry.W2)) {
        ResMessageBox(TooComplexText, ChangeReadingCaption, MsgBox::Ok | MsgBox::IconWarning);
        return false;
    }
    FApp.GetVariants(FTag, FReadings, true);
    if (ChooseReading(A) < 0 || FChosenMss.empty())
        return false;
    FindLemma();
    FFirstMss = BlockWitnesses(FApp, FReadings.front());
    FEmptyFirst = !ReadingHasText(FApp, FDoc, FReadings.front());
    FLemmaText = !FEmptyFirst && IsLemmaReading(FReadings.front());
    if (FChosen == 0 && FLemmaText && FReadings.size() > 1)
        return false;  // the lemma's own reading: the text reads it already
    FDoc.GetPresentMss(FEntry.W1, FPresent);
    if (!Rebuild()) {
        ResMessageBox(CommentText, SwitchCaption, MsgBox::Ok | MsgBox::IconWarning);
        return false;
    }
    MakeKeyword();
    if (!FKeyword.isEmpty() && FEntry.W1 <= 0)
        return false;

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
    EditReadings();
    int32_t W1 = FEntry.W1, W2 = FEntry.W2;
    if (!FCommAdd)
        W2 = FText.Pos2Wort(std::max(after - 1, 1));
    if (!FKeyword.isEmpty()) {
        W1 = FEntry.W1 - 1;
        W2 = W1;
    }
    // An addition leaves the lemma as every witness reads it: the entry
    // says no more than its first reading unless it has others.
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

    if (FApp.GetChar(AreaScan::ClosingOf(FApp, targetAt) + 3) != '\r')
        Append(targetAt, "; ");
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
    if (!FKeyword.isEmpty() && !FKeywordAfter)
        Append(targetAt, FKeyword);
    if (WriteOldReading(targetAt, W1, nReadings))
        ++W1;
    if (FKeywordAfter)
        Append(targetAt, FKeyword);
    Append(targetAt, " ");
    AppendBlock(targetAt, oldMss);
    FDoc.UpdateWordChanges();

    if (!oldDeleted) {
        TAppEintrag words = FEntry;
        if (FCommAdd) {
            FApp.ChangeEintragWords(FTag, words);
            FApp.UpdateReference(FTag);
            W1 = FEntry.W2 + 1;
            W2 = FEntry.W2 + FWordShift;
        }
        words.W1 = W1;
        words.W2 = std::max(W1, W2);
        FApp.ChangeEintragWords(targetAt, words);
        if (!FKeyword.isEmpty())
            FApp.ChangeEintragFlag(targetAt, AppFileReadingsShownFlag, true);
        FApp.UpdateReference(targetAt);
        if (!FCommAdd)
            FApp.FixEntryPosition(targetAt);
    }
    if (!oldDeleted && FTag != targetAt && (lemmaOnlyLeft || FApp.EntryIsEmpty(FTag)))
        FApp.DeleteEntry(FTag);
    return true;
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

// A reading whose text is the lemma's own.
bool TReadingSwitch::IsLemmaReading(const TVariant& v)
{
    if (v.T2 <= v.T1 || FCore2 <= FCore1)
        return false;
    const QByteArray reading =
        FApp.GetPlainString(v.T1, v.T2 - 1, 0, FDoc.InterpunktPlus(), FDoc.InterpunktMinus()).trimmed();
    return reading == FText.GetPlainString(FCore1, FCore2 - 1, 0, FDoc.InterpunktPlus(), FDoc.InterpunktMinus())
                          .trimmed();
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

// Witnesses no other reading claims read the old text, and so do those
// that the lemma's own reading names.
std::vector<TBlockMs> TReadingSwitch::OldReadingWitnesses()
{
    std::vector<TBlockMs> mss = FPresent;
    if (KeepsLemmaReading())
        UniteBlockMss(mss, FFirstMss);
    if (FCommAdd) {
        SubtractBlockMss(mss, FChosenMss);
        return mss;
    }
    for (size_t i = 0; i < FReadings.size(); ++i)
        if (i != 0 || !KeepsLemmaReading())
            SubtractBlockMss(mss, BlockWitnesses(FApp, FReadings[i]));
    TAppEintrag e;
    TVariants earlier;
    for (int32_t p = FApp.Search(0, AppFileReadingsEntryTag); p >= 0 && p < FTag; p = FApp.Search(p + 2, AppFileReadingsEntryTag)) {
        if (!ReadEntryWords(FApp, FDoc, p, e) || e.W2 < FEntry.W2)
            continue;
        FApp.GetVariants(p, earlier, true);
        for (const TVariant& v : earlier)
            SubtractBlockMss(mss, BlockWitnesses(FApp, v));
    }
    return mss;
}

// The chosen reading's area reaches to the next reading; the last one's
// past its trailing spaces and punctuation.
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
            if (i + 1 == FReadings.size())
                while (from > 1 && QByteArrayView(" .;").contains(char(FApp.GetChar(from - 1))))
                    --from;
            FApp.ExpAndInsString(from - 1, to, QByteArray(), 0, false);
        } else if (!FKeyword.isEmpty() && ReadingHasText(FApp, FDoc, v) && !(i == 0 && KeepsLemmaReading())) {
            // A keyword that follows its words ends the reading's text; one
            // that precedes them stands right before the block.
            const int32_t at = FKeywordAfter ? v.T2 : v.M1;
            FApp.ExpAndInsString(at - 1, at, FKeyword, 0, false);
        }
    }
    FApp.GetVariants(FTag, FReadings, true);
}

// The first reading names the lemma's witnesses: now those of the reading
// that became the text; after an addition the lemma stays, and they are
// added to its own. A first reading with the lemma's text takes the new
// lemma's words, block first so that the text's positions hold.
void TReadingSwitch::RewriteLemmaReading(int32_t W1, int32_t W2)
{
    TVariant first = FReadings.front();
    std::vector<TBlockMs> mss = FChosenMss;
    if (FCommAdd)
        UniteBlockMss(mss, FFirstMss);
    FApp.InsertMssBlock(first.M1, first.M2, mss, int32_t(mss.size()),
                        AppFileReadingsSiglaGroupsWithExceptions, FApp.Pos2SiglumRealm(first.M1), &FApp, &FPresent,
                        int32_t(FPresent.size()));
    if (!FLemmaText || FCommAdd)
        return;
    FApp.GetVariants(FTag, FReadings, true);
    first = FReadings.front();
    FApp.ExpAndInsString(first.T1 - 1, first.T2, QByteArray(), 0, false);
    PasteWords(first.T1, W1, W2);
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

}  // namespace

bool TAppFile::CanChangeReading(int32_t W1, int32_t W2)
{
    auto* doc = dynamic_cast<TDatei*>(Datei());
    TAppEintrag e;
    for (int32_t p = GetSynchronizePos(W1); p >= 0; p = Search(p + 2, AppFileReadingsEntryTag)) {
        if (GetAnsiString(p, p + 1) != AppFileReadingsEntryTag || !ReadEintrag(p, e, nullptr))
            break;
        if (doc != nullptr) {
            e.W1 = doc->CorrectWort(e.W1);
            e.W2 = doc->CorrectWort(e.W2);
        }
        if (e.W1 > W2)
            break;
        const bool same = e.W1 == W1 && e.W2 == W2;
        if (!same && W1 < e.W2 && e.W1 < W2)
            return false;
    }
    return true;
}

bool TAppFile::ChangeReading(int32_t A)
{
    auto* doc = dynamic_cast<TDatei*>(Datei());
    if (doc == nullptr || GetCriticus() == 0)
        return false;
    const int32_t tag = SearchUntil(AbsatzBeginn(A), std::max(A, AbsatzBeginn(A)), AppFileReadingsEntryTag);
    if (tag < 0)
        return false;
    return TReadingSwitch(*this, *doc, tag).Run(A);
}
