#include "core/search/RegEx.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <random>

namespace {

struct TFound {
    int32_t Start, Length;
    bool operator==(const TFound&) const = default;
};

void PrintTo(const TFound& f, std::ostream* out)
{
    *out << "[" << f.Start << ", +" << f.Length << "]";
}

TFound FirstMatch(const QString& pattern, const QString& subject, int32_t from = 0)
{
    TRegEx regEx;
    regEx.Compile(pattern);
    if (!regEx.Match(subject, from))
        return {-1, 0};
    return {regEx.Range(0).Start, regEx.Range(0).Length};
}

// Runs a perl script with input on its standard input; nothing when perl is
// not installed.
std::optional<QList<QByteArray>> RunPerl(const QString& script, const QByteArray& input)
{
    const QString perl = QStandardPaths::findExecutable(u"perl"_qs);
    if (perl.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(perl, {u"-e"_qs, script});
    EXPECT_TRUE(process.waitForStarted());
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().split('\n');
}

// UTF-16 position to code points, as perl counts.
int32_t CodePointsBefore(const QString& s, int32_t units)
{
    return int32_t(s.first(units).toUcs4().size());
}

}  // namespace

// Matching runs on UTF-8; every position handed back counts UTF-16 units.
TEST(RegEx, PositionsCountUtf16Units)
{
    const QString emoji = u"a\U0001F600b"_qs;
    struct {
        const char* name;
        QString pattern, subject;
        int32_t from;
        TFound want;
    } cases[] = {
        {"after an astral character", u"b"_qs, emoji, 0, {3, 1}},
        {"an astral character is one character", u"a.b"_qs, emoji, 0, {0, 4}},
        {"from inside the text", u"."_qs, emoji, 1, {1, 2}},
        {"after two- and three-byte characters", u"x"_qs, u"\u00E9\u4E2Dx"_qs, 0, {2, 1}},
        {"unpaired surrogate is one character", u"a.b"_qs, u"a"_qs + QChar(0xD800) + u"b"_qs, 0, {0, 3}},
        {"from beyond the match", u"a"_qs, u"abca"_qs, 1, {3, 1}},
        {"from the end", u"$"_qs, u"abc"_qs, 3, {3, 0}},
        {"no match", u"z"_qs, u"abc"_qs, 0, {-1, 0}},
        {"from past the end", u"a"_qs, u"abc"_qs, 4, {-1, 0}},
        {"multi-line by default", u"^b"_qs, u"a\nb"_qs, 0, {2, 1}},
        {"dot matches a line end", u"a.b"_qs, u"a\nb"_qs, 0, {0, 3}},
        {"Unicode classes", u"\\p{Lu}+"_qs, u"ab\u0391\u0392c"_qs, 0, {2, 2}},
        {"word characters are Unicode letters", u"\\w+"_qs, u" \u00FCber"_qs, 0, {1, 4}},
        {"a word boundary after a Greek letter", u"\u03C2\\b"_qs, u"\u03BB\u03CC\u03B3\u03BF\u03C2\u03B1 \u03C2"_qs, 0, {7, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstMatch(c.pattern, c.subject, c.from), c.want);
    }
}

TEST(RegEx, GroupsAndNames)
{
    TRegEx regEx;
    regEx.Compile(u"(\\d+)-(?<second>\\d+)(x)?"_qs);
    ASSERT_TRUE(regEx.Match(u"\U0001F600 12-345"_qs));
    EXPECT_EQ(regEx.CaptureCount(), 3);
    EXPECT_EQ(regEx.Capture(0), u"12-345"_qs);
    EXPECT_EQ(regEx.Capture(1), u"12"_qs);
    EXPECT_EQ(regEx.Range(1).Start, 3);
    EXPECT_EQ(regEx.Capture(2), u"345"_qs);
    EXPECT_FALSE(regEx.Range(3).IsSet()) << "a group that took no part";
    EXPECT_EQ(regEx.Capture(3), QString());
    EXPECT_FALSE(regEx.Range(9).IsSet());
    const auto names = regEx.GroupNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].first, u"second"_qs);
    EXPECT_EQ(names[0].second, 2);
}

