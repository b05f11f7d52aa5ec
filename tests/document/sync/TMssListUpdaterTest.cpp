// The witnesses present at main-text words, as apparatus parts that record
// the available sources open and close them.
#include "tests/document/DocumentTestSupport.h"

#include "core/witnesses/TSiglum.h"
#include "document/TDatei.h"
#include "document/sync/TMssListUpdater.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

enum class TMark { None, Open, Close };

// Entries of one part stand in ascending order of Word, because NaivePresent stops at the first
// one past its word. Several entries may share a word.
struct TModelEntry {
    int32_t Word;
    TMark Mark;
    std::vector<uint32_t> Mss;
};

// {5, Open, {12, 13}} gives the block "[12, 13" and {9, Close, {13}} gives "13]". An entry has a
// bracket on one side at most, so a span of presence takes two entries.
QByteArray EntryText(const TModelEntry& e)
{
    QByteArrayList numbers;
    for (uint32_t ms : e.Mss)
        numbers << QByteArray::number(ms);
    const QByteArray block = numbers.join(", ");
    const QByteArray marked = e.Mark == TMark::Open ? "[" + block : e.Mark == TMark::Close ? block + "]" : block;
    return "{W\xC2\x81" + QByteArray::number(e.Word) + "\\#\\W} lemma " + marked + "\r\n";
}

// RandomEntries can return an empty list, which becomes a lone paragraph end instead of an empty
// part.
QByteArray PartText(const std::vector<TModelEntry>& entries)
{
    QByteArray text;
    for (const TModelEntry& e : entries)
        text += EntryText(e);
    return text.isEmpty() ? QByteArray("\r\n") : text;
}

// A document whose apparatus parts hold the given entries, all recording
// the available sources.
class TSourcesDoc {
public:
    explicit TSourcesDoc(const std::vector<std::vector<TModelEntry>>& parts, bool recording = true)
    {
        // The Apparatus number in Format has to match the parts appended below, whose names count
        // from 1: parts[0] becomes Apparatus1.
        QList<std::pair<QByteArray, QByteArray>> container{
            {"Format", "\\Version=100400\\nNotes=1\\nApparatus=" + QByteArray::number(qsizetype(parts.size()))},
            {"Sigla", "N|I1|TA|M1|N|I2|TB|M2,3"},
            {"Text", "a b c d e f g h i j k l m n o p q r s t\r\n"},
            {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
            {"Notes1", "\r\n"},
        };
        for (size_t i = 0; i < parts.size(); ++i)
            container.append({"Apparatus" + QByteArray::number(qsizetype(i) + 1), PartText(parts[i])});
        FD = TDatei::Open(FTest.Write("sources.qrx", TextContainer(container)), nullptr, true);
        for (int32_t i = 1; i <= FD->Format->nApp(); ++i)
            FD->Format->AppFile(i)->SetMssListe(recording ? 1 : 0);
    }
    TDatei& D() { return *FD; }

private:
    TDocumentTest FTest;
    TDatei* FD = nullptr;
};

std::set<uint32_t> Numbers(const std::vector<TBlockMs>& list)
{
    std::set<uint32_t> numbers;
    for (const TBlockMs& m : list)
        numbers.insert(m.Ms);
    return numbers;
}

// From the part start: every mark of the entries before W, then the
// openings of the entries at W.
std::set<uint32_t> NaivePresent(const std::vector<TModelEntry>& entries, int32_t W)
{
    std::set<uint32_t> present;
    for (const TModelEntry& e : entries) {
        // A closing counts only once its word is past: with 13 closed at word 9, W = 9 still has
        // 13 and W = 10 does not.
        const bool before = e.Word < W;
        if (e.Word > W)
            break;
        for (uint32_t ms : e.Mss)
            if (e.Mark == TMark::Open)
                present.insert(ms);
            else if (e.Mark == TMark::Close && before)
                present.erase(ms);
    }
    return present;
}

// Gives 0 to 11 entries whose words rise by 0 to 2, so the last one lies at 22 at most and a walk
// up to 30 can pass them all.
std::vector<TModelEntry> RandomEntries(std::mt19937& rng)
{
    std::vector<TModelEntry> entries;
    int32_t word = 0;
    for (int32_t n = int32_t(rng() % 12); n > 0; --n) {
        word += int32_t(rng() % 3);
        std::vector<uint32_t> mss;
        for (uint32_t ms = 1; ms <= 6; ++ms)
            if (rng() % 3 == 0)
                mss.push_back(ms);
        // Without a witness the block would be a bare bracket or empty.
        if (mss.empty())
            mss.push_back(1 + rng() % 6);
        // The cast relies on TMark having just the values 0 to 2.
        entries.push_back({word, TMark(rng() % 3), mss});
    }
    return entries;
}

}  // namespace

TEST(TMssListUpdater, WitnessesOpenedAndClosed)
{
    TSourcesDoc doc({{{5, TMark::Open, {12, 13}}, {9, TMark::Close, {13}}}});
    TMssListUpdater updater(doc.D());
    // Both witnesses count from word 5 itself. Word 9 is asked twice to show that repeating a word
    // changes nothing, 13 is gone at 10, and 12 is not closed and so remains at 30.
    struct { int32_t word; std::set<uint32_t> want; } steps[] = {
        {0, {}}, {4, {}}, {5, {12, 13}}, {6, {12, 13}}, {8, {12, 13}}, {9, {12, 13}}, {9, {12, 13}}, {10, {12}},
        {30, {12}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.word);
        updater.Update(s.word);
        EXPECT_EQ(Numbers(updater.Sum()), s.want);
        // Numbers drops repeats, so this count would differ if a witness were listed twice.
        EXPECT_EQ(updater.nSum(), int32_t(s.want.size()));
    }
}

TEST(TMssListUpdater, WithoutRecordingPartsEveryWitnessIsPresent)
{
    // The closing of witness 1 at word 5 must have no effect, since the part does not record: 1 is
    // still expected at 6 and 40.
    TSourcesDoc doc({{{5, TMark::Close, {1}}}}, false);
    TMssListUpdater updater(doc.D());
    for (int32_t word : {-3, 0, 5, 6, 40}) {
        SCOPED_TRACE(word);
        updater.Update(word);
        EXPECT_EQ(Numbers(updater.Sum()), (std::set<uint32_t>{1, 2, 3}));
    }
}

// On random parts the running sum of an ascending walk equals what a
// recomputation from the part start gives at each word.
TEST(TMssListUpdater, AscendingWalkEqualsRecomputation)
{
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        // A braced list is evaluated from left to right, so the two draws have a fixed order and a
        // seed gives the same parts on each run.
        const std::vector<std::vector<TModelEntry>> parts{RandomEntries(rng), RandomEntries(rng)};
        TSourcesDoc doc(parts);
        TMssListUpdater updater(doc.D());
        // A step of 0 asks the same word again; with the extra step below, up to 2 words are
        // jumped over. The word must not fall, as the walk has to ascend.
        for (int32_t word = 0; word < 30; word += int32_t(rng() % 3)) {
            updater.Update(word);
            std::set<uint32_t> want;
            // Each part is worked out alone and the results are united, so a witness closed in one
            // part stays present while the other has it open.
            for (const auto& part : parts)
                want.merge(NaivePresent(part, word));
            ASSERT_EQ(Numbers(updater.Sum()), want) << "word " << word;
            if (rng() % 4 == 0)
                ++word;
        }
    }
}
