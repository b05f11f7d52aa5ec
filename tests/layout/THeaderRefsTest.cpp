/*
 * Checks how a parameter string such as "6T1|L" becomes the text of a page header field. Parsing
 * is tested on THeaderRefsData alone; the other tests set page state on a THeaderRefs and compare
 * what GetHeaderChapter hands back. That state is either the FKapitel fields or the page positions
 * in FCatText, and it must be set before the field is asked for. TFakeDatei supplies the document
 * side: path, separator, format and text. The last tests cover the reset of stored references and
 * the binary form of the page state.
 */
#include "LineDump.h"
#include "core/files/TypedStream.h"
#include "core/format/TMargVorl.h"
#include "core/TDateiFormatBasic.h"
#include "document/format/TDateiFormatOwner.h"
#include "document/text/part/TDocumentEvents.h"
#include "document/text/maintext/TTxtFile.h"
#include "layout/THeaderRefs.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// A document with a path, a chapter-line separator and a format whose
// margin template 5 is named "Side".
class TFakeDatei : public TDateiFormatOwner, public TDocumentEvents {
public:
    // The margin tags in the test text give the template by number ("{IP5"), the header fields by
    // name ("9RISide"). This entry is what lets the two meet.
    TFakeDatei()
    {
        TMargVorl side;
        side.ID = 5;
        side.Name = QStringLiteral("Side");
        FFormat.MargVorl.push_back(side);
    }
    bool HasUndos() const override { return false; }
    void AddUndo(std::unique_ptr<TUndo>, int32_t) override {}
    void SetUndo(int32_t, bool) override {}
    TDateiFormatBasic* DateiFormat() override { return &FFormat; }
    TDCFile* TxtFile() override { return FTxt.get(); }
    void UpdateWordChanges() override {}
    double DateiID() const override { return 1; }
    QString DocumentPath() const override { return FPath; }
    QString KapitelBeistrich() const override { return QStringLiteral(","); }

    // Replaces and destroys any earlier text, so a reference returned before, or an FCatText
    // pointing to it, dangles after a second call. Only the pointer is passed on, so a zero byte
    // inside content would end the text.
    TTxtFile& MakeText(const QByteArray& content)
    {
        FTxt = TTxtFile::CreateVirtual(this, content.constData());
        return *FTxt;
    }

    TBareFormat FFormat;
    QString FPath;
    // Declared last and so destroyed first: the text was created with a pointer to this document,
    // whose format and path are still alive while it goes.
    std::unique_ptr<TTxtFile> FTxt;
};

// Starts from an empty string each time, so the result is the text of this one field. Leaving out
// doc passes null, which the page number and placeholder cases rely on.
QByteArray Header(THeaderRefs& refs, const QByteArray& params, TDateiBasic* doc = nullptr)
{
    QByteArray text;
    refs.GetHeaderChapter(params, doc, text);
    return text;
}

// Searches from position 1, the first byte. The words used as page borders each occur once in
// their text, so the first hit is the one meant.
int32_t At(TTxtFile& text, const char* what)
{
    return text.Search(1, what);
}

}  // namespace

// The strings must come back byte for byte, so they are written in the order ToString keeps: the
// choice, the switches L, F, H and E, then the values behind =, - and S. In "=--" the value is
// "--"; in "6T4|L|F|H|E|=|-|S" three empty values have to survive as fields.
TEST(THeaderRefsData, CurrentFormsRoundTrip)
{
    const QByteArray forms[] = {
        "5N1", "5N-3", "5N0", "6T1", "6T2|L", "6T3|F|H", "6T1|L|E|=--|-^s/^s|S,^s", "6T4|L|F|H|E|=|-|S",
        "6T1|E|=^[x^]|-^'|S^s", "7", "8", "9RIside|T0", "9RQhead|T2|F|E|=--", "9RO|T3|H|E|=",
    };
    for (const QByteArray& p : forms) {
        SCOPED_TRACE(p.constData());
        THeaderRefsData d;
        d.FromString(p);
        EXPECT_EQ(d.ToString(), p);
    }
}

