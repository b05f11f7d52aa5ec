/*
 * Turns the apparatus entries of a part into tables of readings and their chosen witnesses. Walk
 * finds the entry tags and has Read refill Tag, Entry, Present and Readings before each callback,
 * so a callback must take what it needs before it returns. WithTextReading returns a new list and
 * stores nothing; a caller that wants the text reading in ForMatrix assigns that list to Readings
 * first.
 */
#include "document/apparatus/TAppFileMatrixReadings.h"

#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/seams/TDateiShell.h"
#include "document/text/entries/TAppFile.h"
#include "platform/TEscapeCheck.h"

#include <algorithm>

namespace {

constexpr char EntryTag[] = "{W";
constexpr int32_t PartEndBytes = 4;  // the framing after the last paragraph's CR LF
constexpr int32_t PlainKeepCodes = 4;  // the markup stripper's flags for "has text"

bool IsUncertainText(const QByteArray& text)
{
    return text == "?" || text == "\xE2\x80\xA0";  // "†"
}

}  // namespace

TAppFileMatrixReadings::TAppFileMatrixReadings(TAppFile& App, TDatei& D, std::vector<TBlockMs> Chosen)
    : FApp(App), FChosen(std::move(Chosen)), FPresent(D)
{
}

// The gauge moves whenever the walk has gone a hundredth of the part
// further; it is hidden again however the walk ends.
bool TAppFileMatrixReadings::Walk(int32_t N, int32_t M, const std::function<void()>& Each)
{
    const int32_t length = std::max(FApp.PosLast(), 1);
    // Starting a whole length below zero makes the first entry found move the gauge, even one at
    // position 0.
    int32_t shown = -length;
    struct THideGauge {
        ~THideGauge() { DateiShell().SetStatusGauge(-1); }
    } hide;
    for (int32_t p = FApp.Search(std::max(N, 0), EntryTag); p >= 0 && p <= M; p = FApp.Search(p + 2, EntryTag)) {
        if (int64_t(p - shown) * 100 >= length) {
            shown = p;
            // At least 1 is shown, so early entries do not give 0.
            DateiShell().SetStatusGauge(std::max<int32_t>(1, int32_t(int64_t(p) * 100 / length)));
        }
        // A tag that cannot be read as an entry is skipped without ending the walk.
        if (Read(p))
            Each();
        if (PeekEscape(1))
            return false;
    }
    return true;
}

bool TAppFileMatrixReadings::Read(int32_t ATag)
{
    Readings.clear();
    Tag = ATag;
    if (!FApp.ReadEintrag(Tag, Entry, nullptr))
        return false;
    FPresent.Update(Entry.W1);
    Present = FChosen;
    IntersectBlockMss(Present, FPresent.Sum());

    const int32_t next = FApp.Search(Tag + 2, EntryTag);
    // The last entry has no following tag, so its blocks are bounded by the end of the text before
    // the closing framing.
    const int32_t end = next >= 0 ? next : FApp.PosLast() - PartEndBytes;
    TVariants variants;
    FApp.GetVariants(Tag, variants, true);
    for (const TVariant& v : variants) {
        TReading r;
        r.T1 = v.T1;
        r.T2 = v.T2;
        int32_t b1 = 0, b2 = 0, n = 0;
        FApp.GetMssBlock(v.M1, b1, b2, r.Mss, n, end);
        // Keeps the first n witnesses of the block, with n held between 0 and the vector's size so
        // that the resize never adds blank ones.
        r.Mss.resize(size_t(std::clamp<int32_t>(n, 0, int32_t(r.Mss.size()))));
        IntersectBlockMss(r.Mss, FChosen);
        r.Uncertain = IsUncertainText(PlainText(r, 0));
        Readings.push_back(std::move(r));
    }
    return true;
}

std::vector<TAppFileMatrixReadings::TReading> TAppFileMatrixReadings::WithTextReading() const
{
    TReading text;
    text.IsTextReading = true;
    text.T1 = text.T2 = Tag;
    text.Mss = Present;
    for (const TReading& r : Readings)
        SubtractBlockMss(text.Mss, r.Mss);
    std::vector<TReading> kept;
    for (const TReading& r : Readings) {
        // With A, B, C and D present, a reading of A with text and an empty reading of B leave A's
        // reading, then the text reading with B, C and D.
        if (PlainText(r, PlainKeepCodes).isEmpty())
            UniteBlockMss(text.Mss, r.Mss);
        else
            kept.push_back(r);
    }
    if (!text.Mss.empty())
        kept.push_back(std::move(text));
    return kept;
}

std::vector<TBlockMs> TAppFileMatrixReadings::Absent() const
{
    std::vector<TBlockMs> absent = FChosen;
    SubtractBlockMss(absent, Present);
    return absent;
}

TAppFileMatrix::TReadings TAppFileMatrixReadings::ForMatrix() const
{
    TAppFileMatrix::TReadings readings;
    readings.reserve(Readings.size());
    for (const TReading& r : Readings)
        readings.push_back({r.Mss, r.Uncertain});
    return readings;
}

QByteArray TAppFileMatrixReadings::PlainText(const TReading& R, int32_t Flags) const
{
    if (R.IsTextReading || R.T2 <= R.T1)
        return QByteArray();
    // GetPlainString takes the last byte, not the end behind it, hence T2 - 1; empty ranges have
    // already returned above.
    return FApp.GetPlainString(R.T1, R.T2 - 1, Flags).trimmed();
}
