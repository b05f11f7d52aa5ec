#include "tests/document/ReferenceFixture.h"

#include "core/tables/DefinitionTables.h"
#include "core/witnesses/TSiglum.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <bit>
#include <random>

namespace {

constexpr char AppFileRoundTripTestMainText[] = "a b c d e f g h i j k l m n\r\n";
constexpr uint32_t Seeds = 60;

QByteArray AppFileRoundTripTestEntry(int32_t W, const QByteArray& text)
{
    return "{W\xC2\x81" + QByteArray::number(W) + "\\x\\W} " + text + "\r\n";
}

// Words of letters, without digits (a digit is a witness to the reader),
// parentheses or line ends.
QByteArray RandomComment(std::mt19937& rng)
{
    static const char* const words[] = {"in", "marg", "add", "ras", "sup", "lin", "alia", "manu", "corr", "del"};
    QByteArray text;
    for (int n = 1 + int(rng() % 3); n > 0; --n)
        text += (text.isEmpty() ? "" : " ") + QByteArray(words[rng() % std::size(words)]);
    return text;
}

uint8_t RandomAttribute(std::mt19937& rng, uint32_t kinds)
{
    return uint8_t(1u << (rng() % kinds));
}

// Distinct numbers from 1 to range, one attribute each.
std::vector<TBlockMs> RandomWitnesses(std::mt19937& rng, uint32_t range, uint32_t kinds)
{
    std::vector<uint32_t> numbers(range);
    for (uint32_t i = 0; i < range; ++i)
        numbers[i] = i + 1;
    std::shuffle(numbers.begin(), numbers.end(), rng);
    std::vector<TBlockMs> mss(1 + rng() % std::min<uint32_t>(8, range));
    for (size_t i = 0; i < mss.size(); ++i) {
        mss[i].Ms = numbers[i];
        mss[i].Attr = RandomAttribute(rng, kinds);
    }
    return mss;
}

// Sigla of one to three witnesses of the pool, no rules, the default factor.
std::vector<TSiglum> RandomSigla(std::mt19937& rng, uint32_t range, uint32_t kinds)
{
    std::vector<TSiglum> sigla(1 + rng() % 6);
    for (size_t i = 0; i < sigla.size(); ++i) {
        sigla[i].ID = uint32_t(i + 1);
        sigla[i].Txt = QString(QChar(u'A' + int(i)));
        for (const TBlockMs& m : RandomWitnesses(rng, range, kinds))
            if (sigla[i].Mss.size() < 1 + rng() % 3)
                sigla[i].Mss.push_back(m.AsMs());
    }
    return sigla;
}

// A witness as a block names it: the number and its attribute suffix.
QByteArray Written(const TBlockMs& m)
{
    const int bit = std::countr_zero(unsigned(m.Attr));
    return QByteArray::number(m.Ms) + (bit == 0 ? QByteArray() : " " + QByteArray(WitnessAttributes[size_t(bit)].Abbreviation.data(), qsizetype(WitnessAttributes[size_t(bit)].Abbreviation.size())));
}

// A witness set in one sorted line.
QByteArray SetText(std::vector<TBlockMs> mss)
{
    std::sort(mss.begin(), mss.end(),
              [](const TBlockMs& a, const TBlockMs& b) { return a.Ms != b.Ms ? a.Ms < b.Ms : a.Attr < b.Attr; });
    for (TBlockMs& m : mss)
        m.K1 = m.K2 = -1;
    return BlockMsArrayToText(mss).toUtf8();
}

// Witnesses with their comment texts, in order.
QByteArray ListText(TAppFile& part, const std::vector<TBlockMs>& mss)
{
    QByteArray text;
    for (const TBlockMs& m : mss) {
        text += BlockMsToText(m).toUtf8();
        if (m.K1 >= 0)
            text += "(" + part.GetAnsiString(m.K1, m.K2) + ")";
        text += "; ";
    }
    return text;
}

// The first block of the entry whose tag is at tag.
std::vector<TBlockMs> BlockOfEntry(TAppFile& part, int32_t tag)
{
    int32_t b1 = 0, b2 = 0, n = 0;
    std::vector<TBlockMs> mss;
    EXPECT_TRUE(part.GetMssBlock(tag, b1, b2, mss, n));
    return mss;
}

// The comments stand in the first entry of the part, the block is written
// in place of the "X" of the second.
struct TRoundTrip {
    TRoundTrip(std::mt19937& rng, std::vector<TBlockMs> witnesses)
        : mss(std::move(witnesses)), doc(AppFileRoundTripTestMainText, "", AppFileRoundTripTestEntry(1, Comments(rng)) + AppFileRoundTripTestEntry(2, "om. X"))
    {
        TAppFile& app = doc.App();
        int32_t at = app.Search(0, "\\W} ") + 4;
        for (size_t i = 0; i < mss.size(); ++i) {
            if (comments[i].isEmpty())
                continue;
            mss[i].K1 = at;
            mss[i].K2 = at + int32_t(comments[i].size()) - 1;
            at += int32_t(comments[i].size()) + 3;
        }
    }