// A leading 1, 2 or 3 is read as an older form of type 6: "311 - " gives number 3, two switches
// that are on, and the rest, " - ", as both separators. Newer forms may list their fields in any
// order, so "6=a|E|-b|T2" still finds number 2. Missing digits leave 0 for a chapter but -1 for a
// page number style.
TEST(THeaderRefsData, ReadsOlderAndOddForms)
{
    struct { const char* name; QByteArray p; int32_t typ, nr; bool toLast, lines; QByteArray primary, secondary; } cases[] = {
        {"old form with both switches", "311 - ", 6, 3, true, true, " - ", " - "},
        {"old form without switches", "200", 6, 2, false, false, "", ""},
        {"old form, digit only", "1", 6, 1, false, false, "", ""},
        {"no text", "", -1, 0, false, false, "", ""},
        {"type 7 takes no fields", "7T3|E", 7, 0, false, false, "", ""},
        {"negative choice", "6T-2", 6, -2, false, false, "", ""},
        {"number without digits", "6T|L", 6, 0, false, true, "", ""},
        {"minus without digits", "6T-", 6, 0, false, false, "", ""},
        {"page number style missing", "5", 5, -1, false, false, "", ""},
        {"fields in any order", "6=a|E|-b|T2", 6, 2, true, false, "a", "b"},
        {"escaped value", "6T1|E|=^/x", 6, 1, true, false, "\\x", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THeaderRefsData d;
        d.FromString(c.p);
        EXPECT_EQ(d.Typ, c.typ);
        EXPECT_EQ(d.NrTyp, c.nr);
        EXPECT_EQ(d.ToLast, c.toLast);
        EXPECT_EQ(d.WithLineNumbers, c.lines);
        EXPECT_EQ(d.PrimaryTo, c.primary);
        EXPECT_EQ(d.SecondaryTo, c.secondary);
    }
}

TEST(THeaderRefs, PageNumberAndChapterFields)
{
    TTestContext context;
    TFakeDatei doc;
    THeaderRefs refs;
    EXPECT_EQ(Header(refs, "5N1"), "[P1]");
    EXPECT_EQ(Header(refs, "5N3"), "[PI]");
    EXPECT_EQ(Header(refs, "5"), "[P]");
    // A page number turns the placeholder into the number itself: 7 in style 1, vii in style 2.
    // Style 0 keeps "[P]" even then.
    refs.FnSeite = 7;
    EXPECT_EQ(Header(refs, "5N1"), "7");
    EXPECT_EQ(Header(refs, "5N2"), "vii");
    EXPECT_EQ(Header(refs, "5N0"), "[P]");

    // Choice 1 reads the first entry, choice 2 the second and so on, so "6T5" finds nothing and
    // gives an empty text. The "@" at the end of an entry does not reach the output.
    refs.FKapitelSeite1 = {"I@", "IE", "IN", "IEN"};
    refs.FKapitelZeile1 = "3";
    // Left empty on purpose of the choice 2 case: "6T2|L" then takes the line from FKapitelZeile1
    // and gives "IE,3".
    refs.FKapitelZeile1E = "";
    refs.FKapitelSeite2 = "II";
    refs.FKapitelZeile2 = "12";
    // In the first row the start is "I" + "." + "3", then comes the = value " - ", then "II" + "."
    // + "12". Without an S field the separator is the comma from KapitelBeistrich.
    struct { const char* name; QByteArray p; QByteArray want; } cases[] = {
        {"from one chapter into the next", "6T1|L|E|= - |-/|S.", "I.3 - II.12"},
        {"document's separator", "6T1|L|E|= - |-/", "I,3 - II,12"},
        {"without line numbers", "6T1|E|= - |-/", "I - II"},
        {"without ToLast", "6T1|L", "I,3"},
        {"end choice falls back to the start line", "6T2|L", "IE,3"},
        {"choice with N takes no lines", "6T3|L|E|= - |-/", "IN - II"},
        {"choice out of range", "6T5|L", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Header(refs, c.p, &doc), c.want);
    }
    // With the same chapter at both ends the chapter is not repeated: only the end line follows,
    // behind the - value, which gives "I.3/12".
    refs.FKapitelSeite1[0] = "I";
    refs.FKapitelSeite2 = "I";
    EXPECT_EQ(Header(refs, "6T1|L|E|= - |-/|S.", &doc), "I.3/12") << "within one chapter";
    // The byte 1D parts the levels of a chapter name. The literals are split after it because the
    // C of "Ch" is a hex digit and would be taken into the escape. "Book 1" is common to both
    // ends, so the end shows only "Ch 3".
    refs.FKapitelSeite1[0] = "Book 1\x1D" "Ch 2";
    refs.FKapitelSeite2 = "Book 1\x1D" "Ch 3@";
    EXPECT_EQ(Header(refs, "6T1|L|E|=-|-/|S.", &doc), "Book 1\x1D" "Ch 2.3-Ch 3.12") << "shared level dropped";
    refs.FKapitelSeite2 = "Book 2\x1D" "Ch 1";
    EXPECT_EQ(Header(refs, "6T1|E|=-", &doc), "Book 1\x1D" "Ch 2-Book 2\x1D" "Ch 1") << "no shared level";
}

TEST(THeaderRefs, DateFields)
{
    TTestContext context;
    // A default-constructed QLocale takes over the default in force, so it has to be made before
    // setDefault replaces that. The expected dates need the US short format.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TFakeDatei doc;
    THeaderRefs refs;
    doc.FPath = context.TempFolder() + QStringLiteral("/doc.qrx");
    {
        QFile file(doc.FPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        // Written out before the time is set: data still in the buffer would be written on closing
        // and move the modification time to now.
        file.flush();
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2020, 1, 2), QTime(10, 0)), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(Header(refs, "7", &doc), "1/2/20");
    // Type 8 takes its date from the context's clock, type 7 from the file's modification time, so
    // this line changes only the former.
    context.Clock().FNow = QDateTime(QDate(2024, 12, 31), QTime(23, 59));
    EXPECT_EQ(Header(refs, "8", &doc), "12/31/24");
    doc.FPath = context.TempFolder() + QStringLiteral("/missing.qrx");
    EXPECT_EQ(Header(refs, "7", &doc), "");
    EXPECT_EQ(Header(refs, "7"), "") << "no document";
    QLocale::setDefault(saved);
}

// With no text and no page set, a reference field shows its own name plus a suffix for the choice:
// none for 0, E for 1, N for 2, EN for 3. The end of a range is marked with 2, as in "IsideEN -
// Iside2".
TEST(THeaderRefs, ReferencePlaceholdersOutsidePageLayout)
{
    TTestContext context;
    THeaderRefs refs;
    struct { QByteArray p, want; } cases[] = {
        {"9RQhead|T0", "Qhead"},
        {"9RQhead|T1", "QheadE"},
        {"9RQhead|T2", "QheadN"},
        {"9RIside|T3|E|= - ", "IsideEN - Iside2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p.constData());
        EXPECT_EQ(Header(refs, c.p), c.want);
    }
}

// Choice 0 gives the last reference of that name before the page start, or the first one after it
// if none came before. Choice 2 prefers the first one on the page and falls back to the current
// one. The end of a range takes the last one before FAPageEnd, so the page from "ccc" to "fff"
// gives "One - Two".
TEST(THeaderRefs, CommandReferenceStaysUntilTheNext)
{
    TTestContext context;
    TFakeDatei doc;
    TTxtFile& text = doc.MakeText("aaa {Q\\r-head:One\\Q}bbb ccc {Q\\r-other:X\\Q}ddd {Q\\r-head:Two\\Q}eee fff ggg");
    THeaderRefs refs;
    refs.FCatText = &text;
    // The rows share one THeaderRefs without an Invalidate between them. Their order therefore
    // matters: going back to the first page must give "One" again, although "Two" was found just
    // before.
    struct { const char* name; const char* from; const char* to; QByteArray p, want; } pages[] = {
        {"first on the page when none before", "aaa", "ccc", "9RQhead|T0", "One"},
        {"stays on a later page", "ccc", "ddd", "9RQhead|T0", "One"},
        {"another name does not count", "ddd", "fff", "9RQhead|T0", "One"},
        {"the next one of the name", "fff", "ggg", "9RQhead|T0", "Two"},
        {"back to the first page", "aaa", "ccc", "9RQhead|T0", "One"},
        {"range to the page end", "ccc", "fff", "9RQhead|T0|E|= - ", "One - Two"},
        {"first reference on the page", "ddd", "ggg", "9RQhead|T2", "Two"},
        {"none on the page: the one current", "fff", "ggg", "9RQhead|T2", "Two"},
        {"unknown name", "aaa", "ggg", "9RQnone|T0", ""},
    };
    for (const auto& c : pages) {
        SCOPED_TRACE(c.name);
        refs.FAPage = At(text, c.from);
        refs.FAPageEnd = At(text, c.to);
        EXPECT_EQ(Header(refs, c.p, &doc), c.want);
    }
    // Now the left page starts before both references and the right page after them. Choices 1 and
    // 3 count from FALeftPage, choice 0 from FAPage.
    refs.FALeftPage = At(text, "aaa");
    refs.FAPage = At(text, "fff");
    refs.FAPageEnd = At(text, "ggg");
    EXPECT_EQ(Header(refs, "9RQhead|T1", &doc), "One") << "a spread starts at its left page";
    EXPECT_EQ(Header(refs, "9RQhead|T0", &doc), "Two") << "choice 0 takes the right page";
    EXPECT_EQ(Header(refs, "9RQhead|T3", &doc), "One") << "first reference of the spread";
}

TEST(THeaderRefs, MarginReferences)
{
    TTestContext context;
    TFakeDatei doc;
    TTxtFile& text = doc.MakeText(
        "aaa {IP5\\ {Fb\\Book 1\x1D" "Ch 2\\F} \\I}bbb {I\\plain\\I}ccc {IP5\\Book 1\x1D" "Ch 3\\I}ddd eee");
    THeaderRefs refs;
    refs.FCatText = &text;
    // The page starts right behind the first margin, which is thus the current one, and ends
    // behind the "Ch 3" margin, which closes a range.
    refs.FAPage = At(text, "bbb");
    refs.FAPageEnd = At(text, "eee");
    struct { const char* name; QByteArray p, want; } cases[] = {
        // Cached texts are kept per reference, whatever the format switch.
        {"template by name, plain and trimmed", "9RISide|T0", "Book 1\x1D" "Ch 2"},
        {"with its format", "9RISide|T0|F", "{Fb\\Book 1\x1D" "Ch 2\\F}"},
        {"other side has none", "9RO|T0", ""},
        {"range", "9RISide|T0|E|=-", "Book 1\x1D" "Ch 2-Book 1\x1D" "Ch 3"},
        {"range, shared level dropped", "9RISide|T0|H|E|=-", "Book 1\x1D" "Ch 2-Ch 3"},
        {"unknown template", "9RISeite|T0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the records kept by the row before. Otherwise the F row could get the plain text
        // stored for the same reference.
        refs.Invalidate(0);
        EXPECT_EQ(Header(refs, c.p, &doc), c.want);
    }
    // The nearest margin before "ccc" is the one without a template. "9RI" takes it, while
    // "9RISide" looks further back to the first margin.
    refs.FAPage = At(text, "ccc");
    EXPECT_EQ(Header(refs, "9RI|T0", &doc), "plain") << "a reference without a name takes any margin";
    EXPECT_EQ(Header(refs, "9RISide|T0", &doc), "Book 1\x1D" "Ch 2") << "others of the side are passed over";
}

// A record is reset when its ARes is at or behind the position: with 10, the records at 10, 20 and
// INT_MAX go and the one at 5 stays. They are reset in place, so the count remains 4.
TEST(THeaderRefs, InvalidateResetsRecordsFromThePosition)
{
    THeaderRefs refs;
    for (const int32_t res : {5, 10, 20, INT_MAX})
        refs.StoreRef.push_back({res, 3, "Q" + QByteArray::number(res), "text"});
    refs.Invalidate(10);
    ASSERT_EQ(refs.StoreRef.size(), 4u);
    EXPECT_EQ(refs.StoreRef[0].ARes, 5);
    EXPECT_EQ(refs.StoreRef[0].APos, 3);
    EXPECT_EQ(refs.StoreRef[0].Res, "text");
    for (size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(refs.StoreRef[i].ARes, 0);
        EXPECT_EQ(refs.StoreRef[i].APos, -1);
        EXPECT_EQ(refs.StoreRef[i].Res, "");
    }
}

TEST(THeaderRefs, StreamFormMatchesGolden)
{
    // The values cover a negative position, an empty entry, a letter of two UTF-8 bytes, a level
    // separator and an escape sequence, each of which must reach the stream unchanged.
    THeaderRefs refs;
    refs.FALeftPage = 7;
    refs.FAPage = 1200;
    refs.FAPageEnd = -3;
    refs.FKapitelSeite1 = {"Book 1\x1D" "Ch 2", "", "\xCE\x91", "CEN"};
    refs.FKapitelZeile2 = "4^/5";
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    refs.WriteToStream(out);
    QFile golden(TestData(QStringLiteral("layout/header-refs-page-state.bin")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray want = golden.readAll();
    EXPECT_EQ(out.data(), want);

    // Reads the golden bytes and not the output above, so an error made alike in writing and
    // reading cannot cancel out. FnSeite is set beforehand to show that reading leaves it alone.
    THeaderRefs back;
    back.FnSeite = 3;
    QBuffer in;
    in.setData(want);
    in.open(QIODevice::ReadOnly);
    back.ReadFromStream(in);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(back.FALeftPage, 7);
    EXPECT_EQ(back.FAPage, 1200);
    EXPECT_EQ(back.FAPageEnd, -3);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(back.GetKapitelSeite1(i), refs.GetKapitelSeite1(i));
    EXPECT_EQ(back.FKapitelSeite2, refs.FKapitelSeite2);
    EXPECT_EQ(back.FKapitelZeile1, refs.FKapitelZeile1);
    EXPECT_EQ(back.FKapitelZeile1E, refs.FKapitelZeile1E);
    EXPECT_EQ(back.FKapitelZeile2, refs.FKapitelZeile2);
    EXPECT_EQ(back.FnSeite, 3) << "not part of the stream";
}

TEST(THeaderRefs, TruncatedStreamThrows)
{
    QFile golden(TestData(QStringLiteral("layout/header-refs-page-state.bin")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray whole = golden.readAll();
    QBuffer in;
    // Without its last two bytes the final value is incomplete, which must raise an error and not
    // pass as a shorter value. setData has no effect on an open buffer, so it comes before open.
    in.setData(whole.left(whole.size() - 2));
    in.open(QIODevice::ReadOnly);
    THeaderRefs refs;
    EXPECT_THROW(refs.ReadFromStream(in), EStreamReadError);
}
