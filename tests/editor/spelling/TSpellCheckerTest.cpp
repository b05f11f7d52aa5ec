/*
 * Checks the spelling back-ends without the dialog, from the choice of a dictionary to the saved
 * word lists. A checker is given a language, accepts or refuses it, and then says for each word
 * whether the user must be asked. TSpellEngines makes its back-ends from factories and takes the
 * first one that accepts the language. Custom words are kept per language in memory and reach the
 * disk on a language switch, on destruction or on request. Two tests compare the answers with the
 * hunspell program, which must be installed with its dictionaries.
 */
#include "editor/spelling/TSCDefault.h"
#include "editor/spelling/TSCHunSpell.h"
#include "editor/spelling/TSCWindows.h"
#include "editor/spelling/TSCWord.h"
#include "editor/spelling/TSpellEngines.h"
#include "platform/Errors.h"
#include "platform/storage/TFileOps.h"
#include "support/Fakes.h"
#include "support/TFileSizeLimit.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

constexpr int32_t SpellCheckerTestEnglish = 1033, French = 1036, Greek = 1032, AustrianGerman = 3079;

// A context whose data folder is its temporary folder.
struct TSpellContext {
    // The word lists lie below the data folder, so a test starts without any and its own go away
    // with the temporary folder.
    TSpellContext() { ctx.Context().SetDataFolder(ctx.TempFolder()); }
    QString Folder(const QString& name) const
    {
        // The path ends in a slash because callers append file names to it directly.
        const QString path = ctx.TempFolder() + '/' + name + '/';
        QDir().mkpath(path);
        return path;
    }
    // For "fr-FR" this is Dict/fr-FR.qrxdict below the temporary folder.
    QString DictFile(const char* code) const { return ctx.TempFolder() + "/Dict/" + code + ".qrxdict"; }
    TTestContext ctx;
};

// The fixture dictionary copied to folder under the name code; aff or dic
// alone leaves the pair incomplete.
void PutDictionary(const QString& folder, const QString& code, bool aff = true, bool dic = true)
{
    // The words are the same English ones under whatever code, so "hello" is accepted even when
    // the file is named for German.
    if (aff)
        QFile::copy(TestData("editor/spelling/en-XX.aff"), folder + code + ".aff");
    if (dic)
        QFile::copy(TestData("editor/spelling/en-XX.dic"), folder + code + ".dic");
}

// A back-end that takes the languages it is told and counts the requests.
class TCountingChecker : public TSpellChecker {
public:
    // The counter belongs to the test and is held by reference, since the checker itself is owned
    // by the engines. FWorks is set at once because there is no dictionary or service to open.
    TCountingChecker(int& setups, QList<int32_t> takes) : FSetups(setups), FTakes(std::move(takes)) { FWorks = true; }
    QString Caption() const override { return QStringLiteral("Counting"); }

protected:
    bool SetupLanguage(int32_t ID) override
    {
        // Counted before the answer, so refused languages count too. The base class is asked only
        // for a language on the list.
        ++FSetups;
        return FTakes.contains(ID) && TSpellChecker::SetupLanguage(ID);
    }

private:
    int& FSetups;
    QList<int32_t> FTakes;
};

QStringList RunHunspell(const QStringList& args, const QStringList& words)
{
    QProcess p;
    p.start(QStringLiteral("hunspell"), QStringList{"-i", "UTF-8"} + args);
    // An ASSERT would not compile here, because it returns without a value from a function that
    // has to return one.
    EXPECT_TRUE(p.waitForStarted()) << "hunspell is missing";
    p.write((words.join('\n') + '\n').toUtf8());
    // Marks the end of the input. Without it the program would go on waiting for words, and the
    // wait below would run into its time limit.
    p.closeWriteChannel();
    p.waitForFinished();
    // With -a the program puts an empty line after each word's answer; those are dropped here.
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

const QString SystemDictionaries = QStringLiteral("/usr/share/hunspell/");

}  // namespace

