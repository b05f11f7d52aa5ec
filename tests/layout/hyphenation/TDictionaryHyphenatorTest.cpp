// Small dictionaries that show the rules of the dictionaries' own engine:
// compound and syllable levels, compound minimums, the default compound
// level, comments and over-long lines, charsets. Every case is also put to
// libhyphen itself (the hnjdump tool) where it can take the word.
#include "tests/layout/HyphenationSupport.h"

#include "layout/hyphenation/TTeXHyphenatorList.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// "a=b": a break between a and b; the word's own hyphens stay "-".
QString Marked(const QString& word, const std::vector<uint8_t>& ph)
{
    // Each flag belongs to the character at its own index and means a break in front of it. Only
    // the value 1 counts. A flag on the first character is ignored, as no break can stand before
    // the word.
    QString out;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (i > 0 && ph[size_t(i)] == 1)
            out += u'=';
        out += word[i];
    }
    return out;
}

QString Ours(const QString& file, const QString& word, int32_t minBefore, int32_t minAfter)
{
    // The number grows with every call, so each dictionary is bound to a language no earlier call
    // has used.
    static int32_t lang = 7000;
    ++lang;
    EXPECT_TRUE(InitTeXHyphenator(lang, file, -1, QString()));
    // The flags start at 7, which Marked does not take for a break, so a flag the engine leaves
    // unwritten cannot pass as one.
    std::vector<uint8_t> ph(size_t(word.size()), 7);
    TeXHyphenate(lang, reinterpret_cast<const char16_t*>(word.utf16()), uint32_t(word.size()), ph.data(), minBefore,
                 minAfter);
    ReleaseTeXHyphenator(lang);
    return Marked(word, ph);
}

// libhyphen's answer in the same marking: its "-" that the word does not
// hold are breaks. Empty when libhyphen is missing.
QString Theirs(const QString& file, const QString& word, int32_t minBefore, int32_t minAfter)
{
    if (QString(HNJDUMP_PATH).isEmpty())
        return QString();
    QProcess p;
    p.start(HNJDUMP_PATH, {file, QString::number(minBefore), QString::number(minAfter)});
    // The tool gets the word as one lower-cased UTF-8 line; the loop below restores the case.
    p.write(word.toLower().toUtf8() + "\n");
    // Closing the channel gives the tool the end of its input, without which it could go on
    // waiting for more lines until the time limit.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    const QString hyphenated = QString::fromUtf8(p.readAllStandardOutput()).trimmed().section(u'\t', 1);
    QString out;
    qsizetype k = 0;
    // The answer is walked beside the word. For "ab-cdefgh" and the answer "ab-cde-f-gh", the
    // first "-" meets the word's own hyphen and is copied, while the other two meet f and g and
    // become "=": "ab-cde=f=gh".
    for (const QChar ch : hyphenated) {
        if (k < word.size() && ch == word[k].toLower())
            out += word[k++];
        else
            out += u'=';
    }
    return out;
}

struct TDictionaryCase {
    const char* name;
    QByteArray dictionary;
    QString word;
    int32_t minBefore, minAfter;
    QString want;
    bool judged;  // libhyphen can take the word
};

// Value 1 on both sides of a to h asks for a break at every place between these letters, so
// whatever is absent from a wanted result was removed by levels or minimums.
const QByteArray AllLetters = "1a1\n1b1\n1c1\n1d1\n1e1\n1f1\n1g1\n1h1\n";

