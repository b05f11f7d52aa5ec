/*
 * Checks the text of a document's Format part, a run of items "\Key=value". AsString writes it,
 * with flag bits choosing the groups of items, and FromString reads it back, directly or through
 * ReadFromFile; ChangeNr and Importing decide how much of the existing format may change.
 * WriteTo(nullptr, 3) sends the items to the settings section instead. Items with unknown keys are
 * collected in UnknownFormats and written at the end, so that saving does not lose them. Most
 * tests write with one format and read with a second, so that nothing left in memory can hide a
 * loss.
 */
#include "FormatTestSupport.h"

#include "core/files/TQRXIniFile.h"
#include "document/format/TFormatAsString.h"
#include "document/container/TQRXMainFileText.h"
#include "document/format/templates/TemplateKeys.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A format as a new document has it once its Format part is read.
void ReadInto(TDateiFormat& f, const QByteArray& items, int32_t ChangeNr = 2, bool Importing = false)
{
    f.FromString(items, ChangeNr, Importing);
}

// A file that cannot be opened records a failure and gives empty bytes, so the comparison in the
// calling test fails as well. ASSERT_TRUE cannot be used here, as it returns no value from a
// function that needs one.
QByteArray ReadFixture(const QString& name)
{
    QFile file(QStringLiteral(TEST_DATA_DIR "/document/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Compares whole keys, so a key that merely occurs inside a value does not count. A template key
// includes its name and ID, as in "User:Quote,3".
bool HasKey(const QByteArray& text, const QByteArray& key)
{
    const auto keys = FormatKeys(text);
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void FillTwoNotesFormat(TDateiFormat& f)
{
    // The golden file format-two-notes.txt holds the text of just these values, so a change here
    // needs the same change there.
    f.Version = 100400;
    f.SetSavedVersion(100400);
    f.SetMinVersion(90300);
    f.PageTop = 300;
    f.PageBottom = 2500;
    f.Headline = 200;
    f.Footline = 2600;
    f.NotesOrder = "N1A1";
    f.SetNNot(2);
    f.NotFile(2)->Bezeichnung = QStringLiteral("Sources");
    f.NotFile(2)->BasedOn = -1025;
    f.MrgTrennung = QStringLiteral(" | ");
    f.KapitelBeistrich = QStringLiteral(",");
    TAbsatz quote;
    quote.Undefine();
    quote.A[0].Einzug = 50;
    f.NeueParaVorlage(QStringLiteral("Quote"), 3, -256, quote, true);
    f.AppComm.om = QStringLiteral("om.");
    // Unknown items are kept as key and value, each closed by a backslash. This is the key Future
    // with the value x|y, which is written as "Future=x|y".
    f.UnknownFormats = "Future\\x|y\\";
}

}  // namespace

TEST(TDateiFormatPart, GoldenTextWithTwoNotesParts)
{
    TTestContext context;
    TFormatOwner owner;
    FillTwoNotesFormat(*owner.Format);
    const QByteArray text = owner.Format->AsString(7);
    EXPECT_EQ(OneItemPerLine(text), ReadFixture(QStringLiteral("format-two-notes.txt")));

    const auto keys = FormatKeys(text);
    const auto at = std::find(keys.begin(), keys.end(), "nNotes");
    ASSERT_NE(at, keys.end());
    // Seven keys make up the group: the count nNotes and then three keys for each of the two
    // parts, with the parts one after the other.
    const std::vector<QByteArray> parts(at, at + 7);
    EXPECT_EQ(parts, (std::vector<QByteArray>{"nNotes", "Notes1", "NotSect1", "NotSet1", "Notes2", "NotSect2",
                                              "NotSet2"}));
    EXPECT_EQ(FormatValue(text, "nNotes"), "2");
    EXPECT_EQ(keys.back(), "Future");
}

TEST(TDateiFormatPart, PartsAndPageGroupNeedBothFlagBits)
{
    TTestContext context;
    TFormatOwner owner;
    FillTwoNotesFormat(*owner.Format);
    // The page group needs bits 1 and 2 together. 4 has neither, 5 has only bit 1 and 6 only bit
    // 2, so all three leave the group out. The counts are still written, but as 0, and the text
    // and the templates do not depend on the flags.
    for (const uint16_t flags : {4, 5, 6}) {
        SCOPED_TRACE(flags);
        const QByteArray text = owner.Format->AsString(flags);
        EXPECT_EQ(FormatValue(text, "nNotes"), "0");
        EXPECT_EQ(FormatValue(text, "nApparatus"), "0");
        for (const QByteArray key : {"Notes1", "NotSet1", "AppSect1", "TextWindow", "PageTop", "NotesOrder"})
            EXPECT_FALSE(HasKey(text, key)) << key.constData();
        EXPECT_TRUE(HasKey(text, "Text"));
        EXPECT_TRUE(HasKey(text, "User:Quote,3"));
    }
    // 3 has both bits of the page group but not bit 4, which links such as DocCrossRefs ask for.
    const QByteArray template3 = owner.Format->AsString(3);
    EXPECT_TRUE(HasKey(template3, "NotSet2"));
    EXPECT_FALSE(HasKey(template3, "DocCrossRefs"));
    EXPECT_TRUE(HasKey(owner.Format->AsString(7), "DocCrossRefs"));
}

TEST(TDateiFormatPart, UnknownItemSurvivesAsTheLastItem)
{
    TTestContext context;
    TFormatOwner reader;
    // An item is split at its first equals sign, so the value of Tomorrow is "a=b|c". The item
    // without a key is dropped, and Lonely, which has no equals sign, is kept with an empty value.
    // PageTop stands between the unknown items to show that they do not stop the reading.
    ReadInto(*reader.Format, "\\Version=100400\\Tomorrow=a=b|c\\PageTop=400\\=orphan\\Lonely");
    const QByteArray text = reader.Format->AsString(7);
    const auto items = FormatItems(text);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[items.size() - 2], "Tomorrow=a=b|c");
    EXPECT_EQ(items.back(), "Lonely=");
    EXPECT_EQ(reader.Format->PageTop, 400);
}

// Unknown items were appended on every reading, so an undo record of a
// format change applied twice wrote each of them twice.
TEST(TDateiFormatPart, ReadingAgainKeepsEachUnknownItemOnce)
{
    TTestContext context;
    TFormatOwner owner;
    const QByteArray items = "\\Version=100400\\Alpha=1\\Beta=2";
    owner.Format->FromString(items, 0, false);
    // The second reading brings Alpha twice, first with 1 and then with 3. The last value wins and
    // takes the old place, so Alpha still stands before Beta.
    owner.Format->FromString(items + "\\Alpha=3", 0, false);
    EXPECT_EQ(owner.Format->UnknownFormats, "Alpha\\3\\Beta\\2\\");
}

// Every unknown item split the items kept so far to look for its key: a
// part of tens of thousands of unknown items took minutes to read. The
// kept items are now split once per reading, with the same result, kept
// text damaged or not.
TEST(TDateiFormatPart, ManyUnknownItemsReadInOnePass)
{
    TTestContext context;
    // A known key gets its new value in place and a new key goes to the end; C has no value and so
    // ends in two backslashes. Damaged text is not repaired: after "A\2" without a last backslash,
    // B is added directly, giving "A\2B\3\". In the same way the lone key "A" and the new B run
    // together into the key AB, which the next item then finds. Of two equal keys only the first
    // is changed.
    struct { const char* name; QByteArray kept, items, want; } cases[] = {
        {"new and known keys", "A\\1\\", "\\B=2\\A=3\\C", "A\\3\\B\\2\\C\\\\"},
        {"kept text without its last backslash", "A\\1", "\\A=2\\B=3", "A\\2B\\3\\"},
        {"kept key without a value", "A", "\\B=1\\AB=2", "AB\\2\\"},
        {"key twice in the kept text", "A\\1\\A\\2\\", "\\A=3", "A\\3\\A\\2\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormatOwner owner;
        owner.Format->UnknownFormats = c.kept;
        owner.Format->FromString(c.items, 0, false);
        EXPECT_EQ(owner.Format->UnknownFormats, c.want);
    }

    constexpr int Count = 40000;
    QByteArray items, want;
    for (int i = 0; i < Count; ++i) {
        items += "\\Later" + QByteArray::number(i) + "=" + QByteArray::number(i % 7);
        // Later5 is first read as 5 and set to 9 by the very last item, which has to find it among
        // the 40000 kept ones and leave it in its place.
        want += "Later" + QByteArray::number(i) + "\\" + QByteArray::number(i == 5 ? 9 : i % 7) + "\\";
    }
    TFormatOwner owner;
    owner.Format->FromString(items + "\\Later5=9", 0, false);
    EXPECT_EQ(owner.Format->UnknownFormats, want);
}

// The spacing between templates was sorted after every entry, and each
// comparison looked up template names: thousands of entries took minutes.
// The list is now sorted once, by the names of both templates, entries of
// equal names in the order read.
TEST(TDateiFormatPart, TemplateSpacingIsSortedByTemplateNames)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    // An entry names two templates by ID and then the space between them: "1:2|2:1|S2" is Alpha
    // followed by Beta with 2. The same pair comes again at the end with S7 and replaces the 2, so
    // seven entries give six spaces. Beta has the lower ID and is read first, so an order by ID or
    // by position would fail here.
    f.FromString("\\User:Beta,1=!0|\\User:Alpha,2=!0|\\TemplateSpacing=1:1|2:2|S1|1:2|2:1|S2|1:9|2:9|S3|"
                 "1:2|2:2|S4|1:8|2:8|S5|1:1|2:1|S6|1:2|2:1|S7",
                 0, false);
    std::vector<int32_t> spaces;
    for (const TParaVorlAbst& e : f.ParaVorlAbst)
        spaces.push_back(e.Abst);
    // Unnamed IDs 9 and 8 first, in the order read; then Alpha-Alpha,
    // Alpha-Beta (its second value), Beta-Alpha, Beta-Beta.
    EXPECT_EQ(spaces, (std::vector<int32_t>{3, 5, 4, 7, 1, 6}));

    constexpr int32_t Count = 20000;
    QByteArray many = "\\User:Beta,1=!0|\\User:Alpha,2=!0|\\TemplateSpacing=";
    // The second ID differs in every entry, so no pair replaces another and the full count
    // remains. The first ID goes through 0, 1 and 2: none, Beta and Alpha.
    for (int32_t i = 0; i < Count; ++i)
        many += "1:" + QByteArray::number(i % 3) + "|2:" + QByteArray::number(i) + "|S" + QByteArray::number(i) + "|";
    TFormatOwner large;
    large.Format->FromString(many, 0, false);
    ASSERT_EQ(large.Format->ParaVorlAbst.size(), size_t(Count));
    EXPECT_EQ(large.Format->ParaVorlAbst.front().ID1, 0);  // no name: first
    EXPECT_EQ(large.Format->ParaVorlAbst.back().ID1, 1);   // Beta: last
}

// A new format holds 0 in these four fields, so a refused value leaves 0. The bottom 500 is
// refused because it lies above the top 600, while 601.4 is rounded to 601. Lengths up to 20000
// are taken, 20001 is not. A spacing of 1.5 is rounded to 2, but 2.5 is refused. MaxDropCap is the
// exception: 12 is too large and is cut to 8 instead of being refused.
TEST(TDateiFormatPart, RangesAndRoundingOfLengths)
{
    TTestContext context;
    struct {
        const char* items;
        int32_t pageTop, pageBottom, spacing, maxDropCap;
    } cases[] = {
        {"\\PageTop=600\\PageBottom=500", 600, 0, 0, 0},
        {"\\PageTop=600\\PageBottom=601.4", 600, 601, 0, 0},
        {"\\PageTop=20001\\PageBottom=20000", 0, 20000, 0, 0},
        {"\\NotesSpacing=2.5", 0, 0, 0, 0},
        {"\\NotesSpacing=1.5", 0, 0, 2, 0},
        {"\\NotesSpacing=0.5", 0, 0, 0, 0},
        {"\\NotesSpacing=x", 0, 0, 0, 0},
        {"\\MaxDropCap=12", 0, 0, 0, 8},
        {"\\MaxDropCap=3", 0, 0, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        TFormatOwner owner;
        ReadInto(*owner.Format, c.items);
        EXPECT_EQ(owner.Format->PageTop, c.pageTop);
        EXPECT_EQ(owner.Format->PageBottom, c.pageBottom);
        EXPECT_EQ(owner.Format->Spacing, c.spacing);
        EXPECT_EQ(owner.Format->maxDropCapLines, c.maxDropCap);
    }
}

TEST(TDateiFormatPart, ImportingLeavesDocumentDataAndNeverLowersTheVersion)
{
    TTestContext context;
    // The items mix data of the document itself, such as bookmarks and the bibliography, with one
    // layout value, PageTop. An import must leave out the former and still take the latter.
    const QByteArray items =
        "\\Version=90000\\SaveAsVersion=90300\\WordOffset=5\\Bookmarks=1,2,3,4,\\SiglaExist=1"
        "\\SecondaryDocs=/x/a.qrx\\Bibliography=|B\\BiblioItems=P\\PageTop=700";
    for (const bool importing : {false, true}) {
        SCOPED_TRACE(importing);
        TFormatOwner owner;
        TDateiFormat& f = *owner.Format;
        f.SetSavedVersion(100400);
        ReadInto(f, items, 1, importing);
        EXPECT_EQ(f.WordOffset, importing ? 0 : 5);
        EXPECT_EQ(f.Lesezeichen.Pos[2], importing ? 0 : 3);
        EXPECT_EQ(f.SiglaVorhanden, !importing);
        EXPECT_EQ(f.CombinationFiles.size(), importing ? 0 : 1);
        EXPECT_EQ(f.BiblioCount(), importing ? 0 : 1);
        EXPECT_EQ(f.HasBiblioPool(), !importing);
        EXPECT_EQ(f.PageTop, 700);
        EXPECT_EQ(f.Version, importing ? 100400u : 90000u);
        EXPECT_EQ(f.SavedVersion(), importing ? 100400u : 90300u);
        // The items left out by an import are known all the same, so they must not turn up among
        // the unknown ones and be written back later.
        EXPECT_EQ(f.UnknownFormats, QByteArray());
    }
}

// Both texts store 0, so the version alone decides: 90100 sets bit 0 and 100400 leaves it clear.
// UpgradeFormat has the same limit in the defaults test.
TEST(TDateiFormatPart, CompatibilityOfOlderVersionsRedirects)
{
    TTestContext context;
    TFormatOwner old;
    ReadInto(*old.Format, "\\Version=90100\\Compatibility=0");
    EXPECT_EQ(old.Format->Compatibility.F, 1);
    TFormatOwner current;
    ReadInto(*current.Format, "\\Version=100400\\Compatibility=0");
    EXPECT_EQ(current.Format->Compatibility.F, 0);
}

TEST(TDateiFormatPart, BlankSeparatorIsWrittenAsSemicolon)
{
    TTestContext context;
    TFormatOwner owner;
    // A separator of blanks alone does not survive: it is written as a semicolon and a blank, and
    // that is what the reader gets back.
    owner.Format->AppComm.FSeparator = QStringLiteral("  ");
    const QByteArray text = owner.Format->AsString(7);
    // The separator is a string field, whose blanks are escaped.
    EXPECT_TRUE(FormatValue(text, "ApparatusCommands").contains("|S;^s|")) << text.constData();
    TFormatOwner reader;
    ReadInto(*reader.Format, text);
    EXPECT_EQ(reader.Format->AppComm.FSeparator, "; ");
}

TEST(TDateiFormatPart, TemplateNamesSurviveTheirKeys)
{
    TTestContext context;
    // The names contain the characters that have a meaning in the text: colon, comma and equals
    // sign in a key, the backslash between items, and braces, caret, bar and @. Control
    // characters, Greek letters and a character that needs two UTF-16 units are added to them.
    const QString names[] = {
        QStringLiteral("Zitat"), QString::fromUtf16(u"\u0391\u03c0\u03cc\u03c3\u03c0\u03b1\u03c3\u03bc\u03b1"),
        QStringLiteral("a:b,c=d"), QStringLiteral("back\\slash {x} ^y |z| @w"),
        QString::fromUtf16(u"tab\there\u0001"), QString::fromUtf16(u"\U0001D49C script"),
    };
    TFormatOwner owner;
    int32_t id = 10;
    for (const QString& name : names) {
        TAbsatz ab;
        ab.Undefine();
        // The ID is also used as indent and font size, so that a template can be matched to its
        // content after reading, and not only to its name.
        ab.A[0].Einzug = id;
        ASSERT_GT(owner.Format->NeueParaVorlage(name, id, 0, ab, false), 0) << name.toStdString();
        TSchrift s;
        s.Undefine();
        s.Size = int16_t(id);
        ASSERT_GT(owner.Format->NeueFontVorlage(name, id, 0, s, false), 0);
        TMargin m;
        m.Undefine();
        ASSERT_GT(owner.Format->NeueMargVorlage(name, id, 0, m, false), 0);
        ++id;
    }
    const QByteArray text = owner.Format->AsString(7);
    TFormatOwner reader;
    ReadInto(*reader.Format, text);
    ASSERT_EQ(reader.Format->nParaVorl(), int32_t(std::size(names)));
    ASSERT_EQ(reader.Format->nFontVorl(), int32_t(std::size(names)));
    ASSERT_EQ(reader.Format->nMargVorl(), int32_t(std::size(names)));
    // Both formats keep their templates sorted by name, so equal names stand at equal positions,
    // in whatever order they were made or read.
    for (int32_t i = 0; i < reader.Format->nParaVorl(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reader.Format->ParaVorl[size_t(i)].Name, owner.Format->ParaVorl[size_t(i)].Name);
        EXPECT_EQ(reader.Format->ParaVorl[size_t(i)].ID, owner.Format->ParaVorl[size_t(i)].ID);
        EXPECT_EQ(reader.Format->ParaVorl[size_t(i)].A.A[0].Einzug, owner.Format->ParaVorl[size_t(i)].ID);
        EXPECT_EQ(reader.Format->FontVorl[size_t(i)].Name, owner.Format->FontVorl[size_t(i)].Name);
        EXPECT_EQ(reader.Format->MargVorl[size_t(i)].Name, owner.Format->MargVorl[size_t(i)].Name);
    }
}

TEST(TDateiFormatPart, OldTemplateKeysStillRead)
{
    TTestContext context;
    TFormatOwner owner;
    ReadInto(*owner.Format,
             "\\User:a^/b^[c^],5=!0|I20\\User:Caf\xc3\xa9,6=!5|I30\\User:Bad,x=!0|\\User:NoComma=!0|"
             "\\FontUser:Small,4=!0|s80");
    ASSERT_EQ(owner.Format->nParaVorl(), 2);
    // A capital C sorts before a small a, so this template comes first although it was read
    // second.
    EXPECT_EQ(owner.Format->ParaVorl[0].Name, QString::fromUtf16(u"Caf\u00e9"));
    EXPECT_EQ(owner.Format->ParaVorl[0].BasedOn, 5);
    EXPECT_EQ(owner.Format->ParaVorl[1].Name, "a\\b{c}");
    EXPECT_EQ(owner.Format->ParaVorl[1].ID, 5);
    ASSERT_EQ(owner.Format->nFontVorl(), 1);
    EXPECT_EQ(owner.Format->FontVorl[0].S.Size, 80);
}

TEST(TDateiFormatPart, FontTemplateParentReadAfterItsChildIsKept)
{
    TTestContext context;
    TFormatOwner owner;
    TSchrift s;
    s.Undefine();
    owner.Format->NeueFontVorlage(QStringLiteral("Zed"), 1, 0, s, false);
    owner.Format->NeueFontVorlage(QStringLiteral("Alpha"), 2, 1, s, false);
    owner.Format->NeueFontVorlage(QStringLiteral("Beta"), 3, 0, s, false);
    ASSERT_EQ(owner.Format->FontVorl[0].Name, "Alpha");
    // Set directly in the list, so that the text names parent 3 in Alpha's entry before Beta has
    // been read. A reader that checked the parent at once would not find it and would lose the
    // link.
    owner.Format->FontVorl[0].BasedOn = 3;  // Beta sorts after Alpha
    TFormatOwner reader;
    ReadInto(*reader.Format, owner.Format->AsString(7));
    ASSERT_EQ(reader.Format->nFontVorl(), 3);
    EXPECT_EQ(reader.Format->FontVorl[0].Name, "Alpha");
    EXPECT_EQ(reader.Format->FontVorl[0].BasedOn, 3);
}

TEST(TDateiFormatPart, SettingsStoreTarget)
{
    TTestContext context;
    TFormatOwner owner;
    TDateiFormat& f = *owner.Format;
    TAbsatz ab;
    ab.Undefine();
    f.NeueParaVorlage(QStringLiteral("First"), 4, 0, ab, false);
    f.NeueParaVorlage(QStringLiteral("Second"), 9, 0, ab, false);
    f.MrgTrennung = QStringLiteral(" | ");
    f.PageTop = 300;
    // The word offset belongs to one document and not to the defaults, so the settings must not
    // receive it.
    f.WordOffset = 4;
    // An entry left from earlier must be gone afterwards: the section is replaced as a whole and
    // not merely added to. Otherwise templates deleted since would come back with the next new
    // document.
    Settings().WriteString(QStringLiteral("Standard"), QStringLiteral("Stale"), QStringLiteral("x"));
    f.WriteTo(nullptr, 3);
    const QStringList names = Settings().ReadSection(QStringLiteral("Standard"));
    // In the settings a template key also carries the template's position, here 1 and 2, before
    // the colon. The ID after the comma stays as it was.
    EXPECT_TRUE(names.contains(QStringLiteral("User1:First,4")));
    EXPECT_TRUE(names.contains(QStringLiteral("User2:Second,9")));
    EXPECT_FALSE(names.contains(QStringLiteral("Stale")));
    EXPECT_FALSE(names.contains(QStringLiteral("WordOffset")));
    EXPECT_EQ(Settings().ReadString(QStringLiteral("Standard"), QStringLiteral("MarginSep"), QString()), "@ | @");
    EXPECT_EQ(Settings().ReadInteger(QStringLiteral("Standard"), QStringLiteral("PageTop"), 0), 300);
}

TEST(TDateiFormatPart, DescriptionTravelsEscaped)
{
    TTestContext context;
    const QString description = QString::fromUtf16(u"Edition \\ {draft} ^1 | \u00e9\u4e2d");
    auto container = TQRXMainFileText::CreateVirtual();
    TFormatOwner owner;
    owner.Format->WriteToMainFile(*container, 7, description);
    // Backslashes and braces delimit items and parts in the container, so a description that held
    // them as they are could end its part too early.
    const QByteArray stored = container->ReadPart("Description");
    EXPECT_FALSE(stored.contains('\\'));
    EXPECT_FALSE(stored.contains('{'));
    EXPECT_TRUE(HasKey(container->ReadPart("Format"), "FilePath"));  // memory-held: written with bit 8

    TFormatOwner reader;
    QString read;
    reader.Format->ReadFromFile(*container, 2, false, &read);
    EXPECT_EQ(read, description);
}

TEST(TDateiFormatPart, LegacyContainerTextIsConvertedFirst)
{
    TTestContext context;
    const QByteArray file = "QRX_90000\x01\x01{Format\\\\Version=90000\\MssExc=caf\xe9\\Format}\r\n";
    auto container = TQRXMainFileText::CreateVirtual(file.constData(), int32_t(file.size()));
    ASSERT_FALSE(container->IsUTF8());
    TFormatOwner owner;
    owner.Format->ReadFromFile(*container, 2, false, nullptr);
    EXPECT_EQ(owner.Format->Version, 90000u);
    EXPECT_EQ(owner.Format->SiglumMinus, QString::fromUtf16(u"caf\u00e9"));
}

// Without a Format part there is nothing to apply, and the values are not reset to defaults
// either, even with ChangeNr 3.
TEST(TDateiFormatPart, EmptyFormatPartChangesNothing)
{
    TTestContext context;
    auto container = TQRXMainFileText::CreateVirtual();
    TFormatOwner owner;
    owner.Format->PageTop = 123;
    owner.Format->Version = 80000;
    owner.Format->ReadFromFile(*container, 3, false, nullptr);
    EXPECT_EQ(owner.Format->PageTop, 123);
    EXPECT_EQ(owner.Format->Version, 80000u);
}

TEST(TDateiFormatPart, LineNumbersOldAndNewForms)
{
    TTestContext context;
    TFormatOwner old;
    // In the old form commas separate the items. "IC5" sets the inner numbers to lnChapter with 5
    // in WieOft, "OS" sets the outer ones to lnColumn, and a bare W switches on ImApparat.
    ReadInto(*old.Format, "\\Version=80502\\LineNumbers=N3,IC5,OS,W");
    EXPECT_EQ(old.Format->LineNumbers.NrTyp, 3);
    EXPECT_EQ(old.Format->LineNumbers.Inner.Art, TLineNumbers::lnChapter);
    EXPECT_EQ(old.Format->LineNumbers.Inner.WieOft, "5");
    EXPECT_EQ(old.Format->LineNumbers.Outer.Art, TLineNumbers::lnColumn);
    EXPECT_TRUE(old.Format->LineNumbers.ImApparat);

    TFormatOwner current;
    ReadInto(*current.Format, "\\Version=100400\\LineNumbers=N2|W+|INP|IC10|IS1|ONC|OC5|OS0");
    // The new form separates its items by bars and has to come back unchanged, including the steps
    // of the kinds not chosen.
    EXPECT_EQ(current.Format->LineNumbers.ToString(), "N2|W+|INP|IC10|IS1|ONC|OC5|OS0");
}

TEST(TDateiFormatPart, MalformedItemIsSkippedAndReported)
{
    TTestContext context;
    TFormatOwner owner;
    // An extra format whose type is no number makes the section reader throw.
    ReadInto(*owner.Format, "\\Version=100400\\TextSect=@abc\\PageTop=444\\nNotes=2");
    EXPECT_EQ(owner.Format->PageTop, 444);
    EXPECT_EQ(owner.Format->nNot(), 2);
    EXPECT_EQ(owner.Format->ReadWarnings(), QStringList{QStringLiteral("TextSect")});
}

TEST(TDateiFormatPart, PartsMadeWhileReadingKeepTheTextsPrintOrder)
{
    TTestContext context;
    TFormatOwner owner;
    // The print order is read before the counts that make parts 2 and 3. The parts made then must
    // not add themselves to it, or parts the document does not print would appear in the order.
    ReadInto(*owner.Format, "\\Version=100400\\NotesOrder=N1\\nNotes=3\\nApparatus=2");
    EXPECT_EQ(owner.Format->nNot(), 3);
    EXPECT_EQ(owner.Format->nApp(), 2);
    EXPECT_EQ(owner.Format->NotesOrder, "N1");
}

TEST(TDateiFormatPart, ChangeNrDecidesThePartCounts)
{
    TTestContext context;
    struct {
        // With 0 and 1 no part is taken away: three stay three although the text says two. 1 still
        // adds missing parts, from one to two. 2 cuts three down to two, and 3 adds the missing
        // one.
        int32_t changeNr, start, want;
    } cases[] = {{0, 3, 3}, {1, 3, 3}, {1, 1, 2}, {2, 3, 2}, {3, 1, 2}};
    for (const auto& c : cases) {
        // One number shows both inputs: 13 is ChangeNr 1 with three parts at the start.
        SCOPED_TRACE(c.changeNr * 10 + c.start);
        TFormatOwner owner;
        owner.Format->SetNNot(uint16_t(c.start));
        ReadInto(*owner.Format, "\\nNotes=2\\NotSet3=|C Third", c.changeNr);
        EXPECT_EQ(owner.Format->nNot(), c.want);
        // NotSet3 lies beyond the count in the text but still applies if part 3 was kept. Where
        // there are only two parts, the item must do no harm. The blank after the C belongs to the
        // name.
        if (c.want == 3) {
            EXPECT_EQ(owner.Format->NotFile(3)->Bezeichnung, " Third");
        }
    }
}

TEST(TDateiFormatPart, ReferencedDocumentsAreReplacedAndRelative)
{
    TTestContext context;
    TFormatOwner owner(false, QStringLiteral("/work/ed/main.qrx"));
    // The same path stands here twice on purpose. References count by position in this list, so
    // dropping the double entry would shift the numbers of those behind it.
    owner.Format->DocRefFiles = {QStringLiteral("/work/ed/part2.qrx"), QStringLiteral("/work/other/x.qrx"),
                                 QStringLiteral("/work/ed/part2.qrx")};
    const QByteArray text = owner.Format->AsString(7);
    EXPECT_FALSE(FormatValue(text, "ReferencedDocs").contains("/work/ed/"));

    TFormatOwner reader(false, QStringLiteral("/work/ed/main.qrx"));
    reader.Format->DocRefFiles = {QStringLiteral("/stale.qrx")};
    ReadInto(*reader.Format, text);
    EXPECT_EQ(reader.Format->DocRefFiles, owner.Format->DocRefFiles);

    reader.Format->DocRefFiles = {QStringLiteral("/stale.qrx")};
    // A text without ReferencedDocs empties the list, as AsString leaves the item out when there
    // are no such documents. Keeping the old entries would bring back references that the text no
    // longer has.
    ReadInto(*reader.Format, "\\Version=100400");
    EXPECT_TRUE(reader.Format->DocRefFiles.isEmpty());
}

TEST(TDateiFormatPart, DocumentValuesTravelWithLinks)
{
    TTestContext context;
    TFormatOwner owner;
    owner.TextChanged = 7;
    owner.Master = QStringLiteral("/m/master.qrx");
    owner.Consolidated = {3, 0, 12};
    owner.AutoBackup = true;
    const QByteArray text = owner.Format->AsString(7);
    EXPECT_EQ(FormatValue(text, "Consolidated"), "3|0|12");
    // These values belong to the document, so a text without the link bit 4 does not carry them.
    EXPECT_FALSE(HasKey(owner.Format->AsString(3), "TextChanged"));

    TFormatOwner reader;
    // The added item comes second and replaces the "3|0|12" read before it. Of its four values x
    // is no number and -1 is negative, so only 4 and 5 are taken.
    ReadInto(*reader.Format, text + "\\Consolidated=4|x|-1|5");
    EXPECT_EQ(reader.TextChanged, 7);
    EXPECT_EQ(reader.Master, "/m/master.qrx");
    EXPECT_EQ(reader.Consolidated, (std::vector<int32_t>{4, 5}));
    EXPECT_TRUE(reader.AutoBackup);
}

TEST(TDateiFormatPart, LegacyItems)
{
    TTestContext context;
    TFormatOwner owner;
    ReadInto(*owner.Format,
             "\\Version=50000\\NoWidows=1\\Text=!0|I10\\EditMode=2\\TextWindow=|WM0\\EndNotesOrder=N1"
             "\\PunctuationNoUnicode=3\\InnerMargin=I77");
    TDateiFormat& f = *owner.Format;
    EXPECT_EQ(f.TxtFile->Ab.A[0].Einzug, 10);
    EXPECT_EQ(f.TxtFile->Ab.A[0].Waisenkontr, f.TxtFile->Ab.A[0].Witwenkontr);
    EXPECT_EQ(f.TxtFile->AnsichtModus, 0);  // the text's own WM comes after the mode
    EXPECT_EQ(f.NotesOrder, "N1");  // the upgrade puts the end notes into the print order
    EXPECT_EQ(f.EndNotesOrder, QByteArray());
    EXPECT_TRUE(f.UseOldCodes);
    EXPECT_EQ(f.TxtFile->Ab.A[1].Einzug, 77);
    // The old keys are known to the reader, so they are not kept as unknown items and written out
    // once more.
    EXPECT_EQ(f.UnknownFormats, QByteArray());
}

namespace {

// The keys in the order of the key table, each with the flag bits its
// condition asks for: 1|2 the page group and parts, 4 links, 8 the own path,
// and whether it is written only to a Format text (not to the store).
struct TKeyRule {
    const char* key;
    // Every bit named here must be set in the flags. A rule with 7 therefore asks for the page
    // group and the links together, and 0 asks for nothing.
    uint16_t bits;
    bool textOnly;
};

// The order is part of the rule, because the key test compares the whole sequence. A new key goes
// to the place where AsString writes it. The names and IDs in the three template keys, the part
// numbers and the last key "Later" are those that FillEveryItem() produces.
const TKeyRule KeyTable[] = {
    {"Version", 0, false}, {"SaveAsVersion", 0, false}, {"MinVersion", 0, false}, {"FilePath", 8, false},
    {"Rendering", 3, false}, {"Mirror", 3, false}, {"Header", 3, false}, {"PageTop", 3, false},
    {"PageBottom", 3, false}, {"Footer", 3, false}, {"Guidelines", 3, false}, {"PageFormat", 3, false},
    {"ApparatusCommands", 3, false}, {"Compatibility", 3, false}, {"Index", 3, false}, {"NotesOrder", 3, false},
    {"NotesSpacing", 3, false}, {"LastPageSpacing", 3, false}, {"MaxNotesSpacing", 3, false},
    {"SpaceBeforeText", 3, false}, {"SpaceTextNotes", 3, false}, {"SpaceNoteNote", 3, false},
    {"AdditionalPunctuation", 3, false}, {"NotPunctuation", 3, false}, {"UseOldCodes", 3, false},
    {"QuotationMarks", 3, false}, {"LangPunctuation", 3, false}, {"MaxApparatusSpacing", 3, false},
    {"PDFBookmarks", 3, false}, {"WordOffset", 0, true}, {"DocCrossRefs", 4, true}, {"ReferencedDocs", 4, true},
    {"Text", 0, false}, {"TextSect", 0, false}, {"TextWindow", 3, false}, {"Header&Footer", 3, false},
    {"Header&FooterWnd", 3, false}, {"nNotes", 0, false}, {"Notes1", 3, false}, {"NotSect1", 3, false},
    {"NotSet1", 3, false}, {"nApparatus", 0, false}, {"Apparatus1", 3, false}, {"AppSect1", 3, false},
    {"AppSet1", 3, false}, {"User:Para,4", 0, false}, {"FontUser:Font,5", 0, false},
    {"MarginUser:Margin,6", 0, false}, {"TemplateSpacing", 0, false}, {"LineNumbers", 3, false},
    {"MarginSep", 3, false}, {"MarginCtrl", 3, false}, {"AfterChapter", 3, false}, {"PageNr", 3, false},
    {"Hyphenation", 3, false}, {"Bookmarks", 3, true}, {"HyphenateParts", 3, true}, {"NavigationMode", 3, false},
    {"SecuritySigla", 3, false}, {"MssExc", 3, false}, {"MssExcFont", 3, false}, {"MssPresentWant", 3, false},
    {"NotesSigla", 3, false}, {"HTMLChapter", 3, false}, {"HTMLCite", 3, false},
    {"CleanupFootnoteNumbers", 3, false}, {"HierarchicalNoteLines", 3, false}, {"LineRangeMinDigits", 3, false},
    {"OpenCombFiles", 3, false}, {"FloatingHeader", 3, false}, {"CombineFiles", 3, false},
    {"SyncFiles", 3, false}, {"SyncStrictness", 3, false}, {"FloatDirection", 3, false},
    {"VertSyncMaster", 3, false}, {"VertSyncCommands", 3, false}, {"VertSyncClient", 3, false},
    {"VertSyncSplitParagraph", 3, false}, {"ExpandInternally", 3, false}, {"ExemptFromAlign", 3, false},
    {"RestartPageLine", 3, false}, {"SharePageLines", 3, false}, {"ShareChapterLines", 3, false},
    {"PropagateFormatChanges", 3, false}, {"BalancedFloating", 3, false}, {"SwitchFacingPages", 3, false},
    {"NoIndividualFormats", 3, false}, {"AdjustToWindow", 3, false}, {"SiglaExist", 3, true},
    {"MaxDropCap", 3, true}, {"SecondaryDocs", 3, true}, {"Bibliography", 7, true}, {"BiblioItems", 7, true},
    {"TextChanged", 7, true}, {"Master", 7, true}, {"Consolidated", 7, true}, {"IsAutoSaved", 7, true},
    {"Later", 0, false},
};

// A format in which every item whose condition depends on content is due.
void FillEveryItem(TFormatOwner& owner)
{
    // Takes the owner and not only the format, because the values for TextChanged, Master,
    // Consolidated and IsAutoSaved are kept there.
    TDateiFormat& f = *owner.Format;
    f.Index = "ix";
    f.DocRefFiles << QStringLiteral("/d/ref.qrx");
    f.CombinationFiles << QStringLiteral("/d/second.qrx");
    f.NewBiblio(true);
    // Called only for its effect: with a pool present, BiblioItems is due as well.
    f.BiblioPool();
    TAbsatz ab;
    ab.Undefine();
    f.NeueParaVorlage(QStringLiteral("Para"), 4, 0, ab, false);
    TSchrift s;
    s.Undefine();
    f.NeueFontVorlage(QStringLiteral("Font"), 5, 0, s, false);
    TMargin m;
    m.Undefine();
    f.NeueMargVorlage(QStringLiteral("Margin"), 6, 0, m, false);
    f.UnknownFormats = "Later\\x\\";
    owner.TextChanged = 1;
    owner.Master = QStringLiteral("/d/master.qrx");
    owner.Consolidated = {2};
    owner.AutoBackup = true;
}

}  // namespace

TEST(TDateiFormatPart, KeysFollowTheTableInOrderAndByCondition)
{
    TTestContext context;
    // 15 adds the own path, 7 leaves it out, and 3 drops the links too. 5 and 4 keep the links
    // without the page group. For example, 5 & 3 is 1 and not 3, so PageTop is left out, while 5 &
    // 4 is 4 and DocCrossRefs stays.
    for (const uint16_t flags : {15, 7, 3, 5, 4}) {
        SCOPED_TRACE(flags);
        TFormatOwner owner(false, QStringLiteral("/d/main.qrx"));
        FillEveryItem(owner);
        std::vector<QByteArray> want;
        for (const TKeyRule& rule : KeyTable)
            if ((flags & rule.bits) == rule.bits)
                want.emplace_back(rule.key);
        EXPECT_EQ(FormatKeys(owner.Format->AsString(flags)), want);
    }
}

TEST(TDateiFormatPart, SettingsStoreHoldsTheItemsNotBoundToTheDocument)
{
    TTestContext context;
    TFormatOwner owner(false, QStringLiteral("/d/main.qrx"));
    FillEveryItem(owner);
    owner.Format->WriteTo(nullptr, 3);
    QStringList want;
    for (const TKeyRule& rule : KeyTable) {
        // WriteTo gets the flags 3, so a rule that asks for bit 4 or 8 cannot be met. Items marked
        // textOnly are left out of the settings whatever their bits say.
        if ((rule.bits & 3) != rule.bits || rule.textOnly)
            continue;
        // A copy, because "User:Para,4" has to become "User1:Para,4" to match the settings. There
        // is one template of each kind, so the position is always 1.
        QString key = QString::fromLatin1(rule.key);
        // The template keys carry the template's position in its store.
        for (const char* prefix : {"User", "FontUser", "MarginUser"})
            if (key.startsWith(QLatin1String(prefix) + ':'))
                key.insert(int(strlen(prefix)), QStringLiteral("1"));
        want << key;
    }
    QStringList got = Settings().ReadSection(QStringLiteral("Standard"));
    // Both lists are sorted, as only the set of keys matters here and not the order in which the
    // settings return them.
    want.sort();
    got.sort();
    EXPECT_EQ(got, want);
}

// The version written: one to save for an older version wins; otherwise
// none or one beyond the current version is written as the current one.
TEST(TDateiFormatPart, VersionWrittenIsAdjustedFirst)
{
    // 0 counts as the current version and not as the oldest, so 0 with 90300 to save gives 90300.
    // The version to save can only lower the result: 80000 stays 80000 although 100400 is asked
    // for. The number 100400 is the current version and has to follow it here.
    TTestContext context;
    struct {
        uint32_t version, saved, want;
    } cases[] = {
        {0, 0, 100400}, {200000, 0, 100400}, {90000, 0, 90000}, {100400, 90300, 90300}, {0, 90300, 90300},
        {80000, 100400, 80000}, {200000, 100400, 100400},
    };
    for (const auto& c : cases) {
        // The factor is a 64-bit number because 200000 times a million does not fit into 32 bits.
        SCOPED_TRACE(c.version * 1000000ull + c.saved);
        TFormatOwner owner;
        owner.Format->Version = c.version;
        owner.Format->SetSavedVersion(c.saved);
        const QByteArray text = owner.Format->AsString(7);
        EXPECT_EQ(FormatValue(text, "Version"), QByteArray::number(c.want));
        // The format itself takes on the version written, so writing changes it, unlike
        // ComparableState().
        EXPECT_EQ(owner.Format->Version, c.want);
    }
}

// Settings of notes and apparatus parts that this version does not read
// itself are written back as they were read, so a save loses none of them.
TEST(TDateiFormatPart, PartSettingsNotReadHereSurviveASave)
{
    TTestContext context;
    struct {
        const char* key;
        // These letters stand for settings the reader does not know. One holds an equals sign,
        // which must not be taken for the end of a key.
        QByteArray kept;
    } cases[] = {{"NotSet2", "|Zq1|Yx=y"}, {"AppSet1", "|Zq2|Xz"}};
    QByteArray items = "\\Version=100400\\nNotes=2\\nApparatus=1";
    for (const auto& c : cases)
        items += QByteArray("\\") + c.key + "=|Cname" + c.kept;
    TFormatOwner owner;
    ReadInto(*owner.Format, items);
    const QByteArray text = owner.Format->AsString(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(FormatValue(text, c.key).contains(c.kept)) << FormatValue(text, c.key).constData();
    }
    // A second round through the text shows that the kept settings are not added again: the whole
    // value has to equal the first one, not merely contain them.
    TFormatOwner again;
    ReadInto(*again.Format, text);
    const QByteArray againText = again.Format->AsString(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(FormatValue(againText, c.key), FormatValue(text, c.key));
    }
}
