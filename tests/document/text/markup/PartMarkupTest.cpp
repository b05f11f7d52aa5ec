/*
 * Checks how area parameters are read, split and unescaped, how object references are read and
 * written, and how cached flag stacks follow a change of the text. Apart from the empty part,
 * which is tried in each listed store flavour, the texts are byte strings in virtual stores. Byte
 * 0 is the leading 01, so an area right after it has its brace at 1 and its letter at 2. The cache
 * tests only announce changes through BeforeInsert and leave the text as it is, so each later call
 * gives positions as if the earlier changes had been made.
 */
#include "document/text/markup/PartMarkup.h"
#include "document/text/store/TFile.h"
#include "document/text/markup/TFlagCache.h"
#include "document/text/markup/TQRXObjRef.h"
#include "tests/document/text/StoreTestSupport.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <map>

namespace {

class TFakeObject : public TQRXObjectBasic {
public:
    TFakeObject(int32_t cx, int32_t cy, int32_t baseLine) : FCX(cx), FCY(cy), FBaseLine(baseLine) {}
    int32_t CX() const override { return FCX; }
    int32_t CY() const override { return FCY; }
    int32_t BaseLine() const override { return FBaseLine; }

private:
    int32_t FCX, FCY, FBaseLine;
};

class TFakeObjects : public TQRXObjectsBasic {
public:
    // GetRefObj hands out the addresses of these objects, and a std::map keeps them valid when
    // more objects are added.
    std::map<int32_t, TFakeObject> FObjects;

    // Fills in the natural size at scale 1. An unknown ID returns false and leaves ORef as it was.
    bool GetRefObj(TQRXObjRef& ORef) override
    {
        const auto it = FObjects.find(ORef.ID);
        if (it == FObjects.end())
            return false;
        ORef.O = &it->second;
        ORef.SX = it->second.CX();
        ORef.SY = it->second.CY();
        ORef.DBaseLine = it->second.BaseLine();
        ORef.RX = ORef.RY = 1.0;
        ORef.Isotropic = true;
        return true;
    }
};

std::unique_ptr<TFile> Store(const QByteArray& bytes)
{
    return TFile::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
}

}  // namespace

TEST(PartMarkup, EmptyPartIsSixBytes)
{
    TTestContext test;
    for (TStoreFlavour flavour : {TStoreFlavour::Virtual, TStoreFlavour::PhysicalFile}) {
        SCOPED_TRACE(FlavourName(flavour));
        std::unique_ptr<TFile> text = MakeStore(flavour, "", test.TempFolder());
        LeererText(*text);
        EXPECT_EQ(TextOf(*text), QByteArray("\x01\x0D\x0A\x01\x01\x01", 6));
    }
}

