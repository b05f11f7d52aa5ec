/*
 * Checks how an apparatus part cuts its entries into readings, assigns positions to siglum realms,
 * keeps its settings through open and save, and manages its temporary marks. The text tests build
 * a TReferenceDoc from MainText and entries made by AppFileTestEntry, then find positions by
 * searching the part. The settings tests swap the format text of a container, write it out and
 * open it through TDatei::Open, so they run on a whole document.
 */
#include "tests/document/ReferenceFixture.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr char MainText[] = "a b c d e f g h i j k l m n\r\n";

QByteArray AppFileTestEntry(int32_t W, const QByteArray& text)
{
    // For W = 2 and the text "a 12" this gives {W, the two-byte UTF-8 character C2 81, then 2\x\W}
    // a 12 and a line break. The line break belongs to the entry, so entries can be joined with +.
    return "{W\xC2\x81" + QByteArray::number(W) + "\\x\\W} " + text + "\r\n";
}

// The readings of the entry at A as "text [block]" items.
QByteArray Readings(TAppFile& part, int32_t A, bool withEmpty)
{
    TVariants readings;
    const int32_t n = part.GetVariants(A, readings, withEmpty);
    EXPECT_EQ(n, int32_t(readings.size()));
    QByteArray text;
    for (const TVariant& v : readings) {
        if (!text.isEmpty())
            text += " | ";
        // The text is fetched up to T2 - 1, the bracket up to M2 itself. Where T2 is not above T1
        // there is no text, and the item is the bracket alone, as in "[13]".
        if (v.T2 > v.T1)
            text += part.GetAnsiString(v.T1, v.T2 - 1) + " ";
        text += "[" + part.GetAnsiString(v.M1, v.M2) + "]";
    }
    return text;
}

}  // namespace