// With fromIsStart the rest of the text is a subject of its own.
TEST(RegEx, RestAsSubjectOfItsOwn)
{
    const TRegExSubject subject(u"abac"_qs);
    TRegEx lineStart;
    lineStart.Compile(u"^b"_qs);
    EXPECT_FALSE(lineStart.Match(subject, 1, false));
    ASSERT_TRUE(lineStart.Match(subject, 1, true));
    EXPECT_EQ(lineStart.Range(0).Start, 1) << "positions still count from the whole text";
    TRegEx lookBehind;
    lookBehind.Compile(u"(?<=a)c"_qs);
    EXPECT_FALSE(lookBehind.Match(subject, 3, true)) << "the a before the rest is out of sight";
    EXPECT_TRUE(lookBehind.Match(subject, 3, false));
}

TEST(RegEx, CompileErrorsCarryPcreText)
{
    TRegEx regEx;
    EXPECT_FALSE(regEx.TryCompile(u"a(b"_qs));
    EXPECT_EQ(regEx.ErrorText(), u"missing closing parenthesis"_qs);
    EXPECT_EQ(regEx.ErrorOffset(), 3);
    EXPECT_FALSE(regEx.IsCompiled());
    EXPECT_FALSE(regEx.Match(u"ab"_qs));
    EXPECT_THROW(regEx.Compile(u"*"_qs), ERegExError);
    EXPECT_FALSE(RegExMatches(u"("_qs, u"("_qs));
    EXPECT_TRUE(RegExMatches(u"b+"_qs, u"abbc"_qs));
    EXPECT_FALSE(RegExMatches(u"\\C"_qs, u"a"_qs)) << "a single byte has no UTF-16 position";
}

TEST(RegEx, OptionsChooseCaseAndLines)
{
    TRegEx regEx(roIgnoreCase | roUTF8);
    regEx.Compile(u"^\u00C9"_qs);
    EXPECT_TRUE(regEx.Match(u"\u00E9"_qs));
    EXPECT_FALSE(regEx.Match(u"a\n\u00E9"_qs)) << "not multi-line";
    regEx.SetOptions(DefaultRegExOptions);
    EXPECT_EQ(regEx.GetOptions(), 2054u);
    regEx.Compile(u"^\u00C9"_qs);
    EXPECT_FALSE(regEx.Match(u"\u00E9"_qs));
}

// Catastrophic backtracking ends at the limits with an error the caller
// can show, not with a program that hangs.
TEST(RegEx, RunawayPatternIsTooComplex)
{
    const QString subject = QString(40, u'a') + u'!';
    for (const QString& pattern : {u"(a+)+$"_qs, u"(a|a)*$"_qs, u"(?:(a*)*)*$"_qs}) {
        SCOPED_TRACE(pattern.toStdString());
        TRegEx regEx;
        regEx.Compile(pattern);
        EXPECT_THROW(regEx.Match(subject), ERegExTooComplex);
        EXPECT_THROW(RegExMatches(pattern, subject), ERegExTooComplex);
    }
    try {
        RegExMatches(u"(a+)+$"_qs, subject);
    } catch (const ERegExTooComplex& e) {
        EXPECT_STREQ(e.what(), "The regular expression is too complex: the search stopped before it could finish.");
    }
}

