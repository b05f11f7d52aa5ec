/*
 * Checks the settings of one part of an index: their text form, the lists of numbers, merging and
 * the areas of text they cover. A table of member pointers lets the round trip test go through the
 * flags one by one, and TeilDump turns a part into a string so that a mismatch shows every value
 * at once. ToString and FromString are checked against each other as well as against fixed
 * strings, because an error made alike in both would pass the round trip.
 */
#include "reference/index/TIndexTeil.h"

#include "core/markup/TTextFlags.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct TTeilSetting {
    const char* name;
    uint8_t TIndexTeil::*field;
};

// A flag added to TIndexTeil has to be entered here to be covered by the round trip and the dump.
// The dump follows this order, so the expected strings further down depend on it.
const TTeilSetting TeilSettings[] = {
    {"Complete", &TIndexTeil::Complete},     {"FromFile", &TIndexTeil::FromFile},
    {"IsSource", &TIndexTeil::IsSource},     {"Lemmatize", &TIndexTeil::Lemmatize},
    {"RegEx", &TIndexTeil::RegEx},           {"InclHidden", &TIndexTeil::InclHidden},
    {"ExemptNotes", &TIndexTeil::ExemptNotes}, {"pfText", &TIndexTeil::pfText},
    {"pfChapter", &TIndexTeil::pfChapter},   {"pfInnerMargin", &TIndexTeil::pfInnerMargin},
    {"pfOuterMargin", &TIndexTeil::pfOuterMargin},
};

QByteArray TeilDump(const TIndexTeil& t)
{
    QByteArray s;
    for (const TTeilSetting& setting : TeilSettings)
        s += QByteArray(setting.name) + '=' + QByteArray::number(t.*setting.field) + ' ';
    // The two lists are not flags and are added by hand.
    return s + "entries=" + t.EntriesNr + " exempt=" + t.ExemptFromFull;
}

}  // namespace

// Each setting alone on and alone off, written and read back.
TEST(TIndexTeil, EverySettingSurvivesItsTextForm)
{
    for (const TTeilSetting& setting : TeilSettings) {
        for (uint8_t on : {0, 1}) {
            SCOPED_TRACE(std::string(setting.name) + (on ? " on" : " off"));
            TIndexTeil written;
            written.pfText = 1 - on;  // the others as the opposite of the one under test
            // This loop also sets the flag under test, so its own value has to be assigned
            // afterwards.
            for (const TTeilSetting& other : TeilSettings)
                written.*other.field = 1 - on;
            written.*setting.field = on;
            written.EntriesNr = ".1.3.";
            written.ExemptFromFull = ".12.";
            TIndexTeil read;
            // The target is a fresh part, whose flags start at their defaults; a flag that
            // ToString left out would show up in one of the two rounds.
            read.FromString(written.ToString());
            EXPECT_EQ(TeilDump(read), TeilDump(written)) << written.ToString().constData();
        }
    }
}

TEST(TIndexTeil, TextForm)
{
    TIndexTeil t;
    t.Complete = 1;
    t.IsSource = 1;
    t.EntriesNr = ".1.3.";
    t.pfChapter = 1;
    t.pfOuterMargin = 1;
    // The field between F and N holds the exempt list, here only "-" as it is empty, and # leads
    // the entry numbers. Of the areas, I1 is the text, I2 the chapter and I4 the outer margin;
    // only the text is written when off, as I0.
    EXPECT_EQ(t.ToString(), QByteArray("C+|L-|F-|-|N-|S+|H-|R-|#.1.3.|I1|I2|I4|"));
    t.pfText = 0;
    EXPECT_EQ(t.ToString(), QByteArray("C+|L-|F-|-|N-|S+|H-|R-|#.1.3.|I0|I2|I4|"));
}

// Text excluded used to be lost: reading starts with Text on and only "I1"
// was ever written. "I0" now says it; strings without it read as before.
TEST(TIndexTeil, TextExcludedSurvivesSaving)
{
    TIndexTeil t;
    t.pfText = 0;
    t.pfInnerMargin = 1;
    TIndexTeil read;
    read.FromString(t.ToString());
    EXPECT_EQ(read.pfText, 0);
    EXPECT_EQ(read.pfInnerMargin, 1);
    // A string with I3 but neither I0 nor I1 leaves the text on.
    read.FromString("C+|L-|F-|-|N-|S-|H-|R-|#|I3|");
    EXPECT_EQ(read.pfText, 1);
}

