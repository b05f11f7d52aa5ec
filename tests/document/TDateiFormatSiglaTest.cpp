// The sigla list of a document format and the sigla text of witness lists.
#include "DocumentTestSupport.h"
#include "ReferenceFixture.h"

#include "core/files/ClipboardBlocks.h"
#include "core/format/FormatAlgebra.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/container/TQRXMainFileText.h"
#include "document/format/SiglaParts.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

// Shorthand for a witness in the brace lists below: its number and its attribute bits. Attr
// defaults to bit 1, so {{1}, {2, 3}} is witness 1 with bit 1 and witness 2 with bits 1 and 2.
struct TW {
    uint32_t Ms;
    uint8_t Attr = 1;
};

// Builds a siglum for the witnesses in mss. The factor is the percentage of them an entry must
// contain when exceptions are allowed; at the default of 100 a missing witness rules the siglum
// out unless a presence list excuses it.
TSiglum Sig(uint32_t id, const QString& text, std::initializer_list<TW> mss, uint8_t factor = 100)
{
    TSiglum s;
    s.ID = id;
    s.Txt = text;
    s.Size = 100;
    s.Position = 0;
    s.Factor = factor;
    for (const TW& w : mss)
        s.Mss.push_back({w.Ms, w.Attr});
    return s;
}

// Turns the shorthand into the entry form. Both comment positions are -1, meaning no comment, and
// Done is false, so the witness still counts when sigla are matched.
std::vector<TBlockMs> Block(std::initializer_list<TW> mss)
{
    std::vector<TBlockMs> block;
    for (const TW& w : mss)
        block.push_back({w.Ms, w.Attr, -1, -1, false});
    return block;
}

// A document whose apparatus part holds the comments the entries point at.
class TSiglaDoc {
public:
    explicit TSiglaDoc(std::vector<TSiglum> sigla, const QByteArray& apparatus = "x\r\n")
        : FDoc("a b c\r\n", "", apparatus)
    {
        Format().Sigla = std::move(sigla);
        // Both spacings are set to 0 so that the expected strings hold no blanks between sigla or
        // before a parenthesis; MinusTextAndSpaces sets them again to test them.
        App().SpaceVorKlammer = 0;
        App().SpaceZwischenSigla = 0;
    }
    TDateiFormat& Format() { return *FDoc.D().Format; }
    TAppFile& App() { return FDoc.App(); }
    TDatei& D() { return FDoc.D(); }
    TDocumentTest& Test() { return FDoc.Test(); }
    // The comment whose text is the n-th occurrence of text.
    TBlockMs Commented(uint32_t ms, const QByteArray& text, int32_t nth = 1)
    {
        // Starting at -1 makes the first search begin at 0, and each further one begins a byte
        // after the last hit. The end position is inclusive: "add." has 4 bytes, so it ends at its
        // start plus 3.
        int32_t at = -1;
        for (int32_t i = 0; i < nth; ++i)
            at = App().Search(at + 1, text.constData());
        return {ms, 1, at, at + int32_t(text.size()) - 1, false};
    }
    // The list is taken by value, so a test can pass the same entry several times whatever the
    // call does to its copy.
    QByteArray Write(std::vector<TBlockMs> mss, int32_t doSigla, bool ausnahmen = false, int32_t realm = 0,
                     const std::vector<TBlockMs>* present = nullptr)
    {
        return Format().MssBlockToString(mss, doSigla, ausnahmen, realm, App(), 0, nullptr, present);
    }

private:
    TReferenceDoc FDoc;
};

}  // namespace

