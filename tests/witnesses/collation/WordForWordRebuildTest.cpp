// Real witnesses of one work, each collated against the first of its set
// and exported again: the rebuilt witness must read as its transcription,
// word for word and paragraph for paragraph. The words are compared by
// diff, split at blanks and at dashes, with the marks at their edges set
// aside and apostrophes inside them kept; a letter is never set aside.
//
// The texts lie in the shared corpus beside the project, one paragraph a
// line. The smaller sets run here; LECTIORA_COLLATION_CORPUS=all adds the
// long one, and LECTIORA_COLLATION_CORPUS_OUT names a folder that keeps
// every rebuilt witness (tools/collationcorpus reads them).
#include "CollationFixture.h"

#include "core/text/PlainText.h"
#include "document/TDatei.h"
#include "document/text/markup/AreaScan.h"
#include "document/seams/TExportMssChoice.h"
#include "core/markup/MarkupConversion.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TVariantManager.h"
#include "witnesses/reconstruction/RebuilderMakers.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

struct TCorpusSet {
    const char* name;
    QStringList files;  // the first is the main text
    bool everyRun;      // light enough for every test run
};

const TCorpusSet CorpusSets[] = {
    {"mark1", {"mark1-sblgnt.txt", "mark1-byz.txt"}, true},
    {"dev", {"dev-1.txt", "dev-2.txt", "dev-3.txt"}, true},
    {"darwin",
     {"darwin-ch1-1859.txt", "darwin-ch1-1860.txt", "darwin-ch1-1861.txt", "darwin-ch1-1866.txt",
      "darwin-ch1-1869.txt", "darwin-ch1-1872.txt"},
     false},
};

QString CorpusFile(const QString& name)
{
    return TestData(QStringLiteral("../../../shared/corpus/collation/") + name);
}

QString ReadUtf8(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

QString ReadUtf16(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QStringDecoder decode(QStringDecoder::Utf16LE);
    QString text = decode(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// The transcription as a main text: one paragraph a line.
QByteArray MainTextOf(const QString& text)
{
    QByteArray markup;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.trimmed().isEmpty())
            markup += StrToMarkup(line.trimmed(), false) + "\r\n";
    }
    return markup;
}

// Letters (the modifier letter apostrophe of "μετʼ" too), digits and
// combining marks.
bool IsWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// The words of a text: split at blanks and at dashes between words, the
// marks at each word's edges set aside.
QStringList CorpusWords(QString text)
{
    text.replace(QStringLiteral("--"), QStringLiteral(" "));
    text.replace(QChar(0x2014), u' ');
    text.replace(QChar(0x2013), u' ');
    QStringList words;
    for (QString word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        qsizetype a = 0, b = word.size();
        while (a < b && !IsWordCharacter(word[a]))
            ++a;
        while (b > a && !IsWordCharacter(word[b - 1]))
            --b;
        if (b > a)
            words << word.mid(a, b - a);
    }
    return words;
}

int32_t Paragraphs(const QString& text)
{
    int32_t n = 0;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        n += line.trimmed().isEmpty() ? 0 : 1;
    return n;
}

// The places where diff finds the two word lists differ, and what it says.
int32_t DifferingPlaces(const QString& folder, const QStringList& want, const QStringList& got, QString& report)
{
    const QString a = folder + QStringLiteral("/want.words"), b = folder + QStringLiteral("/got.words");
    for (const auto& [path, words] : {std::pair{a, want}, std::pair{b, got}}) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((words.join(u'\n') + u'\n').toUtf8());
    }
    QProcess diff;
    diff.start(QStringLiteral("diff"), {a, b});
    EXPECT_TRUE(diff.waitForFinished(60000));
    report = QString::fromUtf8(diff.readAllStandardOutput());
    int32_t places = 0;
    for (const QString& line : report.split(u'\n'))
        places += !line.isEmpty() && line[0].isDigit() ? 1 : 0;
    report.truncate(3000);
    return places;
}

bool Wanted(const TCorpusSet& set)
{
    return set.everyRun || qEnvironmentVariable("LECTIORA_COLLATION_CORPUS") == QStringLiteral("all");
}

