/*
 * Checks how lists of sigla are turned into the text of the Sigla part and back. In that text "N"
 * starts a siglum, and the items after it, separated by bars, each begin with a letter naming
 * their field. SiglaToString and SiglaFromString work on the text itself, WriteSigla and ReadSigla
 * go through a container. A TTableDateiFormat supplies the font table, which reading extends.
 * SiglaFromString appends to the list it is given, so earlier sigla influence the IDs of later
 * ones, and its result tells whether items were lost.
 */
#include "TTableDateiFormat.h"

#include "document/format/SiglaParts.h"
#include "document/container/TQRXMainFileText.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Reads UTF-8 text into a fresh list; callers that do not test for lost items leave complete out.
std::vector<TSiglum> Read(const QByteArray& text, TTableDateiFormat& format, bool* complete = nullptr)
{
    std::vector<TSiglum> sigla;
    const bool read = SiglaFromString(sigla, format, text, true);
    if (complete)
        *complete = read;
    return sigla;
}

// A siglum as one line, every field the part carries.
std::string Dump(const TSiglum& sig, TDateiFormatBasic& format)
{
    QString mss;
    for (const TMs& ms : sig.Mss)
        mss += QString("%1/%2 ").arg(ms.Ms).arg(ms.Attr);
    QStringList realms;
    for (const int32_t realm : sig.Realms)
        realms += QString::number(realm);
    // Fonts appear by name because two formats may number them differently. A text with a "%1" in
    // it would be taken for a placeholder by the later arg calls; the pools of RandomText contain
    // no percent sign.
    return QString("I%1 T[%2] F[%3] G[%4] w%5 S%6 H%7 l%8 c%9 P%10 M[%11] R[%12] A[%13] C[%14]")
        .arg(sig.ID).arg(sig.Txt, format.IDToFontStr(sig.Font1), format.IDToFontStr(sig.Font2))
        .arg(sig.Wide).arg(sig.Size).arg(sig.Position).arg(sig.Flags).arg(sig.Color).arg(sig.Factor)
        .arg(mss, realms.join(','), QString::fromUtf8(sig.Rules), sig.Comments)
        .toStdString();
}

// Texts with what the part must escape: bars, backslashes of comments,
// carets, blanks, non-ASCII and characters beyond the BMP. Siglum texts are
// held marked up, so they carry no bare "\", "{", "}" or "^".
QString RandomText(std::mt19937& rng, bool markedUp)
{
    static const QString plain = QString::fromUtf8("ab Z|,.;:\xC3\xA9\xD7\x90\xF0\x9D\x90\x80");
    static const QString extra = QStringLiteral("\\{}^");
    const QString pool = markedUp ? plain : plain + extra;
    QString text;
    const int length = int(rng() % 8);
    for (int i = 0; i < length; ++i) {
        const qsizetype at = qsizetype(rng() % pool.size());
        // The pool is indexed by UTF-16 units, so a pick can hit either half of the surrogate
        // pair. Both halves stand for the whole character, since a lone surrogate would not
        // survive UTF-8.
        if (pool[at].isHighSurrogate() || pool[at].isLowSurrogate())
            text += QString::fromUtf8("\xF0\x9D\x90\x80");
        else
            text += pool[at];
    }
    return text;
}

int32_t RandomFont(std::mt19937& rng, TTableDateiFormat& format)
{
    static const char* names[] = {"Times New Roman", "Arial", "Gentium Plus", "Noto Serif Hebrew"};
    if (rng() % 3 == 0)
        return -1;
    return format.FontToID(names[rng() % 4]);
}

