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

#include <algorithm>
#include <map>
#include <vector>

namespace {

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
// ForeignLeaks: the program runs a library that leaks by itself; the leak
// report would only turn its exit code, so it is switched off there alone
// (an ASAN_OPTIONS of the test run overrides the tool's own default).
std::map<QString, QString> Run(const QString& program, const QStringList& args, const QStringList& words,
                               bool ForeignLeaks = false)
{
    QProcess p;
    if (ForeignLeaks) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"ASAN_OPTIONS"_qs, u"detect_leaks=0"_qs);
        p.setProcessEnvironment(environment);
    }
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

std::map<QString, QString> Ours(int32_t lang, const QString& mechanism, const QString& file, const QStringList& words,
                                int32_t minBefore = 2, int32_t minAfter = 2)
{
    return Run(HYPHDUMP_PATH, {"--lang", QString::number(lang), mechanism, file, "--min-before",
                               QString::number(minBefore), "--min-after", QString::number(minAfter)}, words);
}

std::map<QString, QString> Pyphen(const QString& dic, const QStringList& words, int32_t minBefore, int32_t minAfter)
{
    const QString script = QStringLiteral(
        "import sys, pyphen\n"
        "d = pyphen.Pyphen(filename=sys.argv[1], left=%1, right=%2)\n"
        "for w in sys.stdin.read().split():\n"
        "    print(w + '\\t' + d.inserted(w))\n").arg(minBefore).arg(minAfter);
    return Run(SystemPython, {"-c", script, dic}, words);
}

// libhyphen reads lower-case words; its answer is put back on the word
// ("?" stays: the word is outside the dictionary's charset).
std::map<QString, QString> Libhyphen(const QString& dic, const QStringList& words, int32_t minBefore,
                                     int32_t minAfter)
{
    QStringList lower;
    for (const QString& w : words)
        lower << w.toLower();
    const auto got = Run(HNJDUMP_PATH, {dic, QString::number(minBefore), QString::number(minAfter)}, lower, true);
    std::map<QString, QString> out;
    for (const QString& w : words) {
        const auto found = got.find(w.toLower());
        if (found == got.end())
            continue;
        if (found->second == "?") {
            out[w] = "?";
            continue;
        }
        QString cased;
        qsizetype k = 0;
        for (const QChar ch : found->second)
            cased += ch == u'-' ? ch : w[k++];
        out[w] = cased;
    }
    return out;
}

// The words whose breaks differ, as "ours | theirs" lines; words the other
// side could not take ("?": outside the dictionary's charset) are left out.
QStringList Differences(const std::map<QString, QString>& ours, const std::map<QString, QString>& theirs,
                        const QStringList& words)
{
    QStringList diff;
    for (const QString& w : words) {
        const auto a = ours.find(w);
        const auto b = theirs.find(w);
        const QString mine = a != ours.end() ? a->second : "(missing)";
        const QString other = b != theirs.end() ? b->second : "(missing)";
        if (other != "?" && mine != other)
            diff << mine + " | " + other;
    }
    return diff;
}

struct TOracleCase {
    const char* name;
    int32_t lang;
    const char* dic;
    const char* words;
    int32_t minBefore, minAfter;
    // pyphen reads the two levels of a dictionary with "NEXTLEVEL" (the
    // compound level and the syllable level) as one; it judges single-level
    // dictionaries only.
    bool twoLevels;
};

// German is ISO-8859-1, English and French UTF-8; German and French have
// two levels.
const TOracleCase OracleCases[] = {
    {"American English", 1033, "/usr/share/hyphen/hyph_en_US.dic", "/usr/share/dict/american-english", 2, 2, false},
    {"German", 1031, "/usr/share/hyphen/hyph_de_DE.dic", "/usr/share/dict/ngerman", 2, 2, true},
    {"French", 1036, "/usr/share/hyphen/hyph_fr.dic", "/usr/share/dict/french", 2, 2, true},
    {"American English, wider counts", 1033, "/usr/share/hyphen/hyph_en_US.dic", "/usr/share/dict/american-english",
     3, 4, false},
    {"German, one letter", 1031, "/usr/share/hyphen/hyph_de_DE.dic", "/usr/share/dict/ngerman", 1, 1, true},
    {"French, wider counts", 1036, "/usr/share/hyphen/hyph_fr.dic", "/usr/share/dict/french", 3, 2, true},
};

bool Installed(const TOracleCase& c)
{
    return QFile::exists(c.dic) && QFile::exists(c.words) && QFile::exists(SystemPython);
}

}  // namespace