TEST(TAppFile, SiglumRealms)
{
    TReferenceDoc plain(MainText, "", AppFileTestEntry(2, "a 12"));
    EXPECT_TRUE(plain.App().GetSiglumRealms().empty());
    EXPECT_EQ(plain.App().Pos2SiglumRealm(plain.App().PosLast() - 4), 0);

    // Only a mid mark with a value opens a realm. -3 is stored as 3, without its sign; a bare mid
    // is passed over, so c keeps 3; x is no number and opens a realm of 0; the mark named other
    // changes nothing, so e stays at 0.
    TReferenceDoc doc(MainText, "",
                      AppFileTestEntry(2, "a 12") + AppFileTestEntry(4, "{Q\\mid:-3\\Q} b 13") + AppFileTestEntry(6, "{Q\\mid\\Q} c 14") +
                          AppFileTestEntry(8, "{Q\\mid:x\\Q} d 15") + AppFileTestEntry(9, "{Q\\other:4\\Q} e 16"));
    TAppFile& app = doc.App();
    const TSiglumRealms realms = app.GetSiglumRealms();
    ASSERT_EQ(realms.size(), 2u);
    EXPECT_EQ(realms[0], (TSiglumRealm{app.Search(0, "{Q\\mid:-3"), 3}));
    EXPECT_EQ(realms[1], (TSiglumRealm{app.Search(0, "{Q\\mid:x"), 0}));
    struct {
        const char* at;
        int32_t want;
    } cases[] = {{"a 12", 0}, {"b 13", 3}, {"c 14", 3}, {"d 15", 0}, {"e 16", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        const int32_t A = app.Search(0, c.at);
        EXPECT_EQ(app.Pos2SiglumRealm(A), c.want);
        EXPECT_EQ(TAppFile::Pos2SiglumRealm(A, realms), c.want);
    }
}

TEST(TAppFile, UpdateSiglumRealmsShiftsWhatFollows)
{
    TSiglumRealms r{{10, 1}, {20, 2}, {30, 3}};
    TAppFile::UpdateSiglumRealms(r, 15, 5);
    EXPECT_EQ(r, (TSiglumRealms{{10, 1}, {25, 2}, {35, 3}}));
    // The realm at 25 sits exactly at the change and stays; only positions beyond it move, here 35
    // - 4 = 31.
    TAppFile::UpdateSiglumRealms(r, 25, -4);
    EXPECT_EQ(r, (TSiglumRealms{{10, 1}, {25, 2}, {31, 3}}));
}

TEST(TAppFile, ReadingsOfAnEntry)
{
    // In "separators passed once" the leading ", . " goes, and so does the "; " after 12, but the
    // ";: " that follows is kept as the start of the next reading. A reading made of markup alone
    // counts as empty and is dropped like the bare 13.
    struct {
        const char* name;
        QByteArray text;
        bool withEmpty;
        QByteArray want;
    } cases[] = {
        {"two readings", "lectio 12, 13 alia 14vl.", false, "lectio [12, 13] | alia [14vl.]"},
        {"separators passed once", ", . lectio 12; ;: alia 13", false, "lectio [12] | ;: alia [13]"},
        {"empty reading left out", "lectio 12; 13", false, "lectio [12]"},
        {"empty reading asked for", "lectio 12; 13", true, "lectio [12] | [13]"},
        {"markup only is empty", "{Fi+\\\\F} 12", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A second entry follows in each case, so a reading that ran past its own entry would pick
        // up "altera [15]".
        TReferenceDoc doc(MainText, "", AppFileTestEntry(2, c.text) + AppFileTestEntry(4, "altera 15"));
        TAppFile& app = doc.App();
        EXPECT_EQ(Readings(app, app.Search(0, "{W") + 3, c.withEmpty), c.want);
    }
}

TEST(TAppFile, ReadingsStopAtTheNextEntry)
{
    TReferenceDoc doc(MainText, "", AppFileTestEntry(2, "lectio 12") + AppFileTestEntry(4, "altera 15"));
    TAppFile& app = doc.App();
    EXPECT_EQ(Readings(app, app.Search(0, "lectio"), false), "lectio [12]");
    EXPECT_EQ(Readings(app, app.Search(0, "altera"), false), "altera [15]");
}

namespace {

QByteArray Part(const QString& path, const QByteArray& name)
{
    for (const auto& part : ContainerParts(path))
        if (part.first == name)
            return part.second;
    return "(absent)";
}

// The apparatus settings as this program wrote them before they became
// fields, with a road map place added the way they were kept.
QByteArray SavedAppSettings()
{
    const QByteArray file = ReadAll(TestData(QStringLiteral("document/saved-state1.qrx")));
    const qsizetype start = file.indexOf("AppSet1=");
    const qsizetype end = file.indexOf('\\', start);
    return file.mid(start, end - start) + "|ARP10,20,300,400|ARF12";
}

TDatei* OpenWithFormat(TDocumentTest& t, const QByteArray& format)
{
    auto parts = GoldenParts();
    parts[1].second = format;
    return TDatei::Open(t.Write("Doc.qrx", TextContainer(parts)), nullptr, false);
}

}  // namespace

TEST(TAppFile, SavedSettingsSaveAsTheyWereRead)
{
    TDocumentTest t;
    const QByteArray settings = SavedAppSettings();
    TDatei* D = OpenWithFormat(t, "\\Version=100400\\nNotes=1\\nApparatus=1\\" + settings + "\\");
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(D->Format->AppFile(1)->Roadmap.Fontsize, 12);
    D->Format->TxtFile->Insert(0, 1, "x");
    ASSERT_TRUE(D->M_Save());
    EXPECT_TRUE(Part(D->PathName(), "Format").contains("\\" + settings + "\\"));
}

TEST(TAppFile, MalformedRoadmapPositionsReportedOnce)
{
    TDocumentTest t;
    // ARP1,2 has two numbers instead of four and ARPa,b,c,d has none. Both end up in one message,
    // and the items around the bad one are still read: AH1 before it and ARF3 after it.
    TDatei* D = OpenWithFormat(t, "\\Version=100400\\nNotes=1\\nApparatus=2\\AppSet1=|ARP1,2\\AppSet2=|AH1|ARPa,b,c,d|ARF3\\");
    ASSERT_NE(D, nullptr);
    ASSERT_EQ(t.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(t.UI().FBoxes[0].text.contains(QStringLiteral("AppSet1 ARP, AppSet2 ARP")));
    TAppFile& second = *D->Format->AppFile(2);
    EXPECT_EQ(second.FHideAbsentMss, 1);
    EXPECT_EQ(second.Roadmap.Fontsize, 3);
    EXPECT_EQ(second.Roadmap.Position, TAppFile::NoRoadmapPosition);
}

TEST(TAppFile, TemporaryMarksFollowTheParts)
{
    TDocumentTest t;
    TDatei* D = OpenWithFormat(t, "\\Version=100400\\nNotes=1\\nApparatus=1");
    ASSERT_NE(D, nullptr);
    TDateiFormat& F = *D->Format;
    F.SetNApp(3);
    F.AppFile(2)->Temporary = true;
    F.SetNApp(4);
    EXPECT_TRUE(F.AppFile(2)->Temporary);
    EXPECT_FALSE(F.AppFile(4)->Temporary);
    // Parts 2 and 3 go away with their marks; the ones created anew start unmarked.
    F.SetNApp(1);
    F.SetNApp(3);
    EXPECT_FALSE(F.AppFile(2)->Temporary);
    EXPECT_FALSE(F.AppFile(3)->Temporary);
}

TEST(TAppFile, ClosingWithoutSavingClearsTheMarksFromTheSecondPart)
{
    TDocumentTest t;
    TDatei* D = OpenWithFormat(t, "\\Version=100400\\nNotes=1\\nApparatus=1");
    ASSERT_NE(D, nullptr);
    D->Format->SetNApp(3);
    for (int32_t n = 1; n <= 3; ++n)
        D->Format->AppFile(n)->Temporary = true;
    // The document has to count as changed for the question about saving to come up, which the
    // queued No then answers.
    D->IsDirty = true;
    t.UI().FAnswers = {MsgBox::IdNo};
    EXPECT_TRUE(D->CanFileClose(false));
    EXPECT_TRUE(D->Format->AppFile(1)->Temporary);
    EXPECT_FALSE(D->Format->AppFile(2)->Temporary);
    EXPECT_FALSE(D->Format->AppFile(3)->Temporary);
}