TSiglum RandomSiglum(std::mt19937& rng, TTableDateiFormat& format)
{
    // The values stay inside the ranges that reading leaves unchanged, such as 50 to 100 for Size
    // and -100 to 100 for Position. Otherwise the round trip would differ by design. Attr and the
    // realms are kept from being 0.
    TSiglum sig;
    sig.ID = 1 + rng() % 50000;
    sig.Txt = RandomText(rng, true);
    sig.Font1 = RandomFont(rng, format);
    sig.Font2 = RandomFont(rng, format);
    sig.Wide = rng() % 4 == 0 ? FormatAlgebra::NotSetInt : int32_t(rng() % 400) - 200;
    sig.Size = int8_t(50 + rng() % 51);
    sig.Position = int8_t(int32_t(rng() % 201) - 100);
    sig.Flags = uint32_t(rng());
    sig.Color = rng() % 4 == 0 ? FormatAlgebra::NotSetInt : int32_t(rng() % 0x1000000);
    sig.Comments = RandomText(rng, false);
    for (uint32_t n = rng() % 5; n > 0; --n)
        sig.Mss.push_back({1 + uint32_t(rng() % 300), uint8_t(1 + rng() % 127)});
    sig.Factor = uint8_t(rng() % 101);
    for (uint32_t n = rng() % 3; n > 0; --n)
        sig.Realms.push_back(rng() % 2 ? int32_t(1 + rng() % 99) : -int32_t(1 + rng() % 99));
    sig.Rules = RandomText(rng, false).toUtf8();
    return sig;
}

std::unique_ptr<TQRXMainFileText> ContainerWith(const QByteArray& content)
{
    return TQRXMainFileText::CreateVirtual(content.constData(), int32_t(content.size()));
}

}  // namespace

TEST(SiglaParts, WritesTheItemsInOrder)
{
    TTestContext test;
    TTableDateiFormat format;
    TSiglum sig;
    sig.ID = 1;
    sig.Txt = "A|b";
    sig.Font1 = format.FontToID("Times New Roman");
    sig.Mss = {{12, 20}, {7, 1}};
    sig.Realms = {3, -5};
    sig.Rules = "(1,2)";
    sig.Comments = "a b|c\\";
    TSiglum plain;
    plain.ID = 2;
    plain.Wide = 10;
    plain.Color = 255;

    // The bar in Txt becomes ^', and in Comments the blank becomes ^s and the backslash ^/. Attr
    // 20 is 4 + 16, written as "ac", and Attr 1 is "i". Size, Position and Factor appear even at
    // their defaults 60, -30 and 100, and M even without witnesses, whereas w, c, F, R, A and C
    // are left out when nothing was set. The untouched Txt of the second siglum is written as "X".
    EXPECT_EQ(SiglaToString({sig, plain}, format),
              QByteArray("N|I1|TA^'b|FTimes New Roman|l0|S60|H-30|P100|M12ac,7i|R3,-5|A(1,2)|Ca^sb^'c^/"
                         "|N|I2|TX|l0|w10|S60|H-30|c255|P100|M"));
    EXPECT_EQ(SiglaToString({}, format), QByteArray());
}

TEST(SiglaParts, RandomListsReadBackAsWritten)
{
    TTestContext test;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TTableDateiFormat format;
        std::vector<TSiglum> sigla;
        for (uint32_t n = 1 + rng() % 6; n > 0; --n) {
            sigla.push_back(RandomSiglum(rng, format));
            sigla.back().ID = uint32_t(sigla.size()) * 7;  // unique, so none is raised
        }

        // Once through the text, once through a container; a second format
        // reads the fonts by name into a table of its own.
        TTableDateiFormat other;
        std::vector<TSiglum> back;
        bool complete = false;
        // Odd seeds go through the text functions, even ones through a container, so 40 seeds
        // cover each way 20 times.
        if (seed % 2) {
            complete = SiglaFromString(back, other, SiglaToString(sigla, format), true);
        } else {
            auto container = TQRXMainFileText::CreateVirtual();
            WriteSigla(sigla, format, *container);
            bool vorhanden = true;
            complete = ReadSigla(back, other, *container, vorhanden);
            EXPECT_TRUE(vorhanden);
        }
        EXPECT_TRUE(complete);
        ASSERT_EQ(back.size(), sigla.size());
        for (size_t i = 0; i < sigla.size(); ++i)
            EXPECT_EQ(Dump(back[i], other), Dump(sigla[i], format)) << "siglum " << i;
    }
}