// Byte escapes end their literal where a digit or a letter from a to f follows, because a hex
// escape would swallow it. Minimums 2 and 3 turn "a=bc=d=ef" into "abc=def": one letter stands
// before b and only two follow from e on, while the middle break has three on each side.
const TDictionaryCase Cases[] = {
    {"the compound level splits, the syllable level breaks the parts; a part's last inner flag stays the "
     "compound level's",
     "ISO8859-1\nc1d\nNEXTLEVEL\n" + AllLetters, "abcdef", 1, 1, "a=bc=d=ef", true},
    {"without compound breaks the syllable level breaks the word", "ISO8859-1\nc1d\nNEXTLEVEL\n" + AllLetters,
     "abfe", 1, 1, "a=b=f=e", true},
    {"a part goes through the compound level again, with dots at its ends",
     "ISO8859-1\nc1d\n.d1e\nNEXTLEVEL\nzz\n", "abcdef", 1, 1, "abc=d=ef", true},
    {"compound minimums at the inner ends of the parts",
     "ISO8859-1\nCOMPOUNDLEFTHYPHENMIN 3\nCOMPOUNDRIGHTHYPHENMIN 3\nc1d\nNEXTLEVEL\n" + AllLetters, "abbbbcdeeeee", 1,
     1, "a=b=b=bbc=dee=e=ee", true},
    {"the word's minimums", "ISO8859-1\nc1d\nNEXTLEVEL\n" + AllLetters, "abcdef", 2, 3, "abc=def", true},
    {"one level: hyphens end the parts and keep no break beside them, the file's minimum (else 3) at the parts' "
     "inner ends",
     "UTF-8\n" + AllLetters, "ab-cdefgh", 1, 1, "ab-cde=f=gh", true},
    {"a digit is a word end for the patterns and counts against the minimum", "UTF-8\n" + AllLetters,
     "ab\u20191cdefgh", 1, 1, "ab\u20191cde=f=gh", true},
    {"the ligature ffi counts as two letters at the start", "UTF-8\n" + AllLetters + "1\xEF\xAC\x83" "1\n",
     "\uFB03abcd", 3, 1, "\uFB03a=b=c=d", true},
    {"comment lines and lines of 99 bytes and more are skipped",
     "ISO8859-1\n%a1b\nb1c" + QByteArray(96, 'z') + "\nc1d\n", "abcdef", 1, 1, "abc=def", true},
    {"only a line's first token is a pattern", "ISO8859-1\nc1d a1b\n", "abcdef", 1, 1, "abc=def", true},
    {"an ISO-8859-1 dictionary meets the word in its charset, lower-cased", "ISO8859-1\n\xE4" "1b\n", "X\u00C4BX", 1, 1,
     "X\u00C4=BX", true},
    {"a character the charset lacks splits the word into pieces", "ISO8859-1\n\xE4" "1b\n",
     "x\u00E4b\u0142x\u00E4bx", 1, 1, "x\u00E4=b\u0142x\u00E4=bx", false},
    {"UTF-8 breaks between characters, never inside one", "UTF-8\n\xC3\xA4" "1\xC3\xB6\n",
     "x\u00E4\u00F6\u00E4\u00F6x", 1, 1, "x\u00E4=\u00F6\u00E4=\u00F6x", true},
};

}  // namespace

TEST(TDictionaryHyphenator, BreaksAsTheDictionariesEngine)
{
    TTestContext test;
    int k = 0;
    for (const TDictionaryCase& c : Cases) {
        SCOPED_TRACE(c.name);
        const QString file = WritePatternFile(test.TempFolder(), QStringLiteral("hyph_%1.dic").arg(++k), c.dictionary);
        EXPECT_EQ(Ours(file, c.word, c.minBefore, c.minAfter), c.want);
        // A case that is not judged gets an empty answer, the same as a missing tool, and the
        // comparison is skipped.
        const QString theirs = c.judged ? Theirs(file, c.word, c.minBefore, c.minAfter) : QString();
        if (!theirs.isEmpty()) {
            EXPECT_EQ(theirs, c.want) << "libhyphen";
        }
    }
}

// A dictionary that cannot be read, is empty, or names a charset nobody
// knows binds nothing.
TEST(TDictionaryHyphenator, UnusableDictionariesBindNothing)
{
    TTestContext test;
    // The second file has a good pattern below its charset line, so the unknown name alone must
    // make it fail.
    const QString files[] = {
        test.TempFolder() + "/hyph_missing.dic",
        WritePatternFile(test.TempFolder(), "hyph_xx.dic", "NO-SUCH-CHARSET\na1b\n"),
        WritePatternFile(test.TempFolder(), "hyph_yy.dic", ""),
    };
    int32_t lang = 7500;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_FALSE(InitTeXHyphenator(++lang, file, -1, QString()));
        // The release also follows a failed binding, so no entry is carried over to the next file.
        ReleaseTeXHyphenator(lang);
    }
}