TEST(TDateiFormatSigla, NewSiglumTakesTheSmallestFreeIdAndTheDefaults)
{
    TSiglaDoc doc({Sig(1, "A", {}), Sig(2, "B", {}), Sig(4, "D", {})});
    TDateiFormat& f = doc.Format();
    // Positions count from 1 and the result is the new ID, not the position. IDs 1, 2 and 4 are
    // taken, so 3 is the smallest free one, and the list becomes 3, 1, 2, 4.
    EXPECT_EQ(f.NeuesSiglum(1), 3);
    // This reference points into the vector, and a later insertion may move the elements. The
    // checks on s must therefore stay before the next NeuesSiglum.
    const TSiglum& s = f.Sigla[0];
    EXPECT_EQ(s.ID, 3u);
    EXPECT_EQ(s.Txt, "X");
    EXPECT_EQ(s.Font1, -1);
    EXPECT_EQ(s.Font2, -1);
    EXPECT_EQ(s.Wide, FormatAlgebra::NotSetInt);
    EXPECT_EQ(s.Color, FormatAlgebra::NotSetInt);
    EXPECT_EQ(s.Size, 60);
    EXPECT_EQ(s.Position, -30);
    EXPECT_EQ(s.Flags, 0u);
    EXPECT_EQ(s.Factor, 100);
    EXPECT_EQ(s.Srch, 0);
    EXPECT_TRUE(s.Mss.empty() && s.Realms.empty() && s.Rules.isEmpty() && s.Comments.isEmpty());

    EXPECT_EQ(f.NeuesSiglum(99), 5);  // beyond the end: appended
    EXPECT_EQ(f.Sigla.back().ID, 5u);
    EXPECT_EQ(f.NeuesSiglum(3), 6);
    EXPECT_EQ(f.Sigla[2].ID, 6u);
    // After the three insertions the IDs stand in the order 3, 1, 6, 2, 4, 5. The index counts
    // from 1, so ID 6 gives 3; an unknown ID and 0 give -1.
    struct { uint32_t id; int32_t want; } cases[] = {{3, 1}, {1, 2}, {6, 3}, {2, 4}, {4, 5}, {5, 6}, {7, -1}, {0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(f.SiglumIDToIndex(c.id), c.want);
    }
}

TEST(TDateiFormatSigla, ClearSiglaEmptiesTheList)
{
    TSiglaDoc doc({Sig(1, "A", {{1}}), Sig(2, "B", {{2}})});
    doc.Format().ClearSigla(false);
    EXPECT_EQ(doc.Format().nSigla(), 0);
    doc.Format().NeuesSiglum(1);
    // With true the storage is released too, which is why the capacity is checked here and not
    // after the call with false.
    doc.Format().ClearSigla(true);
    EXPECT_EQ(doc.Format().nSigla(), 0);
    EXPECT_EQ(doc.Format().Sigla.capacity(), 0u);
}

TEST(TDateiFormatSigla, SiglumApplies)
{
    struct {
        const char* name;
        std::vector<TBlockMs> entry;
        // Whether witnesses of the group may be missing from the entry. Two of three is about 67
        // per cent: enough for a factor of 60, not for 100, and not enough at either without this
        // permission.
        bool ausnahmen;
        // The witnesses present at the place, if known. A group member missing from this list is
        // absent and does not count as an exception: with 1 and 2 present, an entry of 1 and 2
        // satisfies G at 100 per cent. Once 3 is present too, its lack is an exception.
        std::optional<std::vector<TBlockMs>> present;
        // Goes into SiglumWantPresent. With one witness found and two absent, the group applies at
        // 1 but not at 0 or 2, and at 1 only if exceptions are allowed.
        uint8_t wantPresent;
        uint8_t factor;
        // When rules are given they decide instead of the member count: the entry 1, 2, 3 holds
        // the whole group, yet the rule "4" rejects it.
        QByteArray rules;
        bool want;
        bool wantHasAusnahmen;
    } cases[] = {
        {"two of three, no exceptions", Block({{1}, {2}}), false, {}, 0, 60, "", false, true},
        {"two of three with exceptions at 60 per cent", Block({{1}, {2}}), true, {}, 0, 60, "", true, true},
        {"two of three with exceptions at 100 per cent", Block({{1}, {2}}), true, {}, 0, 100, "", false, true},
        {"all three", Block({{3}, {2}, {1}}), false, {}, 0, 100, "", true, false},
        {"third absent from the presence list", Block({{1}, {2}}), false, Block({{1}, {2}}), 0, 100, "", true,
         true},
        {"third present: an exception", Block({{1}, {2}}), false, Block({{1}, {2}, {3}}), 0, 100, "", false, true},
        {"only one found, two absent", Block({{1}}), true, Block({{1}}), 0, 100, "", false, true},
        {"the same wanting present witnesses", Block({{1}}), true, Block({{1}}), 1, 100, "", true, true},
        {"the same, want-present 2", Block({{1}}), true, Block({{1}}), 2, 100, "", false, true},
        {"the same without exceptions", Block({{1}}), false, Block({{1}}), 1, 100, "", false, true},
        {"no attribute bit in common", Block({{1, 2}, {2}, {3}}), false, {}, 0, 100, "", false, true},
        {"an attribute bit in common", Block({{1, 3}, {2}, {3}}), false, {}, 0, 100, "", true, false},
        {"none found", Block({{7}}), true, {}, 0, 1, "", false, true},
        {"rules that match", Block({{1}, {2}, {3}}), false, {}, 0, 100, "1 2", true, false},
        {"rules that do not match", Block({{1}, {2}, {3}}), false, {}, 0, 100, "4", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSiglaDoc doc({});
        doc.Format().SiglumWantPresent = c.wantPresent;
        TSiglum group = Sig(1, "G", {{1}, {2}, {3}}, c.factor);
        group.Rules = c.rules;
        // Starts as the opposite of the expected value, so a call that leaves the flag unset fails
        // the check.
        bool has = !c.wantHasAusnahmen;
        EXPECT_EQ(doc.Format().SiglumApplies(c.entry, group, c.ausnahmen, &has, c.present ? &*c.present : nullptr),
                  c.want);
        EXPECT_EQ(has, c.wantHasAusnahmen);
    }
}

TEST(TDateiFormatSigla, DoneEntriesAreNotFound)
{
    TSiglaDoc doc({});
    std::vector<TBlockMs> entry = Block({{1}, {2}});
    // Witness 2 is in the list but marked as dealt with, so one of two is found and the group
    // fails without exceptions. Both pointers may be null.
    entry[1].Done = true;
    EXPECT_FALSE(doc.Format().SiglumApplies(entry, Sig(1, "G", {{1}, {2}}), false, nullptr, nullptr));
}

TEST(TDateiFormatSigla, SiglaText)
{
    const TSiglum G = Sig(1, "G", {{1}, {2}, {3}}, 60);
    const TSiglum C = Sig(2, "C", {{3}});
    struct {
        const char* name;
        std::vector<TSiglum> sigla;
        std::vector<TBlockMs> entry;
        // 0 writes plain numbers, 1 uses sigla that stand for a single witness, 2 also uses
        // groups. For the entry 3, 1, 2 this gives "3, 1, 2", then C with 1 and 2, then G alone.
        int32_t doSigla;
        bool ausnahmen;
        QByteArray want;
    } cases[] = {
        {"numbers with an attribute", {}, Block({{5, 2}, {7, 1}}), 2, false, "5{Fi+\\vl.\\F}, 7"},
        {"lowest attribute bit named", {}, Block({{5, 12}, {6, 3}}), 2, false, "5{Fi+\\ac.\\F}, 6"},
        {"empty list", {G}, {}, 2, true, "{Fb+\\!!!\\F}"},
        {"group with its exception", {G}, Block({{1}, {2}}), 2, true, "{V1\\G\\V}(-3)"},
        {"the exception by its siglum", {G, C}, Block({{1}, {2}}), 2, true, "{V1\\G\\V}(-{V2\\C\\V})"},
        {"no exceptions allowed", {G, C}, Block({{1}, {2}}), 2, false, "1, 2"},
        {"numbers only", {G, C}, Block({{3}, {1}, {2}}), 0, false, "3, 1, 2"},
        {"mode 1: only single sigla", {G, C}, Block({{3}, {1}, {2}}), 1, false, "{V2\\C\\V}, 1, 2"},
        {"mode 2: groups", {G, C}, Block({{3}, {1}, {2}}), 2, false, "{V1\\G\\V}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSiglaDoc doc(c.sigla);
        EXPECT_EQ(doc.Write(c.entry, c.doSigla, c.ausnahmen), c.want);
    }
}

TEST(TDateiFormatSigla, MinusTextAndSpaces)
{
    // G holds 3, 4 and 5 and needs 60 per cent. The entry has two of the three, so G is written
    // with 5 as its exception, which has no siglum of its own and appears as a number.
    TSiglaDoc doc({Sig(1, "A", {{1}}), Sig(2, "B", {{2}}), Sig(3, "G", {{3}, {4}, {5}}, 60)});
    const std::vector<TBlockMs> entry = Block({{1}, {2}, {3}, {4}});
    doc.Format().SiglumMinus = "om.";
    EXPECT_EQ(doc.Write(entry, 2, true), "{V1\\A\\V}{V2\\B\\V}{V3\\G\\V}({V-\\om.\\V}5)");
    // The font is written as a number in the document's font list, where Gentium is 1, hence Fg1
    // around the minus text.
    doc.Format().SiglumMinusFont = "Gentium";
    EXPECT_EQ(doc.Write(entry, 2, true), "{V1\\A\\V}{V2\\B\\V}{V3\\G\\V}({V-\\{Fg1\\om.\\F}\\V}5)");
    // Without a minus text the plain "-" returns, although the font is still set. The spacing
    // values then show up as a blank between sigla for 1 and as "^!" before the parenthesis for 2.
    doc.Format().SiglumMinus.clear();
    doc.App().SpaceZwischenSigla = 1;
    doc.App().SpaceVorKlammer = 2;
    EXPECT_EQ(doc.Write(entry, 2, true), "{V1\\A\\V} {V2\\B\\V} {V3\\G\\V}^!(-5)");
}

TEST(TDateiFormatSigla, SiglaOutsideTheRealmUnused)
{
    TSiglum A = Sig(1, "A", {{1}});
    // A siglum with realms is used in those alone: asked for realm 1, witness 1 falls back to its
    // number. Sigla without realms, as in the other tests, are not limited this way.
    A.Realms = {2};
    TSiglaDoc doc({A});
    EXPECT_EQ(doc.Write(Block({{1}}), 2, false, 1), "1");
    EXPECT_EQ(doc.Write(Block({{1}}), 2, false, 2), "{V1\\A\\V}");
}

TEST(TDateiFormatSigla, CommentsFollowTheirWitnesses)
{
    // "om." occurs three times: plain, inside the italic group, and plain again at the end. Code 4
    // below therefore asks for the third occurrence, since the second is the italic one.
    const QByteArray apparatus = "x (om.) ({Fi+\\om.\\F}) (add.) (om.)\r\n";
    struct {
        const char* name;
        std::vector<int32_t> comments;  // per witness 1..3: 0 none, 1 om., 2 italic om., 3 add., 4 om. again
        QByteArray want;
    } cases[] = {
        {"one comment for two witnesses", {1, 2, 0}, "{V1\\G\\V}(om. 1, 2)"},
        {"one comment for all", {1, 4, 2}, "{V1\\G\\V}(om.)"},
        {"two comments", {1, 0, 3}, "{V1\\G\\V}(om. 1; add. 3)"},
        {"a comment only on the last", {0, 0, 3}, "{V1\\G\\V}(add. 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSiglaDoc doc({Sig(1, "G", {{1}, {2}, {3}})}, apparatus);
        std::vector<TBlockMs> entry;
        for (uint32_t w = 1; w <= 3; ++w) {
            const int32_t k = c.comments[w - 1];
            const QByteArray text = k == 2 ? "{Fi+\\om.\\F}" : k == 3 ? "add." : "om.";
            entry.push_back(k == 0 ? Block({{w}})[0] : doc.Commented(w, text, k == 4 ? 3 : 1));
        }
        EXPECT_EQ(doc.Write(entry, 2), c.want);
    }
    TSiglaDoc doc({}, apparatus);
    // With no siglum the comment follows the witness number directly and need not name the witness
    // again.
    EXPECT_EQ(doc.Write({doc.Commented(12, "add.")}, 2), "12(add.)");
}

// Comments longer than any fixed buffer of the estimate (255 bytes a
// witness, 1023 a comment) come through whole.
TEST(TDateiFormatSigla, LongCommentsAndSiglaComeThroughWhole)
{
    const QByteArray longText = QByteArray(5000, 'q');
    TSiglaDoc doc({Sig(1, QString(3000, u'S'), {{1}, {2}}), Sig(2, QString(3000, u'T'), {{3}})},
                  "x (" + longText + ")\r\n");
    // Both witnesses point at the same comment, so it must appear once, without numbers, after the
    // group's siglum.
    std::vector<TBlockMs> entry{doc.Commented(1, longText), doc.Commented(2, longText)};
    const QByteArray text = doc.Write(entry, 2);
    EXPECT_EQ(text, "{V1\\" + QByteArray(3000, 'S') + "\\V}(" + longText + ")");
    const TBlockMs single = Block({{3}})[0];
    // Witness 3 goes through MsToString, the call for a single witness, so that its long siglum is
    // tested there too.
    EXPECT_EQ(doc.Format().MsToString(single, doc.App(), 0), "{V2\\" + QByteArray(3000, 'T') + "\\V}");
}

TEST(TDateiFormatSigla, WitnessListGroupedBySigla)
{
    const std::vector<TSiglum> sigla{Sig(1, "G", {{1}, {2}, {3}, {4}}), Sig(2, "H", {{1}, {2}}),
                                     Sig(3, "K", {{1}, {2}})};
    struct {
        const char* name;
        // Pairs of brackets taken in turn by nesting depth, starting over when used up: G gets (
        // ), H gets [ ], K gets ( ) again. An unpaired last item is dropped, and without a full
        // pair ( ) is used.
        QString parentheses;
        // Position, counted from 1, of the first siglum to use. Starting at 3 skips G and H, so
        // witnesses 1 and 2 stand under K directly.
        int32_t fromSig;
        std::vector<TBlockMs> entry;
        QByteArray want;
    } cases[] = {
        {"two pairs", "( ) [ ]", 1, Block({{1}, {2}, {3}, {4}, {5, 2}}),
         "{V1\\G\\V}({V2\\H\\V}[{V3\\K\\V}(1, 2)], 3, 4), 5{Fi+\\vl.\\F}"},
        {"odd count", "( ) [", 1, Block({{1}, {2}, {3}, {4}, {5, 2}}),
         "{V1\\G\\V}({V2\\H\\V}({V3\\K\\V}(1, 2)), 3, 4), 5{Fi+\\vl.\\F}"},
        {"one item", "[", 1, Block({{1}, {2}}), "{V2\\H\\V}({V3\\K\\V}(1, 2))"},
        {"from the third", "( ) [ ]", 3, Block({{1}, {2}}), "{V3\\K\\V}(1, 2)"},
        {"nothing", "( )", 1, {}, "{Fb+\\!!!\\F}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSiglaDoc doc(sigla);
        std::vector<TBlockMs> entry = c.entry;
        EXPECT_EQ(doc.Format().MssBlockToMssList(entry, 0, doc.App(), 0, nullptr, c.parentheses, 0, c.fromSig),
                  c.want);
    }
}

TEST(TDateiFormatSigla, SingleWitnessNames)
{
    // Witness 1 is in both G and "A/B", but only a siglum with that single witness can name it, so
    // the expected number is 2.
    TSiglaDoc doc({Sig(1, "G", {{1}, {2}}), Sig(2, "A/B", {{1}}), Sig(3, "C D", {{2}}), Sig(4, "?:", {{3}})});
    struct {
        const char* name;
        TMs ms;
        int32_t nr;
        QString siglum;
    } cases[] = {
        {"slash removed", {1, 1}, 2, "AB"},
        {"blank removed", {2, 1}, 3, "CD"},
        {"nothing left", {3, 1}, 4, "3"},
        {"no siglum", {9, 2}, -1, "9v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(doc.Format().MsToSiglumNr(c.ms), c.nr);
        EXPECT_EQ(doc.Format().MsToSiglum(c.ms), c.siglum);
    }
}

TEST(TDateiFormatSigla, SiglaListOnTheClipboard)
{
    TSiglum G = Sig(2, "G", {{1}, {2}});
    G.Realms = {1, 2};
    G.Comments = "two {hands}";
    TSiglaDoc doc({Sig(1, "A", {{1}}), G});
    TRecordingClipboard& clipboard = doc.Test().Test().UseClipboard();
    ASSERT_TRUE(doc.Format().SiglaListToClipboard());
    // The order matters: the clipboard has to be open before it is emptied and filled, and it is
    // closed last.
    EXPECT_EQ(clipboard.FCalls.join(u'|'), "open|empty|data application/x-qrx-text|close");
    const QByteArray block = clipboard.FData.value(QRXTextFormat);
    const auto container = TQRXMainFileText::CreateVirtual(block.constData(), int32_t(block.size()));
    // Each line holds the siglum with its realms, its witnesses as numbers, the same witnesses
    // written with the other sigla, and the comment. A cannot explain itself, so its third column
    // is empty; G becomes A and 2. Braces in the comment are turned into ^[ and ^] because plain
    // ones belong to the markup.
    EXPECT_EQ(container->ReadPart("Text"),
              "{V1\\A\\V}\t1\t\t\r\n"
              "{V2\\G\\V}  [1, 2]\t1, 2\t{V1\\A\\V} 2 \ttwo ^[hands^]\r\n");
    EXPECT_EQ(container->ReadPart("Sigla"), SiglaToString(doc.Format().Sigla, doc.Format()));
    EXPECT_EQ(container->ReadPart("Fonts"), "|1|Gentium|");
    const double id = doc.D().DateiID();
    // The document's ID is a double that the clipboard state keeps as two 32-bit halves; memcpy
    // compares the exact bits.
    uint32_t halves[2];
    std::memcpy(halves, &id, sizeof(id));
    EXPECT_EQ(ClipboardState().DateiIDLow, halves[0]);
    EXPECT_EQ(ClipboardState().DateiIDHigh, halves[1]);

    clipboard.FCanOpen = false;
    EXPECT_FALSE(doc.Format().SiglaListToClipboard());
}

TEST(TDateiFormatSigla, AbsentWitnessesShownAsMissingWhereThePartHidesThem)
{
    TSiglaDoc doc({Sig(1, "G", {{1}, {2}, {3}}, 60)});
    doc.Format().SetNApp(2);
    // The second apparatus part is made a witness list; the presence list itself is handed to each
    // call below.
    doc.Format().AppFile(2)->SetMssListe(1);
    const std::vector<TBlockMs> present = Block({{1}, {2}});
    const std::vector<TBlockMs> all = Block({{1}, {2}, {3}});
    EXPECT_EQ(doc.Write(Block({{1}, {2}}), 2, true, 0, &present), "{V1\\G\\V}(-3)");
    doc.App().FHideAbsentMss = 1;
    // With hiding on, the absent witness 3 is no longer an exception in parentheses but is noted
    // inside the siglum's own markup as M3.
    EXPECT_EQ(doc.Write(Block({{1}, {2}}), 2, true, 0, &present), "{V1|M3\\G{Fv+\\-1\\F}\\V}");
    // Witness 3 is present here and merely missing from the entry, so it remains a true exception.
    // Without a presence list nothing is known to be absent, and the result is the same.
    EXPECT_EQ(doc.Write(Block({{1}, {2}}), 2, true, 0, &all), "{V1\\G\\V}(-3)");
    EXPECT_EQ(doc.Write(Block({{1}, {2}}), 2, true, 0, nullptr), "{V1\\G\\V}(-3)");
}