TEST(TSCHunSpell, CandidatesOfAustrianGerman)
{
    // The exact region comes first, then the bare language, then its default region, each region
    // with a dash before the underscore. The value -1 stands for no language and has no
    // candidates.
    EXPECT_EQ(TSCHunSpell::Candidates(AustrianGerman), (QList<QByteArray>{"de-AT", "de_AT", "de", "de-DE", "de_DE"}));
    EXPECT_TRUE(TSCHunSpell::Candidates(-1).isEmpty());
}

// The first complete pair in the candidates' order, the data folder's
// before the system's.
TEST(TSCHunSpell, OpensTheFirstCompletePair)
{
    struct TFile {
        bool system;
        const char* code;
        bool aff, dic;
    };
    struct {
        const char* name;
        std::vector<TFile> files;
        QString want;  // "dict/..." or "system/..."; empty: none opens
    } cases[] = {
        {"dash before underscore", {{false, "de_AT", true, true}, {false, "de-AT", true, true}}, "dict/de-AT"},
        {"underscore before the simple code", {{false, "de", true, true}, {false, "de_AT", true, true}}, "dict/de_AT"},
        {"an incomplete pair is passed over", {{false, "de-AT", true, false}, {false, "de", true, true}}, "dict/de"},
        {"a lone dic is passed over", {{false, "de_AT", false, true}, {false, "de-DE", true, true}}, "dict/de-DE"},
        {"the default variety last", {{false, "de_DE", true, true}}, "dict/de_DE"},
        {"data folder before the system's", {{true, "de_AT", true, true}, {false, "de_DE", true, true}}, "dict/de_DE"},
        {"the system's when the data folder has none", {{true, "de_AT", true, true}}, "system/de_AT"},
        {"none", {{false, "fr", true, true}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSpellContext sc;
        const QString dict = sc.Folder("dict"), system = sc.Folder("system");
        for (const TFile& f : c.files)
            PutDictionary(f.system ? system : dict, f.code, f.aff, f.dic);
        // The folder counts before the code. With de_AT in the system folder and de_DE in the data
        // folder, de_DE wins, although de_AT comes earlier among the candidates: all of them are
        // tried in one folder before the next is looked at.
        TSCHunSpell checker({dict, system});
        EXPECT_EQ(checker.SetLanguage(AustrianGerman), !c.want.isEmpty());
        // An opened dictionary is named by the full path of its .aff file; after a refusal the
        // name must be empty.
        EXPECT_EQ(checker.OpenDictionary(), c.want.isEmpty() ? QString() : sc.ctx.TempFolder() + '/' + c.want + ".aff");
    }
}

TEST(TSpellEngines, ChoosesTheFirstBackEndThatTakesTheLanguage)
{
    TSpellContext sc;
    const QString dict = sc.Folder("dict");
    // The only dictionary on hand is for Austrian German, so HunSpell has to refuse French further
    // down.
    PutDictionary(dict, "de_AT");
    TSpellEngines engines({[&] { return std::make_unique<TSCHunSpell>(QStringList{dict}); },
                           [] { return std::make_unique<TSCWindows>(); }, [] { return std::make_unique<TSCWord>(); },
                           [] { return std::make_unique<TSCDefault>(); }});
    EXPECT_TRUE(engines.SelectEngine(AustrianGerman));
    EXPECT_EQ(engines.Current(), engines.Instance(0));
    EXPECT_EQ(engines.Caption(), "Spell Check (HunSpell)");
    // The pair of words shows that the answers really come from the dictionary: "hello" is in it,
    // "helo" is not.
    EXPECT_FALSE(engines.Current()->MustAsk("hello", 0));
    EXPECT_TRUE(engines.Current()->MustAsk("helo", 0));

    // No service takes French: the default shows every word not in its list.
    EXPECT_TRUE(engines.SelectEngine(French));
    EXPECT_EQ(engines.Current(), engines.Instance(3));
    EXPECT_EQ(engines.Caption(), "Spell Check (unsupported language)");
    EXPECT_TRUE(engines.Current()->MustAsk("hello", 0));
    // A word added by the user is accepted from then on, without any saving in between.
    engines.Current()->AddToCustomDict("bonjour");
    EXPECT_FALSE(engines.Current()->MustAsk("bonjour", 0));
    // These two are made but do not work here, which is why the choice went from the first
    // back-end straight to the last.
    for (size_t i : {1u, 2u}) {
        ASSERT_NE(engines.Instance(i), nullptr);
        EXPECT_FALSE(engines.Instance(i)->Works());
    }
}

TEST(TSpellEngines, TheLastLanguageIsNotChosenAgain)
{
    TSpellContext sc;
    int setups = 0, fallbackSetups = 0;
    // The first factory throws. That must not stop the others: its place stays null and the later
    // back-ends keep their indices.
    TSpellEngines engines({[] () -> std::unique_ptr<TSpellChecker> { throw std::runtime_error("no service"); },
                           [&] { return std::make_unique<TCountingChecker>(setups, QList<int32_t>{SpellCheckerTestEnglish}); },
                           [&] { return std::make_unique<TCountingChecker>(fallbackSetups, QList<int32_t>{SpellCheckerTestEnglish, French}); }});
    EXPECT_TRUE(engines.SelectEngine(SpellCheckerTestEnglish));
    EXPECT_EQ(engines.Instance(0), nullptr);  // its making failed
    EXPECT_EQ(engines.Current(), engines.Instance(1));
    // False means here that nothing was chosen anew, not that the language is refused. The counter
    // stays at 1, so no back-end was asked a second time.
    EXPECT_FALSE(engines.SelectEngine(SpellCheckerTestEnglish));
    EXPECT_EQ(setups, 1);
    // The first back-end to accept ends the search, so the one behind it was never asked.
    EXPECT_EQ(fallbackSetups, 0);
    // The second back-end is asked for French and refuses, so the choice falls to the third.
    EXPECT_TRUE(engines.SelectEngine(French));
    EXPECT_EQ(engines.Current(), engines.Instance(2));
    EXPECT_EQ(engines.LastLang(), French);
}

TEST(TSpellChecker, CustomListsBelongToTheirLanguage)
{
    TSpellContext sc;
    TSCDefault checker;
    ASSERT_TRUE(checker.SetLanguage(French));
    checker.AddToCustomDict("bonjour");
    checker.AddToCustomDict("Bonjour");  // the same word without regard to case
    EXPECT_FALSE(checker.MustAsk("BONJOUR", 0));
    // Adding changes the list in memory only; the file appears with the switch to another
    // language.
    EXPECT_FALSE(QFile::exists(sc.DictFile("fr-FR")));

    ASSERT_TRUE(checker.SetLanguage(SpellCheckerTestEnglish));
    EXPECT_EQ(checker.CustomDictFilename(), sc.DictFile("en-US"));
    ASSERT_TRUE(QFile::exists(sc.DictFile("fr-FR")));  // written on the switch
    // The file starts with a UTF-8 byte-order mark, and each word ends in CR LF. The literal is
    // split because b is a hexadecimal digit and would otherwise be read as part of \xBF.
    EXPECT_EQ(ReadAll(sc.DictFile("fr-FR")), QByteArray("\xEF\xBB\xBF" "bonjour\r\n"));
    // The French word is no longer known, as the English list is a different one.
    EXPECT_TRUE(checker.MustAsk("bonjour", 0));

    ASSERT_TRUE(checker.SetLanguage(French));  // the empty English list is never written
    EXPECT_FALSE(QFile::exists(sc.DictFile("en-US")));
    // The list was read again from its file, and "Bonjour" had not become a second entry.
    EXPECT_EQ(checker.CustomDict(), QStringList{"bonjour"});
}

// Lists come back as written, also in scripts beyond the legacy code page;
// a list without a byte-order mark reads as UTF-8 when it is, else in the
// legacy code page.
TEST(TSpellChecker, CustomListsReadBackTheirWords)
{
    TSpellContext sc;
    // The words are added in the order the list keeps anyway, so the comparison does not depend on
    // how it sorts.
    const QStringList greek = {"Λόγος", "ψυχή", "ἀρχή"};  // in the list's order
    {
        // The inner block ends this checker, and its destructor writes the list. The second
        // checker can have the words only from the file.
        TSCDefault checker;
        ASSERT_TRUE(checker.SetLanguage(Greek));
        for (const QString& w : greek)
            checker.AddToCustomDict(w);
    }
    TSCDefault checker;
    ASSERT_TRUE(checker.SetLanguage(Greek));
    EXPECT_EQ(checker.CustomDict(), greek);
    // The stored word begins with a capital, so case is ignored beyond ASCII as well.
    EXPECT_FALSE(checker.MustAsk("λόγος", 0));

    // In the first row the byte E9 is followed by a CR, which is not valid UTF-8, so the legacy
    // code page applies and gives é. In the second row C3 A9 is valid UTF-8 for the same letter.
    struct {
        const char* name;
        QByteArray bytes;
        QStringList want;
    } cases[] = {
        {"legacy code page", "caf\xE9\r\nna\xEFve\r\n", {"café", "naïve"}},
        {"UTF-8 without a mark", "caf\xC3\xA9\nna\xC3\xAFve\n", {"café", "naïve"}},
        {"blank lines dropped", "\r\n\r\nzeta\r\n", {"zeta"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(sc.DictFile("fr-FR"), c.bytes);
        // Each row needs a new checker, so that its list comes from the bytes just written.
        TSCDefault french;
        ASSERT_TRUE(french.SetLanguage(French));
        EXPECT_EQ(french.CustomDict(), c.want);
        french.SetLanguage(SpellCheckerTestEnglish);  // writes the list back before the next row
    }
}

// Regression: the list was written through QSaveFile, whose last bytes go
// out when it is committed, and a failure there went unseen: on a full file
// system the list became empty. Now the earlier list stays whole and the
// failure carries its reason, also through the back-ends' table, which the
// spell check dialog asks when it closes.
TEST(TSpellChecker, CustomListOnAFullFileSystemKeepsTheEarlierList)
{
    TSpellContext sc;
    sc.Folder("Dict");
    const QByteArray earlier = "\xEF\xBB\xBF" "alpha\r\n";
    WriteAll(sc.DictFile("fr-FR"), earlier);
    int setups = 0;
    std::vector<TSpellEngines::TFactory> factories{
        [&] { return std::make_unique<TCountingChecker>(setups, QList<int32_t>{French}); }};
    TSpellEngines engines(std::move(factories));
    ASSERT_TRUE(engines.SelectEngine(French));
    // Now memory holds alpha and beta while the file holds only alpha, so each save below has
    // something to write.
    engines.Current()->AddToCustomDict("beta");
    // The second round saves the same list again, so a failed save must not count as done, or the
    // table would have nothing left to write and would not throw.
    for (const bool throughTable : {false, true}) {
        SCOPED_TRACE(throughTable);
        sc.ctx.UseFiles(std::make_unique<TFailingFileOps>(1, TFailingFileOps::kWrite, ENOSPC));
        try {
            if (throughTable)
                engines.SaveCustomDicts();
            else
                engines.Current()->SaveCustomDict();
            // Reached only if the save went through without an exception.
            ADD_FAILURE() << "saved";
        } catch (const EFileError& e) {
            EXPECT_EQ(e.ErrorNumber(), ENOSPC);
        }
        // Working file operations return before the file is read for the comparison.
        sc.ctx.UseFiles(std::make_unique<TFileOps>());
        EXPECT_EQ(ReadAll(sc.DictFile("fr-FR")), earlier);
        // The temporary file of the failed save must be gone too.
        EXPECT_EQ(QDir(sc.Folder("Dict")).entryList({QStringLiteral("QRX*.TMP")}), QStringList());
    }
    {
        // Here the operating system itself refuses the bytes, not a test class. The limit ends
        // with the block, so that the last save can succeed.
        const TFileSizeLimit limit(0);  // a real limit, which QSaveFile met only in its commit
        EXPECT_THROW(engines.SaveCustomDicts(), EFileError);
    }
    EXPECT_EQ(ReadAll(sc.DictFile("fr-FR")), earlier);
    // The word beta has stayed in memory through three failed saves and is now written behind
    // alpha.
    engines.SaveCustomDicts();
    EXPECT_EQ(ReadAll(sc.DictFile("fr-FR")), QByteArray("\xEF\xBB\xBF" "alpha\r\nbeta\r\n"));
}

// Our answers against the hunspell program's on Debian's dictionaries.
TEST(TSCHunSpell, AgreesWithHunspell)
{
    // Not used by name, but it gives the checkers an empty data folder, so no custom words can
    // distort the comparison.
    TSpellContext sc;
    struct {
        int32_t language;
        const char* dictionary;
        QStringList words;
    } cases[] = {
        {SpellCheckerTestEnglish, "en_US",
         {"the", "quick", "brown", "fox", "jumps", "Washington", "washington", "colour", "color", "recieve", "teh",
          "definately", "accomodate", "NASA", "Nasa", "nasa", "jumped", "unbelievable", "qwzx", "Hello"}},
        {1031, "de_DE",
         {"Haus", "Häuser", "Straße", "Strasse", "Fußball", "Donaudampfschiff", "Rechtschreibung",
          "Rechtschreibfehler", "Zeitungen", "Hauss", "schön", "shcön", "Übermut", "übermut", "HAUS", "haus"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dictionary);
        // Stops the test if the system's dictionary is not installed, as nothing could be compared
        // then.
        ASSERT_TRUE(QFile::exists(SystemDictionaries + c.dictionary + ".aff"));
        TSCHunSpell checker({SystemDictionaries});
        ASSERT_TRUE(checker.SetLanguage(c.language));
        EXPECT_EQ(checker.OpenDictionary(), SystemDictionaries + c.dictionary + ".aff");
        QStringList ours;
        // Keeps the words in their given order, because -l prints the words it rejects in the
        // order of the input.
        for (const QString& w : c.words)
            if (checker.MustAsk(w, 0))
                ours << w;
        EXPECT_EQ(ours, RunHunspell({"-d", SystemDictionaries + c.dictionary, "-l"}, c.words));
    }
}

TEST(TSCHunSpell, SuggestsAsHunspellDoes)
{
    TSpellContext sc;
    const QStringList misspelt = {"recieve", "teh", "definately", "accomodate", "seperate",
                                  "occurence", "wrold", "speling", "becuase", "truely"};
    TSCHunSpell checker({SystemDictionaries});
    ASSERT_TRUE(checker.SetLanguage(SpellCheckerTestEnglish));
    const QStringList lines = RunHunspell({"-d", SystemDictionaries + "en_US", "-a"}, misspelt);
    QStringList theirs;
    // An answer starts with & when there are suggestions and with # when there are none. The
    // greeting line starts with @ and accepted words have other signs, so one line for each
    // misspelt word remains.
    for (const QString& line : lines)
        if (line.startsWith('&') || line.startsWith('#'))
            theirs << line;
    // The loop pairs words and answers by index, so their numbers must agree before it starts.
    ASSERT_EQ(theirs.size(), misspelt.size());
    for (qsizetype i = 0; i < misspelt.size(); ++i) {
        SCOPED_TRACE(misspelt[i].toStdString());
        QStringList ours;
        checker.GetSuggestions(misspelt[i], ours);
        // A line reads "& word count offset: first, second". What follows the first colon and
        // space is the list; a # line has no colon, so indexOf gives -1 and the wanted list is
        // empty.
        const qsizetype colon = theirs[i].indexOf(": ");
        const QStringList want = colon < 0 ? QStringList() : theirs[i].mid(colon + 2).split(", ");
        EXPECT_EQ(ours, want);
        // Two empty lists would also be equal, so suggestions are required besides the agreement.
        EXPECT_FALSE(ours.isEmpty());
    }
}