    QByteArray Comments(std::mt19937& rng)
    {
        QByteArray text;
        for (size_t i = 0; i < mss.size(); ++i) {
            comments.push_back(rng() % 2 == 0 ? RandomComment(rng) : QByteArray());
            if (!comments.back().isEmpty())
                text += comments.back() + " ; ";
        }
        return text;
    }

    // The block written in mode DoSigla and read back.
    std::vector<TBlockMs> WriteAndRead(int32_t DoSigla)
    {
        TAppFile& app = doc.App();
        const int32_t x = app.Search(app.Search(0, "om. "), "X");
        std::vector<TBlockMs> written = mss;
        const QByteArray text = doc.D().Format->MssBlockToString(written, DoSigla, DoSigla == 2, 0, app, x, &app, nullptr);
        app.ExpAndInsString(x - 1, x + 1, text, 0, false);
        return BlockOfEntry(app, app.Search(app.Search(0, "{W") + 2, "{W"));
    }

    std::vector<TBlockMs> mss;
    std::vector<QByteArray> comments;
    TReferenceDoc doc;
};

}  // namespace

// The main guard of the sigla text: what is written is read as the same
// witnesses, in the same order and with the same comments.
TEST(TAppFileRoundTrip, NumbersWithAttributesAndComments)
{
    for (uint32_t seed = 1; seed <= Seeds; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TRoundTrip trip(rng, RandomWitnesses(rng, 2000, 7));
        const QByteArray want = ListText(trip.doc.App(), trip.mss);
        EXPECT_EQ(ListText(trip.doc.App(), trip.WriteAndRead(0)), want);
    }
}

TEST(TAppFileRoundTrip, SiglaNameTheSameWitnesses)
{
    for (const int32_t mode : {1, 2}) {
        for (uint32_t seed = 1; seed <= Seeds; ++seed) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " seed " << seed);
            std::mt19937 rng(seed);
            TRoundTrip trip(rng, RandomWitnesses(rng, 10, 3));
            trip.doc.D().Format->Sigla = RandomSigla(rng, 10, 3);
            EXPECT_EQ(SetText(trip.WriteAndRead(mode)), SetText(trip.mss));
        }
    }
}

// Building groups and resolving them again leaves every block naming the
// witnesses it named before.
TEST(TAppFileRoundTrip, BuildingThenResolvingKeepsEveryBlock)
{
    int32_t built = 0;  // parts in which building wrote sigla
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        QByteArray apparatus;
        std::vector<QByteArray> before;
        for (int32_t w = 1; w <= 6; ++w) {
            const std::vector<TBlockMs> mss = RandomWitnesses(rng, 10, 3);
            QByteArray block;
            for (const TBlockMs& m : mss)
                block += (block.isEmpty() ? "" : ", ") + Written(m);
            apparatus += AppFileRoundTripTestEntry(w, "lectio " + block);
            before.push_back(SetText(mss));
        }
        TReferenceDoc doc(AppFileRoundTripTestMainText, "", apparatus);
        doc.D().Format->Sigla = RandomSigla(rng, 10, 3);
        TAppFile& app = doc.App();
        const auto blocks = [&app] {
            std::vector<QByteArray> sets;
            for (const int32_t tag : EntryTags(app))
                sets.push_back(SetText(BlockOfEntry(app, tag)));
            return sets;
        };
        EXPECT_EQ(blocks(), before);
        EXPECT_TRUE(app.MssGruppen(13, 2));
        EXPECT_EQ(blocks(), before);
        built += app.Search(0, "{V") >= 0 ? 1 : 0;
        EXPECT_TRUE(app.MssGruppen(12, 0));
        EXPECT_EQ(blocks(), before);
        EXPECT_EQ(app.Search(0, "{V"), -1);
    }
    EXPECT_GT(built, 5);
}