TEST(PartMarkup, GetParamsReadsUpToTheBackslash)
{
    TTestContext test;
    const QByteArray longParams(5000, 'a');  // longer than any fixed buffer
    const QByteArray bytes = "\x01{Fb+|i+\\x\\F}{S\\\\S}{Q no end}{L" + longParams + "\\x\\L}{Wbroken{F\\y\\F}";
    auto text = Store(bytes);
    // The letter stands one past the first match of its brace, so "{F" finds the span at the start
    // and not the one inside the broken W area.
    const auto letter = [&bytes](const char* opening) { return int32_t(bytes.indexOf(opening)) + 1; };
    struct {
        const char* name;
        int32_t at;
        char letter;
        bool ok;
        QByteArray want;
    } cases[] = {
        {"span parameters", letter("{F"), 'F', true, "b+|i+"},
        {"empty parameters", letter("{S"), 'S', true, ""},
        {"no backslash before the next brace", letter("{Q"), 'Q', false, ""},
        {"parameters of any length", letter("{L"), 'L', true, longParams},
        {"a brace inside", letter("{W"), 'W', false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray params = "untouched";
        EXPECT_EQ(GetParams(*text, c.at, c.letter, params), c.ok);
        // A failure has to leave the caller's value alone, which the word put in beforehand shows.
        // The shorter overload has no such signal: it returns an empty array for a failure and for
        // empty parameters alike.
        EXPECT_EQ(params, c.ok ? c.want : QByteArray("untouched"));
        EXPECT_EQ(GetParams(*text, c.at), c.ok ? c.want : QByteArray());
    }
    QByteArray params;
    EXPECT_FALSE(GetParams(*text, letter("{F"), 'P', params)) << "another letter";
    EXPECT_EQ(GetParams(*text, letter("{F") + 1), QByteArray()) << "not after a brace";
}

TEST(PartMarkup, EscapedBarIsNoSeparator)
{
    // Four bars make five items, so the doubled bar and the bar at the end each yield an empty
    // one, and empty input still gives one item.
    EXPECT_EQ(SplitParams("a^'b|c||^/|"), (QList<QByteArray>{"a^'b", "c", "", "^/", ""}));
    EXPECT_EQ(SplitParams(""), QList<QByteArray>{""});
    // ^' becomes a bar, while ^/ and a ^ with nothing after it stay as they are.
    EXPECT_EQ(ParamValueText("a^'b^/c^"), QByteArray("a|b^/c^"));
}

TEST(TQRXObjRef, ReadsObjectReferences)
{
    TTestContext test;
    TFakeObjects objects;
    objects.FObjects.emplace(3, TFakeObject(200, 100, 80));
    objects.FObjects.emplace(4, TFakeObject(0, 0, 0));
    struct {
        const char* name;
        QByteArray params;
        bool ok;
        int32_t id, sx, sy, baseLine;
        double rx, ry;
        bool isotropic;
    } cases[] = {
        {"unknown object", "L7|X100|Y50", true, 7, 100, 50, 0, 1, 1, true},
        {"unknown object, defaults", "l7", true, 7, 100, 100, 0, 1, 1, true},
        {"known, natural size", "L3", true, 3, 200, 100, 80, 1, 1, true},
        {"known, width sets both scales", "L3|X100|Y10", true, 3, 100, 50, 40, 0.5, 0.1, true},
        {"known, not isotropic", "L3|X100|Y10|S", true, 3, 100, 10, 80, 0.5, 0.1, false},
        {"known, scales", "L3|S|RX1.5|RY0.25", true, 3, 300, 25, 80, 1.5, 0.25, false},
        {"known, halves round to even", "L3|RX0.0125", true, 3, 2, 1, 1, 0.0125, 1, true},
        {"object of no size keeps scale 1", "L4|X100|Y50", true, 4, 100, 0, 0, 1, 1, true},
        {"no L item", "X100|Y50", false, 0, 100, 50, 0, 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = Store("\x01{" + c.params + "\\x\\L}\r\n\x01\x01\x01");
        TQRXObjRef ref;
        EXPECT_EQ(GetObjRef(*text, 2, &objects, ref), c.ok);
        EXPECT_EQ(ref.ID, c.id);
        EXPECT_EQ(ref.SX, c.sx);
        EXPECT_EQ(ref.SY, c.sy);
        EXPECT_EQ(ref.DBaseLine, c.baseLine);
        EXPECT_DOUBLE_EQ(ref.RX, c.rx);
        EXPECT_DOUBLE_EQ(ref.RY, c.ry);
        EXPECT_EQ(ref.Isotropic, c.isotropic);
    }
}

TEST(TQRXObjRef, WritesWhatItReads)
{
    TTestContext test;
    TQRXObjRef ref;
    ref.ID = 12;
    ref.SX = 150;
    ref.SY = 75;
    ref.RX = 0.75;
    ref.RY = 1.0 / 3;
    ref.Isotropic = false;
    const QByteArray written = ObjRefToString(ref);
    // Scales are written with ten significant digits, so 1/3 does not come back exactly and RY is
    // not compared after reading.
    EXPECT_EQ(written, "L12|X150|Y75|S|RX0.75|RY0.3333333333");
    auto text = Store("\x01{" + written + "\\x\\L}");
    TQRXObjRef read;
    // Without an object list the sizes and scales come from the written items alone.
    ASSERT_TRUE(GetObjRef(*text, 2, nullptr, read));
    EXPECT_EQ(read.ID, 12);
    EXPECT_EQ(read.SX, 150);
    EXPECT_EQ(read.SY, 75);
    EXPECT_DOUBLE_EQ(read.RX, 0.75);
    EXPECT_FALSE(read.Isotropic);
    ref.Isotropic = true;
    ref.RX = ref.RY = 2;
    EXPECT_EQ(ObjRefToString(ref), "L12|X150|Y75|RX2|RY2");
}

// Replacing the letter after a brace changes the areas without a brace in
// the changed bytes: the stacks kept after it must go too.
TEST(TFlagCache, ReplacedLetterBesideABraceEmptiesLaterEntries)
{
    TTestContext test;
    QByteArray bytes = "\x01" + QByteArray(3000, 'a') + "{Fb+\\x\\F}" + QByteArray(9000, 'b') + "\r\n\x01\x01\x01";
    auto text = Store(bytes);
    TFlagCache cache;
    cache.Store(6000, {});
    cache.Store(11000, {});
    const int32_t letter = int32_t(bytes.indexOf("{F")) + 1;
    cache.BeforeInsert(*text, letter, letter + 1, "", 0);  // deletes nothing: a pure insertion point
    EXPECT_EQ(cache.Entries()[1].Pos, 6000) << "an insertion after the letter changes no pair";
    cache.BeforeInsert(*text, letter - 1, letter + 1, "I", 1);
    EXPECT_EQ(cache.Entries()[1].Pos, 0);
    EXPECT_EQ(cache.Entries()[2].Pos, 0);
}

TEST(TFlagCache, FontSpanEditsMoveEntries)
{
    TTestContext test;
    auto text = Store("\x01" + QByteArray(12000, 'a') + "\r\n\x01\x01\x01");
    TFlagCache cache;
    TTextFlags inner;
    inner.AddEnd(TTextFlags::KindInnerMargin);
    cache.Store(3000, {});
    cache.Store(6000, inner);
    cache.Store(11000, inner);
    cache.BeforeInsert(*text, 4999, 5000, "{F\\xy\\F}", 9);
    EXPECT_EQ(cache.Entries()[0].Pos, 3000);
    EXPECT_EQ(cache.Entries()[1].Pos, 6009);
    EXPECT_EQ(cache.Entries()[2].Pos, 11009);
    // The 200 bytes from 6000 to 6199 go. The entry at 6009 lies among them and is emptied, while
    // the one at 11009 moves down to 10809.
    cache.BeforeInsert(*text, 5999, 6200, "", 0);
    EXPECT_EQ(cache.Entries()[1].Pos, 0) << "inside the replaced bytes";
    EXPECT_EQ(cache.Entries()[2].Pos, 11009 - 200);
    // Unlike the font span above, a new W area empties the entries after it instead of moving
    // them.
    cache.BeforeInsert(*text, 100, 101, "{W1\\x\\W}", 8);
    EXPECT_EQ(cache.Entries()[0].Pos, 0) << "an area before it changes every later stack";
    EXPECT_EQ(cache.Entries()[2].Pos, 0);
}