// The witness rebuilt from the edition's apparatus through the UTF-16
// witness export, checked against its transcription.
void ExpectRebuildsWordForWord(TCollationEdition& edition, const QString& transcription, const QString& out)
{
    TVariantManager::Install(RebuilderMakers());
    ASSERT_TRUE(edition.D().ExportMss(TExportMssChoice::UnicodeText, out, Witness(1)));
    const QString rebuilt = ReadUtf16(out);
    QString report;
    EXPECT_EQ(DifferingPlaces(edition.Test().Docs(), CorpusWords(transcription), CorpusWords(rebuilt), report), 0)
        << report.toStdString();
    EXPECT_EQ(Paragraphs(rebuilt), Paragraphs(transcription)) << rebuilt.toStdString();
}

// A witness collated against a main text (both UTF-8): the apparatus it
// gives, and the witness rebuilt from it.
void ExpectCollatesAndRebuilds(const char* mainText, const char* witnessText, const char* entries)
{
    const QString main = QString::fromUtf8(mainText), witness = QString::fromUtf8(witnessText);
    TCollationEdition edition(MainTextOf(main));
    edition.Collate(edition.Test().Write(QStringLiteral("w.txt"), witness.toUtf8()));
    EXPECT_EQ(edition.Entries(), QString::fromUtf8(entries));
    ExpectRebuildsWordForWord(edition, witness, edition.Test().Docs() + QStringLiteral("/rebuilt.txt"));
}

}  // namespace

TEST(CollationCorpus, EveryWitnessRebuildsWordForWord)
{
    const QString keep = qEnvironmentVariable("LECTIORA_COLLATION_CORPUS_OUT");
    for (const TCorpusSet& set : CorpusSets) {
        if (!Wanted(set))
            continue;
        ASSERT_TRUE(QFileInfo::exists(CorpusFile(set.files[0]))) << CorpusFile(set.files[0]).toStdString();
        const QString main = ReadUtf8(CorpusFile(set.files[0]));
        for (qsizetype k = 1; k < set.files.size(); ++k) {
            SCOPED_TRACE(set.files[k].toStdString());
            TCollationEdition edition(MainTextOf(main));
            const QString transcription = ReadUtf8(CorpusFile(set.files[k]));
            edition.Collate(edition.Test().Write(set.files[k], transcription.toUtf8()));
            ExpectRebuildsWordForWord(edition, transcription,
                                      keep.isEmpty() ? edition.Test().Docs() + QStringLiteral("/rebuilt.txt")
                                                     : keep + u'/' + set.files[k]);
        }
    }
}

