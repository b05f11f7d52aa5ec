#include "document/apparatus/TWitnessWalk.h"

#include "core/text/PlainText.h"
#include "core/witnesses/TAppEintrag.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/sync/TMssListUpdater.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TVariantManager.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TEscapeCheck.h"
#include "platform/TUserInteraction.h"

#include <algorithm>
#include <climits>

namespace {

constexpr char WalkLacunaMark[] = "[. . .]";

}  // namespace

// An apparatus part as the walk passes its entries in the order of their
// tags, which is the order of their first words.
class TWitnessWalk::TEntryCursor {
public:
    explicit TEntryCursor(TAppFile& app) : FApp(&app) {}
    TAppFile& App() const { return *FApp; }

    // The tags of the entries whose first word is W, in their order; the
    // cursor moves on past them. Entries before W are passed over.
    std::vector<TAppEintrag> EntriesAt(int32_t W, std::vector<int32_t>& tags)
    {
        std::vector<TAppEintrag> entries;
        tags.clear();
        while (FW1 < W)
            Advance();
        while (FW1 == W) {
            tags.push_back(FTag);
            entries.push_back(FEntry);
            Advance();
        }
        return entries;
    }

private:
    // A tag that cannot be read is passed over.
    void Advance()
    {
        for (int32_t p = FApp->Search(FTag < 0 ? 0 : FTag + 2, "{W"); p >= 0; p = FApp->Search(p + 2, "{W")) {
            FTag = p;
            if (FApp->ReadEintrag(p, FEntry, nullptr)) {
                FW1 = FEntry.W1;
                return;
            }
        }
        FW1 = INT32_MAX;
    }

    TAppFile* FApp;       // not owned
    int32_t FTag = -1;    // tag of the current entry
    int32_t FW1 = -1;
    TAppEintrag FEntry;
};

TWitnessWalk::TWitnessWalk(TDatei& D, TVariantManager& VM, const TBlockMs& Ms) : FD(D), FVM(VM), FMs(Ms)
{
    TDateiFormat& format = *D.Format;
    bool anyCritical = false, anyList = false;
    for (int32_t j = 1; j <= format.nApp(); ++j) {
        anyCritical = anyCritical || format.AppFile(j)->GetCriticus() != 0;
        anyList = anyList || format.AppFile(j)->GetMssListe() != 0;
    }
    // Readings come from the critical parts; only a document without
    // one takes them from the parts that keep no witness list.
    for (int32_t j = 1; j <= format.nApp(); ++j) {
        TAppFile& app = *format.AppFile(j);
        if (anyCritical ? app.GetCriticus() != 0 : app.GetMssListe() == 0)
            FParts.emplace_back(app);
    }
    if (anyList)
        FPresence = std::make_unique<TMssListUpdater>(D);
    TTxtFile& text = *format.TxtFile;
    FTotal = std::max(text.Pos2Wort(text.PosLast() - 6), 1);
}

TWitnessWalk::~TWitnessWalk() = default;

void TWitnessWalk::Limit(int32_t W1, int32_t W2)
{
    FFirst = std::max(W1, 0);
    FTotal = std::min(W2, FTotal);
    FNextTextWord = FFirst;
    FLimited = true;
}

// Words that a reading has covered are written already: the walk goes on
// at the first word not yet written.
bool TWitnessWalk::Run()
{
    bool prevPresent = true;
    for (int32_t i = std::max(FFirst, FNextTextWord); i <= FTotal; i = std::max(i + 1, FNextTextWord)) {
        if (!FLimited)
            DateiShell().SetStatusGauge(int32_t(int64_t(i) * 100 / FTotal));
        const bool present = PresentAt(i);
        if (present)
            Present(i, prevPresent);
        else
            Absent(i, prevPresent);
        prevPresent = present;
        if (!FLimited && UserStops())
            return false;
    }
    FVM.TakeText(FNextTextWord, FTotal, false);
    return true;
}

bool TWitnessWalk::PresentAt(int32_t W)
{
    if (!FPresence)
        return true;
    FPresence->Update(W);
    return BlockMsInBlockArray(FPresence->Sum(), FMs);
}

// After a gap the separator before the word comes after the lacuna mark;
// the rebuilder writes each separator once, so a reading at W does not
// repeat it. Every entry at W is asked in turn: one that does not name the
// witness leaves the place to the next.
void TWitnessWalk::Present(int32_t W, bool prevPresent)
{
    if (!prevPresent && FNextTextWord == W)
        FVM.TakeSpaceBefore(W, false);
    std::vector<int32_t> tags;
    for (TEntryCursor& part : FParts) {
        const std::vector<TAppEintrag> entries = part.EntriesAt(W, tags);
        for (size_t k = 0; k < tags.size(); ++k) {
            if (FLimited && entries[k].W2 > FTotal)
                continue;
            if (ApplyEntry(part.App(), tags[k], W))
                return;
        }
    }
}

