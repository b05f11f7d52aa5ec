/*
 * Tests the sorting frame: how it reads and writes its settings text, builds keys with the locale,
 * table or ordinary mechanism, replaces text before the key is made, and falls back when a table,
 * language or file is missing. The fixture points the context at a temporary data folder, whose
 * Collate folder holds the tables, and the recording interaction answers message boxes and keeps
 * them for the checks. Keys are asked for between InitSorting and DoneSorting. The collator, the
 * sort list and the key speller are also tested directly.
 */
#include "reference/TFrameSorting.h"

#include "core/GeneralProcs.h"
#include "core/numbers/NumericSortKeys.h"
#include "document/seams/TDateiShell.h"
#include "reference/DefaultCollationTable.h"
#include "reference/TLocaleCollator.h"
#include "reference/TSortKeyMaker.h"
#include "reference/TSortList.h"
#include "resources/StringTable.h"
#include "platform/Errors.h"
#include "platform/storage/TFileOps.h"
#include "support/Fakes.h"
#include "support/TFileSizeLimit.h"
#include "support/KeptApplication.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <cerrno>
#include <random>
#include <unicode/ucol.h>

namespace {

QByteArray FrameSortingTestBytes(std::initializer_list<int> bytes)
{
    QByteArray result;
    for (int b : bytes)
        result.append(char(b));
    return result;
}

// Answers the open dialog with Chosen and keeps what it was asked.
class TRecordingOpenShell : public TDateiShell {
public:
    QString OpenDialog(const TOpenDialogRequest& R) override
    {
        Requests.push_back(R);
        return Chosen;
    }
    QString Chosen;
    std::vector<TOpenDialogRequest> Requests;
};

// A frame over a fresh context whose data folder lies in its temporary folder.
class FrameSorting : public testing::Test {
protected:
    // The application object must exist before a widget is built, and the data folder is set
    // before Init so that the frame starts out with the temporary folder.
    void SetUp() override
    {
        KeepApplication();
        Test.Context().SetDataFolder(Test.TempFolder());
        Frame = std::make_unique<TFrameSorting>();
        Frame->Init(nullptr);
    }
    QString Collate() const { return Test.TempFolder() + QStringLiteral("/Collate"); }
    QString Write(const QString& name, const QByteArray& content) const
    {
        const QString path = Test.TempFolder() + u'/' + name;
        WriteAll(path, content);
        return path;
    }
    // The frame set to a mechanism by its settings text, then prepared.
    void Prepare(const QByteArray& settings)
    {
        // LoadFromString sets the choices and InitSorting opens the collator or table they name,
        // so a table that cannot be opened shows up in the second call. The tests end the run with
        // DoneSorting before the next Prepare.
        Frame->LoadFromString(settings);
        Frame->InitSorting();
    }
    QStringList Captions()
    {
        QStringList captions;
        for (const TRecordingInteraction::TBox& box : Test.UI().FBoxes)
            captions << box.text;
        return captions;
    }