TEST(SiglaParts, RepeatedIdsAreRaised)
{
    TTestContext test;
    TTableDateiFormat format;
    const std::vector<TSiglum> two = Read("N|I3|TA|N|I3|TB", format);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].ID, 3u);
    EXPECT_EQ(two[1].ID, 4u);

    // Sigla already in the list count as read earlier.
    std::vector<TSiglum> sigla(1);
    sigla[0].ID = 4;
    // The list holds 4. The first 3 is free and stays, the second finds 3 and 4 taken and becomes
    // 5, and the last 4 finds 4 and 5 taken and becomes 6.
    SiglaFromString(sigla, format, "N|I3|N|I3|N|I4", true);
    std::vector<uint32_t> ids;
    for (const TSiglum& sig : sigla)
        ids.push_back(sig.ID);
    EXPECT_EQ(ids, (std::vector<uint32_t>{4, 3, 5, 6}));
}

// Each repeated ID used to be compared with every siglum before it, over
// and over while it was raised: thousands of copies of one ID took minutes.
TEST(SiglaParts, ManyCopiesOfOneIdBecomeDistinct)
{
    TTestContext test;
    TTableDateiFormat format;
    constexpr uint32_t Count = 20000;
    QByteArrayList items;
    for (uint32_t i = 0; i < Count; ++i)
        items += "N|I3";
    items += "N|I5";
    const std::vector<TSiglum> sigla = Read(items.join('|'), format);
    ASSERT_EQ(sigla.size(), Count + 1);
    for (uint32_t i = 0; i < Count; ++i)
        ASSERT_EQ(sigla[i].ID, 3 + i);
    // The copies take 3 to 20002, among them the 5 that the last siglum asks for, so it is raised
    // to the next free number, 20003.
    EXPECT_EQ(sigla.back().ID, 3 + Count);
}