void TWitnessWalk::Absent(int32_t W, bool prevPresent)
{
    if (FNextTextWord < W) {
        FVM.TakeText(FNextTextWord, W - 1, false);
        FVM.TakeSpaceBefore(W, false);
    }
    if (prevPresent)
        FVM.AppendText(WalkLacunaMark);
    FNextTextWord = W + 1;
}

// The readings of the entry at tag that name the witness: the first that
// the rebuilder takes, then only additions and prefixes. True when one was
// taken. A first reading with the lemma's own text says that the witness
// reads the main text: it takes nothing, and later readings that name the
// witness are looked at as if it were not there.
bool TWitnessWalk::ApplyEntry(TAppFile& app, int32_t tag, int32_t W)
{
    // Where only sigla name the witnesses, a number only continues a
    // block: a reading made of digits ("19") is the reading, not witness 19.
    const TAppFile::TSiglaNameWitnesses sigla(NamesWitnessesOnlyBySigla(app, tag));
    TVariants readings;
    app.GetVariants(tag, readings, true);
    TAppEintrag entry;
    if (!app.ReadEintrag(tag, entry, nullptr))
        return false;
    bool found = false;
    std::vector<TBlockMs> mss;
    for (size_t j = 0; j < readings.size(); ++j) {
        const TVariant& v = readings[j];
        int32_t b1 = 0, b2 = 0, n = 0, k1 = -1, k2 = -1;
        // A block is only known to end where something else follows,
        // so the search may look past M2.
        if (!app.GetMssBlock(v.M1, b1, b2, mss, n) || !FindBlockMsInBlockArray(mss, FMs, k1, k2))
            continue;
        // Where a witness list opens or closes the witness, the mark alone
        // is no reading; a reading with words keeps them, the mark's bracket
        // left out.
        TVariant read = v;
        if (app.GetMssListe() && app.GetMssBlockAdd(b1, b2) != 0) {
            read.T2 = app.ReadingTextEnd(v);
            read.T1 = app.PastLastSeparator(read.T1, read.T2, FD.Format->AppComm.SeparatorQRX().trimmed());
            if (read.T2 <= read.T1 || app.GetPlainString(read.T1, read.T2 - 1, 0).trimmed().isEmpty())
                continue;
        }
        if (found && !AddsToLemma(app, v))
            continue;
        if (j == 0 && k1 < 0 && app.ReadsLemmaText(read, entry.W1, entry.W2))
            continue;
        // The rebuilder takes the reading's last position; T2 is after it.
        if (FVM.GetVariant(app, W, FNextTextWord, tag, read.T1, read.T2 - 1, k1, k2, j > 0))
            found = true;
    }
    return found;
}

// The entry names its witnesses by sigla, and no block of its readings is
// plain witness numbers alone ("tris 1; tres C"): numbers that run into a
// siglum ("19 B") are then a reading's text.
bool TWitnessWalk::NamesWitnessesOnlyBySigla(TAppFile& app, int32_t tag)
{
    if (!app.NamesWitnessesBySigla(tag))
        return false;
    TVariants readings;
    app.GetVariants(tag, readings, true);
    std::vector<TBlockMs> mss;
    for (const TVariant& v : readings) {
        int32_t b1 = 0, b2 = 0, n = 0;
        if (app.GetMssBlock(v.M1, b1, b2, mss, n) && app.GetChar(b1) >= '0' && app.GetChar(b1) <= '9' &&
            app.SearchUntil(b1, b2, "{V") < 0)
            return false;
    }
    return true;
}

// The reading holds the addition or the prefix keyword of the format.
bool TWitnessWalk::AddsToLemma(TAppFile& app, const TVariant& v)
{
    if (v.T2 <= v.T1)
        return false;
    const QByteArray plain =
        app.GetPlainString(v.T1, v.T2 - 1, mpDropSigla, FD.InterpunktPlus(), FD.InterpunktMinus());
    const TFormatAppComm& keywords = FD.Format->AppComm;
    for (const QString& keyword : {keywords.add, keywords.praem})
        if (!keyword.isEmpty() && plain.contains(keyword.toUtf8()))
            return true;
    return false;
}

bool TWitnessWalk::UserStops()
{
    return FEscape.Pressed() && ResMessageBox(285, 284, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}