    TTestContext Test;
    // Declared after Test so that the frame is destroyed while its context and temporary folder
    // still exist.
    std::unique_ptr<TFrameSorting> Frame;
};

// Each byte becomes two letters, one per half, counted from A: 0x3C is 3 and 12, hence D and M.
// The result holds only A to P, so it cannot contain the blank that ends a part in
// TFrameSorting::SortKey. Fixed width keeps the order: 0F FF gives APPP, below the BA of 10.
TEST(TSortKeyMaker, SpellsKeyBytesAsLetters)
{
    EXPECT_EQ(TSortKeyMaker::Spelled(FrameSortingTestBytes({0x3C})), "DM");
    EXPECT_EQ(TSortKeyMaker::Spelled(FrameSortingTestBytes({0x01, 0xFF, 0x3C})), "ABPPDM");
    EXPECT_EQ(TSortKeyMaker::Spelled(FrameSortingTestBytes({0x12, 0x00, 0x34})), "BC") << "a zero byte ends the key";
    // Spelled keys order as the keys: 0x0F < 0x10.
    EXPECT_LT(TSortKeyMaker::Spelled(FrameSortingTestBytes({0x0F, 0xFF})), TSortKeyMaker::Spelled(FrameSortingTestBytes({0x10})));
}

TEST_F(FrameSorting, KeysOfEachMechanism)
{
    // The locale mechanism over US English, the table mechanism over a small
    // table, the ordinary mechanism as it stands.
    QDir().mkpath(Collate());
    QFile::copy(TestData(QStringLiteral("collate/shifted.txt")), Collate() + QStringLiteral("/Small"));
    const std::unique_ptr<TLocaleCollator> english = TLocaleCollator::Open(1033);
    ASSERT_TRUE(english);
    auto locale = [&](const QString& t) { return TSortKeyMaker::Spelled(english->SortKey(t)); };
    const QByteArray smallA = TSortKeyMaker::Spelled(FrameSortingTestBytes({0x1D, 0x64, 1, 0x21, 1, 0x03, 1, 0xFF, 0xFF}));
    const QByteArray greek = QStringLiteral(u"Άλφα").toUtf8();
    QString expanded = u"p7"_qs;
    // Expands the number in place with the same 3 as the case's SN3; the expected key then shows
    // that the frame expands before it makes the key.
    NumbersToSortKeys(expanded, 3);
    struct {
        const char* name;
        // Each entry ends with a bar. ST picks the mechanism (0 locale, 1 table, 2 ordinary), SL
        // the language id, SC the table, SS the key size, SN the number expansion, SR the kind of
        // exceptions and SE their file.
        QByteArray settings;
        QString text;
        // A colon splits the text into parts and a blank ends each part's key; an empty text, or
        // an empty part after a last colon, adds nothing. An ordinary key is the text, a blank and
        // one digit per character, 2 for a capital and 1 for a small letter: Ab gives "Ab 21 ".
        QByteArray key;
    } cases[] = {
        {"ordinary parts", "ST2|SN1|", u"a:b"_qs, "a 1 b 1 "},
        {"ordinary colon last", "ST2|SN1|", u"a:"_qs, "a 1 "},
        {"ordinary empty", "ST2|SN1|", QString(), ""},
        {"ordinary upper case", "ST2|SN1|", u"Ab"_qs, "Ab 21 "},
        {"ordinary lower case", "ST2|SN1|", u"ab"_qs, "ab 11 "},
        {"ordinary Greek keeps its letters", "ST2|SN1|", u"Άλφα"_qs, greek + " 2111 "},
        {"ordinary numbers expanded", "ST2|SN3|", u"p7"_qs, TSortKeyMaker::OrdinaryKey(expanded) + ' '},
        {"locale parts", "ST0|SL1033|SN1|", u"a:b"_qs, locale(u"a"_qs) + ' ' + locale(u"b"_qs) + ' '},
        {"locale empty", "ST0|SL1033|SN1|", QString(), ""},
        {"table parts", "SCSmall|ST1|SN1|", u"a:a"_qs, smallA + ' ' + smallA + ' '},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(c.settings);
        EXPECT_EQ(Frame->SortKey(c.text), c.key);
        Frame->DoneSorting();
    }
    EXPECT_TRUE(Test.UI().FBoxes.empty()) << Captions().join(u'\n').toStdString();
    EXPECT_NE(greek, QStringLiteral(u"Βήτα").toUtf8()) << "no longer both \"????\"";
}

TEST_F(FrameSorting, BinaryKeysHaveTheKeySizePlusTwoBytes)
{
    Prepare("ST0|SL1033|SS40|SN1|");
    // With true the key holds the collator's bytes instead of letters, in a field wider than this
    // short text needs: SS40 is doubled to 80 for the locale mechanism, and 80 + 2 + 1 is 83.
    const QByteArray key = Frame->SortKey(u"abc"_qs, true);
    EXPECT_EQ(key.size(), 83) << "one part: SortKeySize 80 + 2 bytes, and the blank";
    EXPECT_EQ(key.back(), ' ');
    EXPECT_TRUE(key.startsWith(TLocaleCollator::Open(1033)->SortKey(u"abc"_qs)));
    Frame->DoneSorting();
}

TEST_F(FrameSorting, SortKeySizeFollowsTheMechanismInEffect)
{
    QDir().mkpath(Collate());
    QFile::copy(TestData(QStringLiteral("collate/shifted.txt")), Collate() + QStringLiteral("/Small"));
    struct {
        const char* name;
        QByteArray settings;
        // The locale and table mechanisms double the setting, 240 to 480, in line with the two
        // letters Spelled writes for a byte; ordinary keys do not. A setting of 999 is first cut
        // to 240.
        int32_t size;
    } cases[] = {
        {"locale", "ST0|SL1033|SS240|", 480},
        {"table", "SCSmall|ST1|SS240|", 480},
        {"ordinary", "ST2|SS240|", 240},
        {"typed above the maximum", "ST2|SS999|", 240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(c.settings);
        EXPECT_EQ(Frame->SortKeySize(), c.size);
        Frame->DoneSorting();
    }
}

TEST_F(FrameSorting, SettingsText)
{
    struct {
        const char* name;
        QByteArray settings;
        // The defaults are mechanism 0, key size 60, expansion 3 and no exceptions. A later entry
        // can override an earlier one: ST2 followed by SW ends at 0. A file name in SE raises
        // exceptions from 0 to 1 but leaves 2 as it is.
        int mechanism, keySize, expand, exceptions;
        QString file;
    } cases[] = {
        {"key size above the maximum", "SS999|", 0, 240, 3, 0, ""},
        {"no number expansion below 1", "SN0|", 0, 60, 1, 0, ""},
        {"lower-case keys", "ss100|st2|sn5|", 2, 100, 5, 0, ""},
        {"SW selects the locale mechanism", "ST2|SW|", 0, 60, 3, 0, ""},
        {"a file name gives a sort list", "SR0|SElist.txt|", 0, 60, 3, 1, "list.txt"},
        {"other entries skipped", "D1|XY|ST1|SR2|SEr.txt|", 1, 60, 3, 2, "r.txt"},
        {"no digits read as 0", "ST2|STx|", 0, 60, 3, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new frame for each case, so that values the text does not name show their defaults and
        // not those of the case before.
        TFrameSorting frame;
        frame.Init(nullptr);
        frame.LoadFromString(c.settings);
        EXPECT_EQ(frame.BSortingType->currentIndex(), c.mechanism);
        EXPECT_EQ(frame.SEMaxSort->value(), c.keySize);
        EXPECT_EQ(frame.SEExpandNumbers->value(), c.expand);
        EXPECT_EQ(frame.SortExceptionType(), c.exceptions);
        EXPECT_EQ(frame.SortReplFile(), c.file);
    }
}

TEST_F(FrameSorting, SettingsWrittenAndReadBack)
{
    QDir().mkpath(Collate());
    WriteAll(Collate() + QStringLiteral("/Table B"), "0061 ; [.1C47.0020.0002]\n");
    WriteAll(Collate() + QStringLiteral("/Table A"), "0061 ; [.1C47.0020.0002]\n");
    struct {
        const char* name;
        QByteArray settings;
        // SaveToString writes all seven entries in a fixed order, also those the input left out.
        // The language survives only with the locale mechanism; under ST1 a stored 1049 is written
        // as -1. A bar ends an entry, so a file name containing one has to pass through
        // EncodeSettingValue.
        QByteArray written;
    } cases[] = {
        {"locale keeps its language", "SCTable B|ST0|SL1049|SS100|SN4|SR2|SEr.txt|",
         "SCTable B|ST0|SL1049|SS100|SN4|SR2|SEr.txt|"},
        {"table: the language back to the text's", "SCTable B|ST1|SL1049|SS41|SN1|SR1|SEl.txt|",
         "SCTable B|ST1|SL-1|SS41|SN1|SR1|SEl.txt|"},
        {"system language", "ST0|SL-2|", "SCTable A|ST0|SL-2|SS60|SN3|SR0|SE|"},
        {"escaped file name", "ST2|SE" + EncodeSettingValue(u"a|b.txt"_qs) + "|",
         "SCTable A|ST2|SL-1|SS60|SN3|SR1|SE" + EncodeSettingValue(u"a|b.txt"_qs) + "|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFrameSorting first;
        first.Init(nullptr);
        first.LoadFromString(c.settings);
        const QByteArray written = first.SaveToString();
        EXPECT_EQ(written, c.written);
        TFrameSorting second;
        second.Init(nullptr);
        second.LoadFromString(written);
        EXPECT_EQ(second.SaveToString(), written);
        EXPECT_EQ(second.Language(), first.Language());
        EXPECT_EQ(second.SortReplFile(), first.SortReplFile());
    }
}

TEST_F(FrameSorting, LanguagesAreThoseIcuCollates)
{
    // The first two rows are not languages: their data are -1 for the language of the text and -2
    // for the system's. A real language therefore stands at 2 or later, and findData gives -1 for
    // one that is not listed.
    const int greek = Frame->CBCollLang->findData(1032);
    ASSERT_GE(greek, 2);
    EXPECT_EQ(Frame->CBCollLang->itemData(0).toInt(), -1);
    EXPECT_EQ(Frame->CBCollLang->itemText(0), QStringLiteral("- Default text language -"));
    EXPECT_EQ(Frame->CBCollLang->itemData(1).toInt(), -2);
    EXPECT_EQ(Frame->CBCollLang->findData(1142), -1) << "Latin: ICU has no collation of its own";
    EXPECT_GE(Frame->CBCollLang->findData(3082), 2) << "Spanish, modern sort";
    Frame->LoadFromString("ST0|SL1032|");
    EXPECT_EQ(Frame->Language(), 1032);
    EXPECT_EQ(Frame->CBCollLang->currentIndex(), greek);
    Frame->LoadFromString("ST0|SL-1|");
    EXPECT_EQ(Frame->CBCollLang->currentIndex(), 0);
    // Traditional Spanish is no row of the table, yet a stored one keeps its
    // meaning: no entry shown, the id kept and written back.
    Frame->LoadFromString("ST0|SL1034|");
    EXPECT_EQ(Frame->Language(), 1034);
    EXPECT_EQ(Frame->CBCollLang->currentIndex(), -1);
    EXPECT_TRUE(Frame->SaveToString().contains("|SL1034|"));
    EXPECT_EQ(TLocaleCollator::IcuLocale(1032), "el_GR");
    EXPECT_EQ(TLocaleCollator::IcuLocale(1034), "es_ES@collation=traditional");
}

TEST_F(FrameSorting, SortListReplacesLongerTextsFirst)
{
    struct {
        const char* name;
        QByteArray file;
        // Each match becomes the number of its line, counted from 0 without the empty ones. With c
        // = 0 and ch = 1, chcx gives 10x because ch is tried first; replacing c first would leave
        // 0h0x. The numbers have equal width: twelve lines need two digits, so a, l, b become 00,
        // 11, 01.
        QString text, replaced;
    } cases[] = {
        {"c before ch", "c\nch\n", u"chcx"_qs, u"10x"_qs},
        {"ch before c", "ch\nc\n", u"chcx"_qs, u"01x"_qs},
        {"twelve lines, empty ones skipped", "a\n\nb\nc\nd\n\ne\nf\ng\nh\ni\nj\nk\nl\n", u"alb"_qs, u"001101"_qs},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF\xCE\xBB\n", u"αλ"_qs, u"α0"_qs},
        {"8-bit through the legacy code page", "\xE9\n", u"\u00E9t\u00E9"_qs, u"0t0"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSortList list;
        list.LoadFromFile(Write(QStringLiteral("list.txt"), c.file));
        EXPECT_EQ(list.Apply(c.text), c.replaced);
    }
    TSortList twelve;
    twelve.LoadFromFile(Write(QStringLiteral("list.txt"), "a\n\nb\nc\nd\n\ne\nf\ng\nh\ni\nj\nk\nl\n"));
    ASSERT_EQ(twelve.Count(), 12);
    EXPECT_EQ(twelve.Entries().back(), std::make_pair(QStringLiteral("a"), 0)) << "equal lengths: later lines first";
    EXPECT_EQ(twelve.Entries().front(), std::make_pair(QStringLiteral("l"), 11));

    // Through the frame: the document-less frame takes the name as it stands.
    const QString path = Write(QStringLiteral("exceptions.txt"), "ch\nc\n");
    Prepare("ST2|SN1|SR1|SE" + EncodeSettingValue(path) + "|");
    // Here ch is 0 and c is 1, so chc turns into 01 before the key is made, and each digit counts
    // as 1 in the second field.
    EXPECT_EQ(Frame->SortKey(u"chc"_qs), "01 11 ");
    Frame->DoneSorting();
}

TEST_F(FrameSorting, ReplacementRulesRunBeforeTheKey)
{
    // A rule is a text, a tab and its replacement, which may be empty. "the aether" loses "the "
    // and ae becomes e, leaving ether; the same three letters inside aether stay, as no blank
    // follows them.
    const QString path = Write(QStringLiteral("rules.txt"), "the \t\nae\te\n");
    Prepare("ST2|SN1|SR2|SE" + EncodeSettingValue(path) + "|");
    EXPECT_EQ(Frame->SortKey(u"the aether"_qs), "ether 11111 ");
    Frame->DoneSorting();
    EXPECT_TRUE(Test.UI().FBoxes.empty());
}

TEST_F(FrameSorting, FailuresFallBackAndReport)
{
    // A table listed and then gone: message 224, ordinary keys.
    QDir().mkpath(Collate());
    WriteAll(Collate() + QStringLiteral("/Gone"), "0061 ; [.1C47.0020.0002]\n");
    Frame->LoadFromString("SCGone|ST1|SN1|");
    // Removed between the two calls: the name is accepted while the file exists, and InitSorting
    // is the one that finds it gone.
    QFile::remove(Collate() + QStringLiteral("/Gone"));
    Frame->InitSorting();
    EXPECT_EQ(Frame->SortingType(), 2);
    EXPECT_EQ(Frame->SortKey(u"Ab"_qs), "Ab 21 ");
    EXPECT_EQ(Frame->BSortingType->currentIndex(), 1) << "the drop-down keeps the choice";
    Frame->DoneSorting();
    ASSERT_EQ(Test.UI().FBoxes.size(), 1u);
    EXPECT_EQ(Test.UI().FBoxes[0].text, LoadStr(224));
    EXPECT_EQ(Test.UI().FBoxes[0].caption, QStringLiteral("Sorting Error"));

    // Latin, which ICU does not collate: message 223, ordinary keys.
    Test.UI().FBoxes.clear();
    Prepare("ST0|SL1142|SN1|");
    EXPECT_EQ(Frame->SortingType(), 2);
    EXPECT_EQ(Frame->SortKey(u"ab"_qs), "ab 11 ");
    Frame->DoneSorting();
    ASSERT_EQ(Test.UI().FBoxes.size(), 1u);
    EXPECT_EQ(Test.UI().FBoxes[0].text, LoadStr(223));

    // A missing exceptions file: the self-closing 258, and the run goes on.
    Test.UI().FBoxes.clear();
    Prepare("ST2|SN1|SR1|SEmissing.txt|");
    EXPECT_EQ(Frame->SortKey(u"ab"_qs), "ab 11 ");
    Frame->DoneSorting();
    ASSERT_EQ(Test.UI().FBoxes.size(), 1u);
    EXPECT_EQ(Test.UI().FBoxes[0].text, QStringLiteral("The sorting exceptions file \"missing.txt\" was not found."));
    // The limit is in milliseconds: the box closes after ten seconds, so the sort does not wait
    // for an answer.
    EXPECT_EQ(Test.UI().FBoxes[0].timeoutMs, 10000u);
    Prepare("ST2|SN1|SR2|SEmissing.txt|");
    Frame->DoneSorting();
    EXPECT_EQ(Test.UI().FBoxes.size(), 2u) << "the same for a rules file";
}

TEST_F(FrameSorting, InstallingTheDefaultTable)
{
    const QString source = Write(QStringLiteral("allkeys.txt"),
                                 "# header\n@version 15.0.0\n0061 ; [.1C47.0020.0002] # LATIN SMALL LETTER A\n");
    Frame->SetDefaultTableSource(source);

    // "No": the mechanism goes back to the locale.
    Test.UI().FAnswers = {MsgBox::IdNo};
    // The index is set first because BSortingTypeChange reads the choice from the drop-down; with
    // no table in the folder it asks whether to install one.
    Frame->BSortingType->setCurrentIndex(1);
    Frame->BSortingTypeChange();
    EXPECT_EQ(Frame->BSortingType->currentIndex(), 0);
    ASSERT_EQ(Test.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(Test.UI().FBoxes[0].text.contains(QStringLiteral("install the Default table")));
    EXPECT_EQ(Test.UI().FBoxes[0].flags, MsgBox::YesNo | MsgBox::IconQuestion);
    EXPECT_FALSE(QFile::exists(Collate() + QStringLiteral("/All Keys")));

    // "Yes" without the package: a message names it.
    Frame->SetDefaultTableSource(Test.TempFolder() + QStringLiteral("/none.txt"));
    Test.UI().FAnswers = {MsgBox::IdYes};
    Frame->BSortingType->setCurrentIndex(1);
    Frame->BSortingTypeChange();
    EXPECT_EQ(Frame->BSortingType->currentIndex(), 0);
    // One box comes from the refusal, then a second question and the message about the package,
    // which is therefore FBoxes[2].
    ASSERT_EQ(Test.UI().FBoxes.size(), 3u);
    EXPECT_TRUE(Test.UI().FBoxes[2].text.contains(QStringLiteral("\"unicode-data\""))) << Captions().join(u'\n').toStdString();

    // "Yes": the table without its comments, lines ended by CR LF.
    Frame->SetDefaultTableSource(source);
    Test.UI().FAnswers = {MsgBox::IdYes};
    Frame->BSortingType->setCurrentIndex(1);
    Frame->BSortingTypeChange();
    EXPECT_EQ(Frame->BSortingType->currentIndex(), 1);
    EXPECT_EQ(Frame->CBCollFile->currentText(), QStringLiteral("All Keys"));
    // The frame itself is not shown, so isVisible would be false for its controls; isVisibleTo
    // tells whether they would appear with it.
    EXPECT_TRUE(Frame->CBCollFile->isVisibleTo(Frame.get()));
    EXPECT_FALSE(Frame->CBCollLang->isVisibleTo(Frame.get()));
    // Text from # on is dropped but the blank before it stays, and a line that was only a comment
    // remains as an empty one. The @version line is kept.
    EXPECT_EQ(ReadAll(Collate() + QStringLiteral("/All Keys")),
              "\r\n@version 15.0.0\r\n0061 ; [.1C47.0020.0002] \r\n");
    EXPECT_EQ(QDir(Collate()).entryList(QDir::Files), QStringList{QStringLiteral("All Keys")}) << "no stray files";

    // With a table in the folder no question is asked.
    const size_t boxes = Test.UI().FBoxes.size();
    Frame->BSortingType->setCurrentIndex(1);
    Frame->BSortingTypeChange();
    EXPECT_EQ(Test.UI().FBoxes.size(), boxes);
}

TEST_F(FrameSorting, ChoosingAnExceptionsFile)
{
    auto shell = std::make_unique<TRecordingOpenShell>();
    TRecordingOpenShell& open = *shell;
    SetDateiShell(std::move(shell));
    const QString path = Write(QStringLiteral("list.txt"), "x\n");

    open.Chosen = path;
    Frame->CBSortExceptions->setCurrentIndex(1);
    Frame->CBSortExceptionsClick();
    EXPECT_EQ(Frame->SortReplFile(), path);
    EXPECT_EQ(Frame->ESortExc->text(), QStringLiteral("list.txt"));
    ASSERT_EQ(open.Requests.size(), 1u);
    EXPECT_EQ(open.Requests[0].Title, QStringLiteral("Open Sorting Exceptions"));
    EXPECT_EQ(open.Requests[0].Filter, QStringLiteral("Text  (*.txt)|*.txt"));
    EXPECT_EQ(open.Requests[0].DefaultExt, QStringLiteral("txt"));
    EXPECT_EQ(open.Requests[0].HelpContext, 219);
    EXPECT_TRUE(open.Requests[0].FileName.isEmpty());

    // Cancel: back to "No Exceptions", the name stays; the dialog proposes it.
    open.Chosen.clear();
    Frame->CBSortExceptions->setCurrentIndex(2);
    Frame->CBSortExceptionsClick();
    // Index 2 was set above, so the 0 shows that the handler moved the drop-down back after the
    // cancel.
    EXPECT_EQ(Frame->SortExceptionType(), 0);
    EXPECT_EQ(Frame->SortReplFile(), path);
    EXPECT_EQ(open.Requests[1].FileName, path);

    // "No Exceptions" clears the name.
    Frame->CBSortExceptionsClick();
    // The cancel left the drop-down at 0, so the second click counts as choosing "No Exceptions"
    // without setting the index again.
    EXPECT_TRUE(Frame->SortReplFile().isEmpty());
}

// Random words of one language's letters, cases, marks, digits and blanks.
QString RandomWord(std::mt19937& rng, const QString& letters)
{
    // Length 0 is included, so empty words are compared too. Letters are picked as single UTF-16
    // units, which works because the alphabets below hold no character above U+FFFF.
    const int length = std::uniform_int_distribution<int>(0, 8)(rng);
    QString word;
    for (int i = 0; i < length; ++i)
        word += letters[std::uniform_int_distribution<qsizetype>(0, letters.size() - 1)(rng)];
    return word;
}

// For 2000 random pairs in each language three orders must agree: that of the keys byte by byte,
// that of ucol_strcoll on the texts, and that of the spelled keys. The generator is seeded with
// the language id, so a disagreement can be reproduced.
TEST(TLocaleCollator, KeysCompareAsIcuCollates)
{
    struct {
        const char* name;
        int32_t id;
        QString letters;
    } cases[] = {
        {"German", 1031, u"aAäÄbBoOöÖsßuUüÜ 1 2-"_qs},
        {"Greek", 1032, u"αάΑΆβΒεέιίϊΐοόωώΩς 3 -"_qs},
        {"Hebrew", 1037, u"אבגדהוזשת\u05B0\u05B4\u05BC\u05C1 4-"_qs},
        {"Russian", 1049, u"аАбеЕёЁжийЙшщъыьэюя 5-"_qs},
        {"Turkish", 1055, u"cCçÇgGğĞıIiİoOöÖsSşŞuUüÜ 6-"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<TLocaleCollator> ours = TLocaleCollator::Open(c.id);
        ASSERT_TRUE(ours);
        UErrorCode status = U_ZERO_ERROR;
        UCollator* icu = ucol_open(TLocaleCollator::IcuLocale(c.id).constData(), &status);
        ASSERT_TRUE(U_SUCCESS(status));
        std::mt19937 rng(uint32_t(c.id));
        int disagreements = 0;
        for (int pair = 0; pair < 2000; ++pair) {
            const QString a = RandomWord(rng, c.letters);
            const QString b = RandomWord(rng, c.letters);
            const QByteArray ka = ours->SortKey(a);
            const QByteArray kb = ours->SortKey(b);
            ASSERT_FALSE(ka.isEmpty());
            EXPECT_FALSE(ka.contains('\0'));
            // Uses the same -1, 0 and 1 as UCOL_LESS, UCOL_EQUAL and UCOL_GREATER, so that both
            // results can be compared as ints. Equal keys must also mean equal texts to ICU.
            const int keyOrder = ka < kb ? -1 : (kb < ka ? 1 : 0);
            const UCollationResult icuOrder =
                ucol_strcoll(icu, reinterpret_cast<const UChar*>(a.utf16()), int32_t(a.size()),
                             reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size()));
            const int spelled = TSortKeyMaker::Spelled(ka) < TSortKeyMaker::Spelled(kb) ? -1
                                : TSortKeyMaker::Spelled(kb) < TSortKeyMaker::Spelled(ka) ? 1 : 0;
            if (keyOrder != int(icuOrder) || spelled != keyOrder)
                ++disagreements;
        }
        EXPECT_EQ(disagreements, 0);
        ucol_close(icu);
    }
}

}  // namespace

// Regression: the table was copied through QSaveFile, whose last bytes go
// out when it is committed, and a failure there went unseen: on a full file
// system an empty or cut table took the place of the earlier one. Now the
// earlier table stays whole, and the frame says why none was installed.
TEST_F(FrameSorting, DefaultTableOnAFullFileSystemIsNotInstalled)
{
    const QString source = Write(QStringLiteral("allkeys.txt"), "0061 ; [.1C47.0020.0002] # LATIN SMALL LETTER A\n");
    QDir().mkpath(Collate());
    const QString table = Collate() + QStringLiteral("/All Keys");
    WriteAll(table, "earlier table\r\n");
    Test.UseFiles(std::make_unique<TFailingFileOps>(1, TFailingFileOps::kWrite, ENOSPC));
    try {
        DefaultCollationTable::Install(source, Collate());
        ADD_FAILURE() << "installed";
    } catch (const EFileError& e) {
        EXPECT_EQ(e.ErrorNumber(), ENOSPC);
    }
    {
        // The block lifts the limit again before the table is read back and the frame tries its
        // own install.
        const TFileSizeLimit limit(0);  // a real limit, which QSaveFile met only in its commit
        EXPECT_THROW(DefaultCollationTable::Install(source, Collate()), EFileError);
    }
    EXPECT_EQ(ReadAll(table), "earlier table\r\n");
    // Otherwise the frame would find a table in the folder and not ask, and the install would not
    // be tried.
    QFile::remove(table);

    Test.UseFiles(std::make_unique<TFailingFileOps>(1, TFailingFileOps::kWrite, ENOSPC));
    Frame->SetDefaultTableSource(source);
    Test.UI().FAnswers = {MsgBox::IdYes};
    Frame->BSortingType->setCurrentIndex(1);
    Frame->BSortingTypeChange();
    Test.UseFiles(std::make_unique<TFileOps>());
    EXPECT_EQ(Frame->BSortingType->currentIndex(), 0) << "no table: back to the locale";
    ASSERT_EQ(Test.UI().FBoxes.size(), 2u);
    EXPECT_TRUE(Test.UI().FBoxes[1].text.startsWith(QStringLiteral("No space left on device")))
        << Test.UI().FBoxes[1].text.toStdString();
    // Not even a partial table may stay: the next change to the table mechanism would find a file
    // and not offer the install again.
    EXPECT_EQ(QDir(Collate()).entryList(QDir::Files), QStringList());
}