// A pattern that finds its match only after some millions of steps: within
// the default limits, beyond tighter ones set before or after compiling.
TEST(RegEx, TighterLimitsEndAMatchSooner)
{
    const QString pattern = u"(?:(a+)+x|a+b)"_qs;
    const QString subject = QString(20, u'a') + u'b';
    TRegEx regEx;
    regEx.Compile(pattern);
    EXPECT_TRUE(regEx.Match(subject));
    regEx.SetLimits({1'000'000, 10'000, 20 * 1024});
    EXPECT_THROW(regEx.Match(subject), ERegExTooComplex);
    TRegEx before;
    before.SetLimits({1'000'000, 10'000, 20 * 1024});
    before.Compile(pattern);
    EXPECT_THROW(before.Match(subject), ERegExTooComplex);
}

TEST(RegEx, OrdinarySearchOfALongTextStaysBelowTheLimits)
{
    QString text;
    for (int32_t k = 0; k < 20000; ++k)
        text += u"lorem ipsum dolor sit amet "_qs;
    text += u"colour"_qs;
    TRegEx regEx;
    regEx.Compile(u"\\b(\\w+)our\\b"_qs);
    ASSERT_TRUE(regEx.Match(text));
    EXPECT_EQ(regEx.Capture(1), u"col"_qs);
}

// Perl is the judge of where a pattern matches in a text of one- to
// four-byte characters; positions compare as code points.
TEST(RegEx, MatchPositionsAgreeWithPerl)
{
    static const char32_t Alphabet[] = {U'a', U'b', U'\u00E9', U'\u4E2D', U'\U0001F600', U'\n'};
    static const char* const Patterns[] = {
        "a+", "\\x{E9}.", "(?<=\\x{4E2D})a", "^b", "\\x{1F600}+b?", "b$", ".\\n.", "[^a]{2}",
        "(?:a|\\x{E9})\\x{1F600}",
    };
    std::vector<std::pair<QString, QString>> cases;
    QByteArray input;
    std::mt19937 rng(7);
    for (int32_t n = 0; n < 40; ++n) {
        QString subject;
        QByteArray hex;
        const int32_t length = int32_t(rng() % 13);
        for (int32_t k = 0; k < length; ++k) {
            const char32_t cp = Alphabet[rng() % std::size(Alphabet)];
            subject += QString::fromUcs4(&cp, 1);
            hex += (k > 0 ? " " : "") + QByteArray::number(uint32_t(cp), 16);
        }
        for (const char* pattern : Patterns) {
            cases.emplace_back(QString::fromLatin1(pattern), subject);
            input += QByteArray(pattern) + '\t' + hex + '\n';
        }
    }
    const auto lines = RunPerl(
        u"while (my $line = <STDIN>) { chomp $line; my ($p, $hex) = split /\\t/, $line, 2;"
        " my $s = join '', map { chr(hex $_) } split / /, ($hex // '');"
        " if ($s =~ /$p/ms) { print $-[0], ' ', $+[0] - $-[0], \"\\n\" } else { print \"-1 0\\n\" } }"_qs,
        input);
    if (!lines)
        GTEST_SKIP() << "perl not installed";
    ASSERT_GE(lines->size(), qsizetype(cases.size()));
    for (size_t k = 0; k < cases.size(); ++k) {
        const auto& [pattern, subject] = cases[k];
        SCOPED_TRACE(pattern.toStdString() + " in " + subject.toStdString());
        const TFound found = FirstMatch(pattern, subject);
        TFound ours = {-1, 0};
        if (found.Start >= 0) {
            const int32_t start = CodePointsBefore(subject, found.Start);
            ours = {start, CodePointsBefore(subject, found.Start + found.Length) - start};
        }
        const QList<QByteArray> perl = (*lines)[qsizetype(k)].split(' ');
        EXPECT_EQ(ours, (TFound{perl[0].toInt(), perl[1].toInt()}));
    }
}

TEST(RegEx, RepeatedGroupOverALongText)
{
    QString text;
    for (int32_t k = 0; k < 100000; ++k)
        text += u"ab"_qs;
    TRegEx regEx;
    regEx.Compile(u"(?:a|b)*$"_qs);
    ASSERT_TRUE(regEx.Match(text));
    EXPECT_EQ(regEx.Range(0).Length, text.size());
}

namespace {

// Bytes and both offset maps of a subject, converted the plain way: each
// code point on its own, an unpaired surrogate as U+FFFD.
struct TSubjectMaps {
    QByteArray Utf8;
    std::vector<int32_t> ByteOfUnit, UnitOfByte;
    bool operator==(const TSubjectMaps&) const = default;
};

TSubjectMaps PlainMaps(const QString& text)
{
    TSubjectMaps m;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t cp = pair ? QChar::surrogateToUcs4(text[i], text[i + 1])
                            : text[i].isSurrogate() ? U'\uFFFD' : char32_t(text[i].unicode());
        const QByteArray bytes = QString::fromUcs4(&cp, 1).toUtf8();
        m.ByteOfUnit.push_back(int32_t(m.Utf8.size()));
        if (pair)
            m.ByteOfUnit.push_back(int32_t(m.Utf8.size() + bytes.size()));
        m.UnitOfByte.insert(m.UnitOfByte.end(), size_t(bytes.size()), int32_t(i));
        m.Utf8 += bytes;
        i += pair ? 2 : 1;
    }
    m.ByteOfUnit.push_back(int32_t(m.Utf8.size()));
    m.UnitOfByte.push_back(int32_t(text.size()));
    return m;
}

TSubjectMaps MapsOf(const TRegExSubject& s)
{
    TSubjectMaps m{s.Utf8(), {}, {}};
    for (int32_t u = 0; u <= s.Length(); ++u)
        m.ByteOfUnit.push_back(s.ByteOf(u));
    for (int32_t b = 0; b <= int32_t(s.Utf8().size()); ++b)
        m.UnitOfByte.push_back(s.UnitOf(b));
    return m;
}

void PrintTo(const TSubjectMaps& m, std::ostream* out)
{
    *out << m.Utf8.toHex().toStdString();
}

QString RandomUnits(std::mt19937& rng, int length)
{
    static const char16_t units[] = {u'a', u' ', 0x7F, 0xE9, 0x20AC, 0xD83D, 0xDE00, 0xD800, 0xDC00, u'^'};
    QString text;
    for (int i = 0; i < length; ++i) {
        if (rng() % 4 == 0) {  // a whole pair
            text += QChar(char16_t(0xD83D));
            text += QChar(char16_t(0xDE00));
        } else {
            text += QChar(units[rng() % std::size(units)]);
        }
    }
    return text;
}

}  // namespace

// A subject made from the one before it (a window moved on) against one
// converted anew; the cut may fall inside a pair, and now and then the new
// text does not repeat the old one at all.
TEST(RegExSubject, TakingOverThePreviousWindowGivesTheFreshConversion)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 2000; ++round) {
        const QString old = RandomUnits(rng, int(rng() % 40));
        const TRegExSubject previous(old);
        ASSERT_EQ(MapsOf(previous), PlainMaps(old)) << round;
        const int32_t drop = int32_t(rng() % uint32_t(old.size() + 2)) - (rng() % 9 == 0 ? 1 : 0);
        QString text = drop >= 0 && drop <= old.size() ? old.mid(drop) : QString();
        if (rng() % 7 == 0 && !text.isEmpty())
            text[0] = u'z';
        text += RandomUnits(rng, int(rng() % 20));
        ASSERT_EQ(MapsOf(TRegExSubject(previous, drop, text)), PlainMaps(text)) << round << " drop " << drop;
    }
}

// One subject moved on window after window in place, against each window
// converted anew: the room left from longer windows must not show.
TEST(RegExSubject, MovingOnInPlaceGivesTheFreshConversion)
{
    std::mt19937 rng(12);
    for (int chain = 0; chain < 200; ++chain) {
        QString text = RandomUnits(rng, int(rng() % 60));
        TRegExSubject subject(text);
        for (int step = 0; step < 20; ++step) {
            const int32_t drop = int32_t(rng() % uint32_t(text.size() + 2)) - (rng() % 9 == 0 ? 1 : 0);
            QString next = drop >= 0 && drop <= text.size() ? text.mid(drop) : QString();
            if (rng() % 7 == 0 && !next.isEmpty())
                next[0] = u'z';
            next += RandomUnits(rng, int(rng() % 50));
            subject.MoveOn(drop, next);
            ASSERT_EQ(MapsOf(subject), PlainMaps(next)) << chain << " step " << step << " drop " << drop;
            ASSERT_EQ(subject.Text(), next);
            text = next;
        }
    }
}
