/*
 * Feeds settings strings to an apparatus part and checks the fields they set and the string
 * written back. TPart reads the apparatus defaults first and the given text over them, and Own
 * returns the part's keys from "|AA" on, so that a whole result compares as one string. The later
 * tests carry settings from one part to another with TransferSettingsChanges and ModifySettings.
 */
#include "document/text/entries/TAppFile.h"

#include "tests/document/text/PartTestSupport.h"
#include "document/format/PartSettingsDefaults.h"
#include "document/text/part/PartSettings.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t Current = 100400;

struct TPart {
    TPart() : part(TAppFile::CreateVirtual(&doc, 1)) {}
    void Read(const QByteArray& text)
    {
        // The defaults must come first: a key missing from the text then shows its default, as
        // "|M3" alone still writes "|AA0" and "|MV0".
        ReadSettingsString(*part, &doc.FFormat, Current + 1, PartSettingsDefaults::Apparatus, 0);
        ReadSettingsString(*part, &doc.FFormat, Current, text, 0);
    }
    // What the part writes after the entry part's own keys.
    QByteArray Own() const
    {
        const QByteArray all = part->SettingsToString();
        return all.mid(all.indexOf("|AA"));
    }
    TTestContext test;
    // Declared before part, which is created with its address, and therefore also destroyed after
    // it.
    TFakeDatei doc;
    std::unique_ptr<TAppFile> part;
};

}  // namespace

TEST(TAppFileSettings, RoundTrip)
{
    TPart p;
    // "|Zq" is no key of the part, yet it is kept and written back at its place. The parentheses
    // key is "A(", so its value starts with a second "(".
    p.Read("|AA1|M2|Zq|MV1|AH1|A(( ) [ ]|ARP10,-20,300,400|ARF9");
    EXPECT_EQ(p.part->GetCriticus(), 1);
    EXPECT_EQ(p.part->GetMssListe(), 2);
    EXPECT_EQ(p.part->GetMssListeVerbose(), 1);
    EXPECT_EQ(p.part->FHideAbsentMss, 1);
    EXPECT_EQ(p.part->WitnessParentheses, QStringLiteral("( ) [ ]"));
    EXPECT_EQ(p.part->Roadmap.Position, (TRect{10, -20, 300, 400}));
    EXPECT_EQ(p.part->Roadmap.Fontsize, 9);
    EXPECT_EQ(p.Own(), "|AA1|M2|Zq|MV1|AH1|A(( ) [ ]|ARP10,-20,300,400|ARF9");
}

TEST(TAppFileSettings, KeysAndTheirOwners)
{
    struct {
        const char* name;
        QByteArray item;
        // Keys are read in either case and written in capitals. The road map keys appear only when
        // a value is stored.
        QByteArray want;  // the part's own keys written back
    } cases[] = {
        {"M and a number", "|M3", "|AA0|M3|MV0|AH0|A(( )"},
        {"keys in lower case", "|aa1|mv2|ah1", "|AA1|M0|MV2|AH1|A(( )"},
        {"another letter after M", "|MX2", "|AA0|M0|MV0|AH0|A(( )"},
        {"no road map stored", "", "|AA0|M0|MV0|AH0|A(( )"},
        {"AR and another letter kept", "|ARX5", "|AA0|M0|ARX5|MV0|AH0|A(( )"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPart p;
        p.Read(c.item);
        EXPECT_EQ(p.Own(), c.want);
    }
}

// An "ARP" value that does not parse used to raise the conversion error of
// the rectangle reader, which ended the reading of the document. It is
// dropped, the map keeps its default place and the rest is read.
TEST(TAppFileSettings, MalformedRoadmapPositionIsSkipped)
{
    TPart p;
    p.Read("|ARP10,x,30,40|AH1|ARF7");
    EXPECT_TRUE(p.part->MalformedRoadmapPosition);
    EXPECT_EQ(p.part->Roadmap.Position, TAppFile::NoRoadmapPosition);
    EXPECT_EQ(p.part->FHideAbsentMss, 1);
    EXPECT_EQ(p.part->Roadmap.Fontsize, 7);
    // The position is back at NoRoadmapPosition and so is not written, while the font size, stored
    // on its own, is.
    EXPECT_EQ(p.Own(), "|AA0|M0|MV0|AH1|A(( )|ARF7");

    p.Read("|ARP1,2,3,4");
    // The flag describes the latest reading, so a good value clears it.
    EXPECT_FALSE(p.part->MalformedRoadmapPosition);
}

TEST(TAppFileSettings, TransferSettingsChanges)
{
    for (const bool forceAll : {false, true}) {
        SCOPED_TRACE(forceAll);
        TPart self, old, neu;
        const QByteArray before = "|AA1|M1|H1|MV1|AH0|A(( )";
        self.Read(before);
        old.Read(before);
        neu.Read("|AA0|M2|H2|MV2|AH1|A(( ) [ ]");
        // self equals old, so nothing was changed here and the new values may come in. M, AA and H
        // follow only with forceAll; MV, AH and the parentheses follow either way.
        self.part->TransferSettingsChanges(*old.part, *neu.part, forceAll);
        EXPECT_EQ(self.part->GetMssListe(), forceAll ? 2 : 1);
        EXPECT_EQ(self.part->GetCriticus(), forceAll ? 0 : 1);
        EXPECT_EQ(self.part->GetHeader(), forceAll ? 2 : 1);
        EXPECT_EQ(self.part->GetMssListeVerbose(), 2);
        EXPECT_EQ(self.part->FHideAbsentMss, 1);
        EXPECT_EQ(self.part->WitnessParentheses, QStringLiteral("( ) [ ]"));
    }
    TPart self, old, neu;
    // 0 differs from the old 1, which marks a change made in this part; it outlasts even forceAll.
    self.Read("|MV0");
    old.Read("|MV1");
    neu.Read("|MV2");
    self.part->TransferSettingsChanges(*old.part, *neu.part, true);
    EXPECT_EQ(self.part->GetMssListeVerbose(), 0);  // changed here: kept
}

TEST(TAppFileSettings, ModifySettingsCopiesTheWitnessOptions)
{
    // self reads no string, not even the defaults, so what it writes below comes from the copy.
    TPart self, other;
    other.Read("|AA1|M1|MV2|AH1|A(( ) [ ] { }");
    self.part->ModifySettings(*other.part);
    EXPECT_EQ(self.Own(), other.Own());
}
