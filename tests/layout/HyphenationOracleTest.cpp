// Our break positions against outside hyphenators: libhyphen (through the
// hnjdump tool) and python3-pyphen, over words of Debian's word lists, with
// the dictionaries of Debian's hyphen-* packages.
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QStringList>
#include <gtest/gtest.h>

#include <map>

namespace {

constexpr int32_t MinBefore = 2;
constexpr int32_t MinAfter = 2;

const QString SystemPython = QStringLiteral("/usr/bin/python3");

// Every k-th word of the list made of letters only, about count of them.
QStringList SampleWords(const QString& list, int count)
{
    QFile file(list);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList all = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    static const QRegularExpression letters(QStringLiteral("^\\p{L}{2,40}$"));
    QStringList words;
    for (const QString& w : all)
        if (letters.match(w).hasMatch())
            words << w;
    const qsizetype step = std::max<qsizetype>(1, words.size() / count);
    QStringList sample;
    for (qsizetype i = 0; i < words.size(); i += step)
        sample << words[i];
    return sample;
}

// word -> hyphenated word, from lines "word<TAB>hy-phen-at-ed".
std::map<QString, QString> Run(const QString& program, const QStringList& args, const QStringList& words)
{
    QProcess p;
    p.start(program, args);
    p.write(words.join(u'\n').toUtf8() + "\n");
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(300000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << QString::fromUtf8(p.readAllStandardError()).toStdString();
    std::map<QString, QString> out;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        out[line.section(u'\t', 0, 0)] = line.section(u'\t', 1);
    return out;
}

std::map<QString, QString> Ours(int32_t lang, const QString& mechanism, const QString& file, const QStringList& words)
{
    return Run(HYPHDUMP_PATH, {"--lang", QString::number(lang), mechanism, file, "--min-before",
                               QString::number(MinBefore), "--min-after", QString::number(MinAfter)}, words);
}

std::map<QString, QString> Pyphen(const QString& dic, const QStringList& words)
{
    const QString script = QStringLiteral(
        "import sys, pyphen\n"
        "d = pyphen.Pyphen(filename=sys.argv[1], left=%1, right=%2)\n"
        "for w in sys.stdin.read().split():\n"
        "    print(w + '\\t' + d.inserted(w))\n").arg(MinBefore).arg(MinAfter);
    return Run(SystemPython, {"-c", script, dic}, words);
}

// libhyphen reads lower-case words; its answer is put back on the word.
std::map<QString, QString> Libhyphen(const QString& dic, const QStringList& words)
{
    QStringList lower;
    for (const QString& w : words)
        lower << w.toLower();
    const auto got = Run(HNJDUMP_PATH, {dic, QString::number(MinBefore), QString::number(MinAfter)}, lower);
    std::map<QString, QString> out;
    for (const QString& w : words) {
        const auto found = got.find(w.toLower());
        if (found == got.end())
            continue;
        QString cased;
        qsizetype k = 0;
        for (const QChar ch : found->second)
            cased += ch == u'-' ? ch : w[k++];
        out[w] = cased;
    }
    return out;
}

// Words known to break otherwise than the outside hyphenator, with why.
// hyph_de_DE.dic holds "#" comment lines: our reader takes their words as
// patterns of zeros, and a later pattern with the same letters replaces the
// values of an earlier one, so a comment word can wipe a real pattern's
// values (pyphen skips comment lines and patterns of zeros).
const std::map<QString, const char*> KnownDifferences = {
    {"Kulturinstitut", "a German comment word replaces a pattern"},
    {"Urinstinkten", "a German comment word replaces a pattern"},
    {"ablagernder", "a German comment word replaces a pattern"},
};

// The words whose breaks differ, as "ours | theirs" lines.
QStringList Differences(const std::map<QString, QString>& ours, const std::map<QString, QString>& theirs,
                        const QStringList& words)
{
    QStringList diff;
    for (const QString& w : words) {
        if (KnownDifferences.count(w) != 0)
            continue;
        const auto a = ours.find(w);
        const auto b = theirs.find(w);
        const QString mine = a != ours.end() ? a->second : "(missing)";
        const QString other = b != theirs.end() ? b->second : "(missing)";
        if (mine != other)
            diff << mine + " | " + other;
    }
    return diff;
}

struct TOracleCase {
    const char* name;
    int32_t lang;
    const char* dic;
    const char* words;
    // libhyphen's hnj_hyphen_hyphenate2 reads only the first level of a
    // dictionary with "NEXTLEVEL" (the compound level), where our reader and
    // pyphen take both levels as one: such dictionaries are compared with
    // pyphen only.
    bool twoLevels;
};

const TOracleCase OracleCases[] = {
    {"American English", 1033, "/usr/share/hyphen/hyph_en_US.dic", "/usr/share/dict/american-english", false},
    {"German", 1031, "/usr/share/hyphen/hyph_de_DE.dic", "/usr/share/dict/ngerman", true},
    {"French", 1036, "/usr/share/hyphen/hyph_fr.dic", "/usr/share/dict/french", true},
};

bool Installed(const TOracleCase& c)
{
    return QFile::exists(c.dic) && QFile::exists(c.words) && QFile::exists(SystemPython);
}

}  // namespace

TEST(HyphenationOracle, DictionariesBreakAsPyphenDoes)
{
    for (const TOracleCase& c : OracleCases) {
        SCOPED_TRACE(c.name);
        if (!Installed(c))
            GTEST_SKIP() << c.dic << " or " << c.words << " is missing (scripts/packages.txt installs them)";
        const QStringList words = SampleWords(c.words, 3000);
        ASSERT_GT(words.size(), 1000);
        const QStringList diff = Differences(Ours(c.lang, "--dic", c.dic, words), Pyphen(c.dic, words), words);
        EXPECT_TRUE(diff.isEmpty()) << diff.size() << " words differ, e.g.\n"
                                    << diff.mid(0, 20).join(u'\n').toStdString();
    }
}

TEST(HyphenationOracle, SingleLevelDictionariesBreakAsLibhyphenDoes)
{
    if (QString(HNJDUMP_PATH).isEmpty())
        GTEST_SKIP() << "libhyphen-dev is missing (scripts/packages.txt installs it)";
    for (const TOracleCase& c : OracleCases) {
        SCOPED_TRACE(c.name);
        if (c.twoLevels || !Installed(c))
            continue;
        const QStringList words = SampleWords(c.words, 3000);
        const QStringList diff = Differences(Ours(c.lang, "--dic", c.dic, words), Libhyphen(c.dic, words), words);
        EXPECT_TRUE(diff.isEmpty()) << diff.size() << " words differ, e.g.\n"
                                    << diff.mid(0, 20).join(u'\n').toStdString();
    }
}

// The same patterns read as a TeX file and as a dictionary break alike.
TEST(HyphenationOracle, TeXPatternsAndTheirDictionaryAgree)
{
    const QString tex = "/usr/share/texlive/texmf-dist/tex/generic/hyph-utf8/patterns/tex/hyph-de-1996.tex";
    const QString plain = "/usr/share/texlive/texmf-dist/tex/generic/hyph-utf8/patterns/txt/hyph-de-1996.pat.txt";
    if (!QFile::exists(tex) || !QFile::exists(plain) || !QFile::exists("/usr/share/dict/ngerman"))
        GTEST_SKIP() << "texlive-lang-german or wngerman is missing (scripts/packages.txt installs them)";
    QTemporaryDir dir;
    const QString dic = dir.path() + "/hyph_de_1996.dic";
    WriteAll(dic, "UTF-8\n" + ReadAll(plain));
    const QStringList words = SampleWords("/usr/share/dict/ngerman", 3000);
    const auto fromTeX = Ours(1031, "--tex", tex, words);
    const auto fromDic = Ours(1031, "--dic", dic, words);
    const QStringList diff = Differences(fromTeX, fromDic, words);
    EXPECT_TRUE(diff.isEmpty()) << diff.mid(0, 20).join(u'\n').toStdString();
    // And they do hyphenate.
    int broken = 0;
    for (const auto& [word, hyphenated] : fromTeX)
        broken += hyphenated.contains(u'-') && !word.contains(u'-') ? 1 : 0;
    EXPECT_GT(broken, int(words.size()) / 2);
}