TEST(SiglaParts, NumbersAreBroughtIntoRange)
{
    TTestContext test;
    TTableDateiFormat format;
    // Values beyond 100 either way come out as the remainder of a division by 101 that keeps the
    // sign: 160 gives 59, 150 gives 49, -150 gives -49. A size that is too small, negative or no
    // number becomes 80, which differs from the 60 of a missing S item. A negative share becomes
    // 0.
    struct { const char* name; QByteArray item; int32_t size, position, factor; } cases[] = {
        {"defaults", "", 60, -30, 100},
        {"small size", "S40", 80, -30, 100},
        {"negative size", "S-30", 80, -30, 100},
        {"size beyond 100", "S160", 59, -30, 100},
        {"raised position kept", "H-30", 60, -30, 100},
        {"position beyond 100", "H150", 60, 49, 100},
        {"low position beyond -100", "H-150", 60, -49, 100},
        {"share beyond 100", "P150", 60, -30, 49},
        // A negative share used to wrap to a byte above 100.
        {"negative share", "P-150", 60, -30, 0},
        {"no number", "Sx", 80, -30, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TSiglum> sigla = Read("N|I1|" + c.item, format);
        ASSERT_EQ(sigla.size(), 1u);
        EXPECT_EQ(sigla[0].Size, c.size);
        EXPECT_EQ(sigla[0].Position, c.position);
        EXPECT_EQ(sigla[0].Factor, c.factor);
    }
}

TEST(SiglaParts, ReadsWitnessListsAndOlderFlags)
{
    TTestContext test;
    TTableDateiFormat format;
    // Within M the letters after a number add up to Attr: i is 1, a is 4, c is 16 and m is 64, and
    // a number without letters counts as i. Standing alone, i and b are items that set bits 1 and
    // 4 of Flags, and they add to an l item, so l16 with i gives 17.
    const std::vector<TSiglum> sigla = Read("N|I1|M12ac,7,3im|i|b|N|I2|M|l16|i", format);
    ASSERT_EQ(sigla.size(), 2u);
    ASSERT_EQ(sigla[0].nMss(), 3);
    EXPECT_EQ(sigla[0].Mss[0].Ms, 12u);
    EXPECT_EQ(sigla[0].Mss[0].Attr, 4 | 16);  // a, c
    EXPECT_EQ(sigla[0].Mss[1].Ms, 7u);
    EXPECT_EQ(sigla[0].Mss[1].Attr, 1);       // plain witness
    EXPECT_EQ(sigla[0].Mss[2].Attr, 1 | 64);  // i, m
    EXPECT_EQ(sigla[0].Flags, 5u);
    EXPECT_EQ(sigla[1].nMss(), 0);
    EXPECT_EQ(sigla[1].Flags, 17u);
}

TEST(SiglaParts, OlderWeightsBecomeRules)
{
    TTestContext test;
    TTableDateiFormat format;
    // Weights in W belong to the witnesses of M by position. In "W,50" the first is empty and 50
    // goes to witness 2, which yields a rule and replaces the factor 100 by 51. In the second case
    // 70 stands third, but there are just two witnesses, so nothing comes of it.
    struct { const char* name; QByteArray text; QByteArray rules; int32_t factor; } cases[] = {
        {"weight of the second witness", "N|I1|P100|M1,2|W,50", "(1,2>=50%)\r\n>=100%", 51},
        {"weights beyond the witnesses", "N|I1|M1,2|W,,70,x,0,101", "", 100},
        {"rules win over weights", "N|I1|M1,2|W30|A(1)", "(1)", 100},
        {"weights end with their siglum", "N|I1|M1,2|W30|N|I2|M1,2", "", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TSiglum> sigla = Read(c.text, format);
        ASSERT_GE(sigla.size(), 1u);
        // The last siglum is the one checked, so the fourth case looks at I2 and proves that W30
        // of I1 was not carried over.
        EXPECT_EQ(sigla.back().Rules, c.rules);
        EXPECT_EQ(sigla.back().Factor, c.factor);
    }
}

// One realm list that is no list of numbers used to end the reading of the
// whole document; now that item is left out, the rest is read, and the
// caller learns that something was lost.
TEST(SiglaParts, MalformedItemsAreSkipped)
{
    TTestContext test;
    TTableDateiFormat format;
    // An item with an unknown letter is passed over without counting as a loss, unlike one whose
    // content cannot be read or one that has no siglum to belong to.
    struct { const char* name; QByteArray text; bool complete; } cases[] = {
        {"sound", "N|I1|TA|R3,-4|N|I2|TB", true},
        {"realm no number", "N|I1|TA|R3,x|N|I2|TB", false},
        {"empty realm", "N|I1|TA|R3,,4|N|I2|TB", false},
        {"witness without number", "N|I1|TA|M5,ac|N|I2|TB", false},
        {"item before any siglum", "I7|N|I1|TA|N|I2|TB", false},
        {"unknown item", "N|I1|TA|Zfuture|N|I2|TB", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool complete = !c.complete;
        const std::vector<TSiglum> sigla = Read(c.text, format, &complete);
        EXPECT_EQ(complete, c.complete);
        ASSERT_EQ(sigla.size(), 2u);
        EXPECT_EQ(sigla[0].ID, 1u);
        EXPECT_EQ(sigla[0].Txt, "A");
        EXPECT_EQ(sigla[1].Txt, "B");
    }
    // A bad realm drops the whole R list, but a bad witness drops just itself: 5 and 6 remain of
    // "M5,ac,6".
    const std::vector<TSiglum> sigla = Read("N|I1|R3,x|M5,ac,6", format);
    EXPECT_TRUE(sigla[0].Realms.empty());
    ASSERT_EQ(sigla[0].nMss(), 2);
    EXPECT_EQ(sigla[0].Mss[1].Ms, 6u);
}

TEST(SiglaParts, ReadsTextsOfEveryContainer)
{
    TTestContext test;
    TTableDateiFormat format;
    std::vector<TSiglum> sigla;
    // With false the byte E9 is read from the legacy code page as é, and ^41; is the character
    // with hex code 41, "A". A backslash stays as it is in either encoding.
    SiglaFromString(sigla, format, "N|I1|T\xE9^41;\\x", false);
    SiglaFromString(sigla, format, "N|I2|Ta^'b\\c", true);
    format.Version = 80000;
    // With Version at 80000 the zero width space U+200B is read as the word joiner U+2060. The
    // literal is split because "b" is a hex digit and would otherwise be taken into the \x8B
    // escape.
    SiglaFromString(sigla, format, "N|I3|Ta\xE2\x80\x8B" "b", true);
    ASSERT_EQ(sigla.size(), 3u);
    EXPECT_EQ(sigla[0].Txt, QString::fromUtf8("\xC3\xA9" "A\\x"));
    EXPECT_EQ(sigla[1].Txt, "a|b\\c");
    EXPECT_EQ(sigla[2].Txt, QString::fromUtf8("a\xE2\x81\xA0" "b"));  // word joiner
}

TEST(SiglaParts, FontsJoinTheTable)
{
    TTestContext test;
    TTableDateiFormat format;
    format.FontToID("Arial");
    // Arial already has number 1, so Gentium Plus gets 2 and the G item finds 1 again. F and G
    // without a name mean no font, -1. The table text holds the blank of a font name as \x02.
    const std::vector<TSiglum> sigla = Read("N|I1|FGentium Plus|GArial|N|I2|F|G", format);
    ASSERT_EQ(sigla.size(), 2u);
    EXPECT_EQ(sigla[0].Font1, 2);
    EXPECT_EQ(sigla[0].Font2, 1);
    EXPECT_EQ(sigla[1].Font1, -1);
    EXPECT_EQ(sigla[1].Font2, -1);
    EXPECT_EQ(format.Table.Fonts, QString("|1|Arial|2|Gentium\x02Plus|"));
}

// Each font new to the table looked for every number up to its own in the
// whole table text: sigla naming thousands of fonts took hours to read.
TEST(SiglaParts, ThousandsOfDistinctFontsJoinTheTable)
{
    TTestContext test;
    TTableDateiFormat format;
    constexpr int32_t Count = 20000;
    QByteArray part;
    // Each siglum brings one new font and names "Font 1" again, so both adding to a growing table
    // and finding an early entry are covered.
    for (int32_t i = 1; i <= Count; ++i)
        part += "N|I" + QByteArray::number(i) + "|FFont " + QByteArray::number(i) + "|GFont 1|";
    const std::vector<TSiglum> sigla = Read(part, format);
    ASSERT_EQ(sigla.size(), size_t(Count));
    EXPECT_EQ(sigla.back().Font1, Count);
    EXPECT_EQ(sigla.back().Font2, 1);
    EXPECT_EQ(format.IDToFontStr(Count), QStringLiteral("Font %1").arg(Count));
}

TEST(SiglaParts, EmptyPartClearsSiglaVorhanden)
{
    TTestContext test;
    TTableDateiFormat format;
    struct { const char* name; std::unique_ptr<TQRXMainFileText> container; bool vorhanden; size_t count; } cases[] = {
        {"no part", TQRXMainFileText::CreateVirtual(), false, 0},
        {"empty part", ContainerWith("\xEF\xBB\xBF{Sigla\\\\Sigla}\r\n"), false, 0},
        {"one siglum", ContainerWith("\xEF\xBB\xBF{Sigla\\N|I1|TA\\Sigla}\r\n"), true, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TSiglum> sigla;
        // Starts as true so that the first two cases show it being cleared. An absent or empty
        // part still counts as completely read.
        bool vorhanden = true;
        EXPECT_TRUE(ReadSigla(sigla, format, *c.container, vorhanden));
        EXPECT_EQ(vorhanden, c.vorhanden);
        EXPECT_EQ(sigla.size(), c.count);
    }
}

TEST(SiglaParts, OlderContainersReadTextsInTheLegacyCodePage)
{
    TTestContext test;
    TTableDateiFormat format;
    // Without the byte order mark that the UTF-8 samples begin with, the container is not UTF-8,
    // and byte 80 is read as the euro sign, as in Windows-1252.
    const auto container = ContainerWith("{Sigla\\N|I1|T\x80\\Sigla}\r\n");
    ASSERT_FALSE(container->IsUTF8());
    std::vector<TSiglum> sigla;
    bool vorhanden = true;
    ReadSigla(sigla, format, *container, vorhanden);
    ASSERT_EQ(sigla.size(), 1u);
    EXPECT_EQ(sigla[0].Txt, QString(QChar(0x20AC)));
}