TEST(HyphenationOracle, SingleLevelDictionariesBreakAsPyphenDoes)
{
    for (const TOracleCase& c : OracleCases) {
        SCOPED_TRACE(c.name);
        if (c.twoLevels)
            continue;
        if (!Installed(c))
            GTEST_SKIP() << c.dic << " or " << c.words << " is missing (scripts/packages.txt installs them)";
        const QStringList words = SampleWords(c.words, 3000);
        ASSERT_GT(words.size(), 1000);
        const QStringList diff = Differences(Ours(c.lang, "--dic", c.dic, words, c.minBefore, c.minAfter),
                                             Pyphen(c.dic, words, c.minBefore, c.minAfter), words);
        EXPECT_TRUE(diff.isEmpty()) << diff.size() << " words differ, e.g.\n"
                                    << diff.mid(0, 20).join(u'\n').toStdString();
    }
}

// The dictionaries' own engine is the judge: every word, in the
// dictionary's charset, with the same minimum counts.
TEST(HyphenationOracle, DictionariesBreakAsLibhyphenDoes)
{
    if (QString(HNJDUMP_PATH).isEmpty())
        GTEST_SKIP() << "libhyphen-dev is missing (scripts/packages.txt installs it)";
    for (const TOracleCase& c : OracleCases) {
        SCOPED_TRACE(c.name);
        if (!Installed(c))
            continue;
        const QStringList words = SampleWords(c.words, 3000);
        ASSERT_GT(words.size(), 1000);
        const auto theirs = Libhyphen(c.dic, words, c.minBefore, c.minAfter);
        const QStringList diff =
            Differences(Ours(c.lang, "--dic", c.dic, words, c.minBefore, c.minAfter), theirs, words);
        EXPECT_TRUE(diff.isEmpty()) << diff.size() << " words differ, e.g.\n"
                                    << diff.mid(0, 20).join(u'\n').toStdString();
        // And the dictionary does hyphenate (the wider counts leave many
        // short words whole).
        int broken = 0;
        for (const auto& [word, hyphenated] : theirs)
            broken += hyphenated.contains(u'-') ? 1 : 0;
        EXPECT_GT(broken, int(words.size()) / 4);
    }
}

// A dictionary of the patterns (one per line, "x1a4m3") as the
// dictionaries' engine needs it: that engine applies at each state only the
// values of the state's own pattern, so every prefix of a pattern gets the
// union of all patterns that end it.
QByteArray PreparedDictionary(const QByteArray& patternLines)
{
    std::map<QString, std::vector<int>> values;  // letters -> values
    for (const QString& line : QString::fromUtf8(patternLines).split(u'\n', Qt::SkipEmptyParts)) {
        QString letters;
        std::vector<int> v(1, 0);
        for (const QChar ch : line.trimmed()) {
            if (ch.isDigit()) {
                v.back() = ch.digitValue();
            } else {
                letters += ch;
                v.push_back(0);
            }
        }
        if (!letters.isEmpty())
            values[letters] = v;
    }
    QByteArray out = "UTF-8\n";
    std::map<QString, bool> done;
    for (const auto& [word, unused] : values) {
        for (qsizetype end = 1; end <= word.size(); ++end) {
            const QString state = word.left(end);
            if (done[state])
                continue;
            done[state] = true;
            std::vector<int> merged(size_t(state.size()) + 1, 0);
            for (qsizetype k = 0; k < state.size(); ++k) {
                const auto found = values.find(state.mid(k));
                if (found == values.end())
                    continue;
                for (size_t j = 0; j < found->second.size(); ++j)
                    merged[size_t(k) + j] = std::max(merged[size_t(k) + j], found->second[j]);
            }
            if (std::all_of(merged.begin(), merged.end(), [](int v) { return v == 0; }))
                continue;
            QString pattern;
            for (qsizetype i = 0; i <= state.size(); ++i) {
                if (merged[size_t(i)] != 0)
                    pattern += QString::number(merged[size_t(i)]);
                if (i < state.size())
                    pattern += state[i];
            }
            out += pattern.toUtf8() + "\n";
        }
    }
    return out;
}

// The same patterns read as a TeX file and as a prepared dictionary break
// alike.
TEST(HyphenationOracle, TeXPatternsAndTheirDictionaryAgree)
{
    const QString tex = "/usr/share/texlive/texmf-dist/tex/generic/hyph-utf8/patterns/tex/hyph-de-1996.tex";
    const QString plain = "/usr/share/texlive/texmf-dist/tex/generic/hyph-utf8/patterns/txt/hyph-de-1996.pat.txt";
    if (!QFile::exists(tex) || !QFile::exists(plain) || !QFile::exists("/usr/share/dict/ngerman"))
        GTEST_SKIP() << "texlive-lang-german or wngerman is missing (scripts/packages.txt installs them)";
    QTemporaryDir dir;
    const QString dic = dir.path() + "/hyph_de_1996.dic";
    WriteAll(dic, PreparedDictionary(ReadAll(plain)));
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