TEST(TIndexTeil, ReadsOlderAndLooseForms)
{
    struct {
        const char* name;
        const char* text;
        const char* want;
    } cases[] = {
        {"empty string", "",
         "Complete=0 FromFile=0 IsSource=0 Lemmatize=0 RegEx=0 InclHidden=0 ExemptNotes=0 pfText=1 pfChapter=0 "
         "pfInnerMargin=0 pfOuterMargin=0 entries= exempt="},
        {"keys in lower case, flags as 1", "c1|l+|f1|s1|h1|r1|n1|#.4.|i2|i3|i4|",
         "Complete=1 FromFile=1 IsSource=1 Lemmatize=1 RegEx=1 InclHidden=1 ExemptNotes=1 pfText=1 pfChapter=1 "
         "pfInnerMargin=1 pfOuterMargin=1 entries=.4. exempt="},
        {"older exempt form: -+ takes the next # list too", "C-|-+|#.2.5.|",
         "Complete=0 FromFile=0 IsSource=0 Lemmatize=0 RegEx=0 InclHidden=0 ExemptNotes=1 pfText=1 pfChapter=0 "
         "pfInnerMargin=0 pfOuterMargin=0 entries=.2.5. exempt=.2.5."},
        {"older off form -- sets nothing", "--|#.2.|",
         "Complete=0 FromFile=0 IsSource=0 Lemmatize=0 RegEx=0 InclHidden=0 ExemptNotes=0 pfText=1 pfChapter=0 "
         "pfInnerMargin=0 pfOuterMargin=0 entries=.2. exempt="},
        {"an E entry that is off blocks the entry numbers", "E-|#.7.|",
         "Complete=0 FromFile=0 IsSource=0 Lemmatize=0 RegEx=0 InclHidden=0 ExemptNotes=0 pfText=1 pfChapter=0 "
         "pfInnerMargin=0 pfOuterMargin=0 entries= exempt="},
        {"a list ends at a backslash", "-.3.\\tail|",
         "Complete=0 FromFile=0 IsSource=0 Lemmatize=0 RegEx=0 InclHidden=0 ExemptNotes=0 pfText=1 pfChapter=0 "
         "pfInnerMargin=0 pfOuterMargin=0 entries= exempt=.3."},
        {"unknown keys and stray bars", "||X+|Z|I9|C+|",
         "Complete=1 FromFile=0 IsSource=0 Lemmatize=0 RegEx=0 InclHidden=0 ExemptNotes=0 pfText=1 pfChapter=0 "
         "pfInnerMargin=0 pfOuterMargin=0 entries= exempt="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TIndexTeil t;
        // Values set beforehand must not survive: the empty string has to give Complete=0 and no
        // entry numbers, so reading starts by resetting the part.
        t.Complete = 1;
        t.EntriesNr = ".99.";
        t.FromString(c.text);
        EXPECT_EQ(TeilDump(t), QByteArray(c.want));
    }
}

TEST(TIndexTeil, NumberLists)
{
    // Each run of digits becomes a number with dots around it, and everything else only separates.
    // Leading zeros are kept, so "007x8" gives ".007.8.", and input without digits gives an empty
    // list.
    struct {
        const char* typed;
        const char* list;
        const char* shown;
    } cases[] = {
        {"1, 3 and 12", ".1.3.12.", "1 3 12"},
        {"no digits", "", ""},
        {"", "", ""},
        {"007x8", ".007.8.", "007 8"},
        {"  42  ", ".42.", "42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QByteArray list = TIndexTeil::NumbersToList(QString::fromUtf8(c.typed));
        EXPECT_EQ(list, QByteArray(c.list));
        EXPECT_EQ(TIndexTeil::ListToNumbers(list), QString::fromUtf8(c.shown));
    }
    TIndexTeil t;
    t.EntriesNr = ".1.13.";
    EXPECT_TRUE(t.HasEntryNr(13));
    // The dots on both sides keep 3 from being found inside 13: the search must match ".3.", which
    // ".1.13." does not contain.
    EXPECT_FALSE(t.HasEntryNr(3));
    t.ExemptFromFull = ".2.";
    EXPECT_TRUE(t.HasExemptNr(2));
    EXPECT_FALSE(t.HasExemptNr(12));
}

TEST(TIndexTeil, MergingMarksWhatDiffers)
{
    TIndexTeil a;
    a.Complete = 1;
    a.EntriesNr = ".1.";
    a.ExemptFromFull = ".5.";
    TIndexTeil b = a;
    b.Complete = 0;
    b.EntriesNr = ".2.";
    b.HasNotes = 1;
    // Equal values stay and differing ones turn into Various, or VariousList for a list. Complete
    // is 1 against 0 and the entries are ".1." against ".2.", so both are marked, while the shared
    // ".5." remains.
    a.Schnitt(b);
    EXPECT_EQ(a.Complete, TIndexTeil::Various);
    EXPECT_EQ(a.FromFile, 0);
    EXPECT_EQ(a.EntriesNr, QByteArray(TIndexTeil::VariousList));
    EXPECT_EQ(a.ExemptFromFull, QByteArray(".5."));
    // HasNotes is not marked as differing: it comes out as 1 because the merged part has notes.
    EXPECT_EQ(a.HasNotes, 1);
    EXPECT_FALSE(a.IsSourceNode());

    TIndexTeil u;
    u.Undefine();
    EXPECT_EQ(u.pfText, TIndexTeil::Various);
    // A bare "-" can't be mistaken for a list of numbers, which has dots around each of them.
    EXPECT_EQ(u.ExemptFromFull, QByteArray("-"));
}

TEST(TIndexTeil, AreasOfATextPosition)
{
    TIndexTeil t;
    t.pfText = 0;
    t.pfInnerMargin = 1;
    // Flags without any kind stand for the running text, so pfText alone decides about them.
    TTextFlags none;
    TTextFlags chapter;
    chapter.AddEnd(TTextFlags::KindChapter);
    TTextFlags inner;
    inner.AddEnd(TTextFlags::KindInnerMargin);
    EXPECT_FALSE(t.HasFlg(none));
    // Both the text and the chapter area are off here; only the inner margin is on.
    EXPECT_FALSE(t.HasFlg(chapter));
    EXPECT_TRUE(t.HasFlg(inner));
    t.pfText = 1;
    t.pfChapter = 1;
    EXPECT_TRUE(t.HasFlg(none));
    EXPECT_TRUE(t.HasFlg(chapter));
}