// The smallest shapes of the corpus that rebuilt other words: what the
// apparatus says, and the witness rebuilt word for word and paragraph for
// paragraph.
TEST(CollationCorpus, ShapesOfRealWitnessesRebuildWordForWord)
{
    struct {
        const char* name;
        const char* main;
        const char* witness;
        const char* entries;
    } cases[] = {
        {"two words joined by a dash in the witness", "alpha beta gamma delta", "alpha beta\u2014gamma delta", ""},
        {"two words joined by a dash in the main text", "alpha beta\u2014gamma delta", "alpha beta gamma delta", ""},
        {"a dash and another word", "alpha beta gamma delta", "alpha beta\u2013kappa delta", "1-2 f5: beta kappa A"},
        {"two hyphens in the main text and another word", "alpha beta--gamma delta", "alpha beta kappa delta",
         "1 f5: beta kappa A"},
        {"a dash after a comma", "for he was gone, but came", "for he was gone,\u2014but came", ""},
        {"an apostrophe inside a word", "One woman\u2019s life was here", "One man\u2019s life was here",
         "1 f4: man\u2019s A"},
        {"a modifier letter against a closing apostrophe", "\u03BA\u03B1\u03C4\u02BC \u1F10\u03BE\u03BF\u03C5\u03C3\u03AF\u03B1\u03BD",
         "\u03BA\u03B1\u03C4\u2019 \u1F10\u03BE\u03BF\u03C5\u03C3\u03AF\u03B1\u03BD", "0 f4: \u03BA\u03B1\u03C4 A"},
        {"a mark inside a word", "that is i.e. all", "that is ie. all", "2 f4: ie A"},
        {"a reading of digits", "alpha 19th beta", "alpha 19 beta", "1 f5: 19 A"},
        {"words added before a word read otherwise", "x He is indeed y", "x This made me very y",
         "1 f5: This made me A | 2-3 f5: very A"},
        {"a word added before a word in other case", "variation. Who will believe", "variation; for who will believe",
         "1 f5: for who A"},
        {"words added before and after a word", "\u03C4\u03BF\u1FE6\u03C4\u03BF; \u03B4\u03B9\u03B4\u03B1\u03C7\u1F74 \u03BA\u03B1\u03B9\u03BD\u03AE",
         "\u03C4\u03BF\u1FE6\u03C4\u03BF; \u03A4\u03AF\u03C2 \u1F21 \u03B4\u03B9\u03B4\u03B1\u03C7\u1F74 \u1F21 \u03BA\u03B1\u03B9\u03BD\u1F74",
         "1 f5: \u03A4\u03AF\u03C2 \u1F21 \u03B4\u03B9\u03B4\u03B1\u03C7\u1F74 \u1F21 A | 2 f4: \u03BA\u03B1\u03B9\u03BD\u1F74 A"},
        {"a reading over a paragraph end",
         "one two three the rope and the shroud.\nBut do not suppose that I am wavering.",
         "one two three interest and sympathy which he would command.\nYet do not suppose that I am wavering.",
         "3-4 f5: interest A | 5 f5: sympathy which add. A | 6 f4: he A | 7 f5: would command A | 8 f5: Yet A"},
        {"words added over a paragraph end of both texts", "one two three.\nfour five six.",
         "one two three. seven eight nine.\nten eleven. four five six.",
         "2 f5: three. seven eight nine. A | 3 f5: ten eleven praem. A"},
        {"words that open a paragraph where the main text opens one", "one two three.\nfour five six.",
         "one two three.\nseven eight. four five six.", "3 f5: seven eight praem. A"},
        {"Greek words added over a paragraph end without marks",
         "\u03B1\u03B1 \u03B2\u03B2\n\u03B3\u03B3 \u03B4\u03B4",
         "\u03B1\u03B1 \u03B2\u03B2 \u03B5\u03B5\n\u03B6\u03B6 \u03B3\u03B3 \u03B4\u03B4",
         "1 f5: \u03B5\u03B5 add. A | 2 f5: \u03B6\u03B6 praem. A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectCollatesAndRebuilds(c.main, c.witness, c.entries);
    }
}

// A reading writes the witness's own word: an elided word keeps its
// modifier letter apostrophe (a letter, wherever it stands), while a
// closing quote or the apostrophes around a word are marks at its edges.
TEST(CollationCorpus, AReadingWritesTheWitnesssOwnWord)
{
    struct {
        const char* name;
        const char* main;
        const char* witness;
        const char* entries;
    } cases[] = {
        {"an elided word for a whole one", "\u03BF\u1F31 \u03BC\u03B5\u03C4\u03AC \u03B1\u1F50\u03C4\u03BF\u1FE6",
         "\u03BF\u1F31 \u03BC\u03B5\u03C4\u02BC \u03B1\u1F50\u03C4\u03BF\u1FE6", "1 f4: \u03BC\u03B5\u03C4\u02BC A"},
        {"a whole word for an elided one", "\u03BF\u1F31 \u03BC\u03B5\u03C4\u02BC \u03B1\u1F50\u03C4\u03BF\u1FE6",
         "\u03BF\u1F31 \u03BC\u03B5\u03C4\u03AC \u03B1\u1F50\u03C4\u03BF\u1FE6", "1 f4: \u03BC\u03B5\u03C4\u03AC A"},
        {"an elided word at the end of a reading", "\u1F45\u03C4\u03B9 \u03C3\u1F7A \u03BB\u03AD\u03B3\u03B5\u03B9\u03C2 \u1F10\u03BE\u03BF\u03C5\u03C3\u03AF\u03B1\u03BD",
         "\u1F45\u03C4\u03B9 \u03BA\u03B1\u1F76 \u03C0\u03AC\u03BB\u03B9\u03BD \u03BA\u03B1\u03C4\u02BC \u1F10\u03BE\u03BF\u03C5\u03C3\u03AF\u03B1\u03BD",
         "1-2 f5: \u03BA\u03B1\u1F76 \u03C0\u03AC\u03BB\u03B9\u03BD \u03BA\u03B1\u03C4\u02BC A"},
        {"the elision as typed in Ancient Greek", "\u03BA\u03B1\u03C4\u1F70 \u03C4\u1F78\u03BD",
         "\u03BA\u03B1\u03C4\u1FBF \u03C4\u1F78\u03BD", "0 f4: \u03BA\u03B1\u03C4\u1FBF A"},
        {"a transliterated glottal stop at a word's start", "the letter alef stands", "the letter \u02BCalef stands", "2 f4: \u02BCalef A"},
        {"a quote closed with an apostrophe", "He said \u2018go\u2019 and left", "He said \u2018stay\u2019 and left", "2 f5: stay A"},
        {"apostrophes around a word", "rock and roll", "rock \u2019n\u2019 roll", "1 f5: n A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectCollatesAndRebuilds(c.main, c.witness, c.entries);
    }
}

// The lemma a collation's entry shows (with its bracket) is the main
// text's own word, an apostrophe inside it kept, as the reading keeps the
// witness's.
TEST(CollationCorpus, TheLemmaIsTheMainTextsWord)
{
    struct {
        const char* name;
        const char* main;
        const char* witness;
        const char* lemma;
        const char* entries;
    } cases[] = {
        {"English", "One woman\u2019s life was here", "One child\u2019s life was here", "woman\u2019s]",
         "1 f5: child\u2019s A"},
        {"French", "Il vient aujourd\u2019hui seul", "Il vient demain seul", "aujourd\u2019hui]", "2 f5: demain A"},
        {"typeset apostrophe", "it struck o\u2019clock then", "it struck noon then", "o\u2019clock]", "2 f5: noon A"},
        {"typewriter apostrophe", "it struck o'clock then", "it struck noon then", "o'clock]", "2 f5: noon A"},
        {"Greek modifier letter at the word's end", "\u03BA\u03B1\u03C4\u02BC \u1F10\u03BE\u03BF\u03C5\u03C3\u03AF\u03B1\u03BD",
         "\u03BC\u03B5\u03C4\u02BC \u1F10\u03BE\u03BF\u03C5\u03C3\u03AF\u03B1\u03BD", "\u03BA\u03B1\u03C4\u02BC]",
         "0 f5: \u03BC\u03B5\u03C4\u02BC A"},
        {"Greek apostrophe at the word's end", "\u03BA\u03B1\u03C4\u2019 \u1F10\u03BE\u03BF\u03C5\u03C3\u03AF\u03B1\u03BD",
         "\u03BC\u03B5\u03C4\u2019 \u1F10\u03BE\u03BF\u03C5\u03C3\u03AF\u03B1\u03BD", "\u03BA\u03B1\u03C4]",
         "0 f5: \u03BC\u03B5\u03C4 A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCollationEdition edition(MainTextOf(QString::fromUtf8(c.main)));
        edition.Collate(edition.Test().Write(QStringLiteral("w.txt"), QByteArray(c.witness)));
        EXPECT_EQ(edition.Entries(), QString::fromUtf8(c.entries));
        TAppFile& app = edition.App();
        const int32_t tag = app.Search(0, "{W");
        ASSERT_GE(tag, 0);
        app.UpdateReference(tag);
        const QByteArray reference = app.GetAnsiString(AreaScan::OpeningEnd(app, tag) + 1, AreaScan::ClosingOf(app, tag) - 1);
        EXPECT_EQ(QString::fromUtf8(MarkupToPlain(reference, 0)).trimmed(), QString::fromUtf8(c.lemma));
    }
}

// A UTF-16 witness without a byte-order mark is read as UTF-16, as one
// with a mark is, in either byte order.
TEST(CollationCorpus, AnUnmarkedUtf16WitnessIsCollated)
{
    const QString main = QStringLiteral("One woman\u2019s life was here\nand there"),
                  witness = QStringLiteral("One man\u2019s life was here\nand not there");
    for (const auto encoding : {QStringEncoder::Utf16LE, QStringEncoder::Utf16BE}) {
        SCOPED_TRACE(encoding == QStringEncoder::Utf16LE ? "little endian" : "big endian");
        TCollationEdition edition(MainTextOf(main));
        QStringEncoder encode(encoding);
        const QByteArray bytes = encode(witness);
        ASSERT_FALSE(bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"));
        EXPECT_EQ(edition.Collate(edition.Test().Write(QStringLiteral("w.txt"), bytes)), 2);
        EXPECT_EQ(edition.Entries(), QString::fromUtf8("1 f4: man\u2019s A | 5 f5: not add. A"));
        ExpectRebuildsWordForWord(edition, witness, edition.Test().Docs() + QStringLiteral("/rebuilt.txt"));
    }
}
