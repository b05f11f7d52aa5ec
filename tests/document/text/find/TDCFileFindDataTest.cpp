// The find window's combined search: text with formats, templates and area
// kinds, forwards and backwards over growing windows.
#include "tests/document/text/FormatTestSupport.h"

#include "core/search/RegEx.h"
#include "core/search/RegExRanges.h"
#include "core/search/TFindData.h"
#include "core/search/TFindReplData.h"
#include "document/text/part/TDCFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <random>

namespace {

struct TAsk {
    QString text;
    int32_t flags = 0;  // the find data's flags
    bool bold = false;
    QString paraTemplate;
    uint8_t kind = 0;
};

void Fill(TFindReplData& data, const TAsk& ask)
{
    data.Undefine();
    data.Find->Str = ask.text;
    data.Find->Flags = ask.flags;
    if (ask.bold)
        data.Find->Schrift.SetFontStyle(TSchrift::fsBold, true);
    data.Find->Template = ask.paraTemplate;
    data.Find->TextType = ask.kind;
}

// The range found from start, as "B1:bytes", or "none".
QByteArray Find(TDCFile& part, const TAsk& ask, int32_t start, int32_t searchUntil = -1)
{
    TFindReplData data;
    Fill(data, ask);
    int32_t N = start, M = -1;
    const int32_t r = part.FindFormatStringData(N, M, data, searchUntil);
    if (r <= 0) {
        EXPECT_FALSE(data.Found);
        return "none";
    }
    EXPECT_TRUE(data.Found);
    return QByteArray::number(N) + ':' + part.GetAnsiString(N, M - 1);
}

QByteArray At(int32_t B1, const QByteArray& bytes)
{
    return QByteArray::number(B1) + ':' + bytes;
}

constexpr int32_t Back = TFindData::Backwards;

}  // namespace

TEST(TDCFileFindData, TextWithFormatsForwardsAndBackwards)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "ab cd {Fb+\\ab\\F} xab{I\\ab\\I} ab\r\n"
                                 "ab{P\\P8||\\P}\r\n"
                                 "zz ab");
    auto& f = *part;
    const int32_t plain = 1;                             // "ab cd"
    const int32_t bold = f.Search(1, "ab\\F}");          // in the bold span
    const int32_t joined = f.Search(1, "xab") + 1;       // inside "xab"
    const int32_t margin = f.Search(1, "ab\\I}");        // in the inner margin
    const int32_t lineEnd = f.Search(1, "ab\r\n");       // before the paragraph end
    const int32_t boldPara = f.Search(1, "ab{P");        // in the paragraph of template "Bold"
    const int32_t last = f.Search(1, "zz ab") + 3;
    const int32_t end = f.PosLast() - 5;
    struct {
        const char* name;
        TAsk ask;
        int32_t start;
        int32_t searchUntil;
        QByteArray want;
    } cases[] = {
        {"text", {u"ab"_qs}, 1, -1, At(plain, "ab")},
        {"text from one character into a find", {u"ab"_qs}, 2, -1, At(bold, "ab")},
        {"text that must be bold", {u"ab"_qs, 0, true}, 1, -1, At(bold, "ab")},
        {"bold by the paragraph template", {u"ab"_qs, 0, true}, bold + 1, -1, At(boldPara, "ab")},
        {"text in paragraphs of a template", {u"ab"_qs, 0, false, u"Bold"_qs}, 1, -1, At(boldPara, "ab")},
        {"text in the inner margin", {u"ab"_qs, 0, false, {}, TTextFlags::KindInnerMargin}, 1, -1,
         At(margin, "ab")},
        {"text in plain text only", {u"ab"_qs, 0, false, {}, TTextFlags::KindText}, bold + 1, -1,
         At(joined, "ab")},
        {"whole words", {u"ab"_qs, TFindData::WholeWords}, bold + 1, -1, At(lineEnd, "ab")},
        {"bold alone", {{}, 0, true}, 1, -1, At(bold, "ab")},
        {"a template nobody has", {u"ab"_qs, 0, false, u"Nobody"_qs}, 1, -1, "none"},
        {"bold never in the margin", {u"ab"_qs, 0, true, {}, TTextFlags::KindInnerMargin}, 1, -1, "none"},
        {"text not there", {u"qq"_qs}, 1, -1, "none"},
        {"nothing asked", {}, 1, -1, "none"},
        {"forwards at most to SearchUntil", {u"ab"_qs}, 3, bold, "none"},
        {"backwards", {u"ab"_qs, Back}, end, -1, At(last, "ab")},
        {"backwards, bold", {u"ab"_qs, Back, true}, end, -1, At(boldPara, "ab")},
        {"backwards from a find's start", {u"ab"_qs, Back}, last, -1, At(boldPara, "ab")},
        {"backwards in the margin", {u"ab"_qs, Back, false, {}, TTextFlags::KindInnerMargin}, end, -1,
         At(margin, "ab")},
        {"backwards, regular expression", {u"a."_qs, Back | TFindData::RegularExpression}, boldPara, -1,
         At(lineEnd, "ab")},
        {"backwards not below SearchUntil", {u"ab"_qs, Back}, end, last + 1, "none"},
        {"backwards from the text's start", {u"ab"_qs, Back}, 1, -1, "none"},
        // The window ends inside "ab": the "a" before it is no whole word.
        {"whole word judged past the window", {u"a"_qs, Back | TFindData::WholeWords}, last + 1, -1, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Find(f, c.ask, c.start, c.searchUntil), c.want);
    }
}

// The window grows from 20 bytes before the start, doubling its step: a
// match is found whether it lies inside the first window, straddles its
// beginning, ends right at the start or lies far back.
TEST(TDCFileFindData, BackwardsOverGrowingWindows)
{
    TTestContext test;
    struct {
        const char* name;
        int32_t after;  // bytes between the match and the start
    } cases[] = {
        {"ends at the start", 0},    {"inside the first window", 18}, {"straddles the first window", 19},
        {"straddles the second", 58}, {"far back", 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormatDatei doc;
        auto part = FormatPart(&doc, "ab cd ab" + QByteArray(c.after, '-'));
        const int32_t start = part->Search(1, "\r\n");
        EXPECT_EQ(Find(*part, {u"ab"_qs, Back}, start), At(7, "ab"));
        EXPECT_EQ(Find(*part, {u"a.b"_qs, Back | TFindData::RegularExpression}, start), "none");
    }
}

TEST(TDCFileFindData, BackwardsRegExKeepsTheGroupsOfItsFind)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "a1 a2 a3 x");
    TFindReplData data;
    Fill(data, {u"a(\\d)"_qs, Back | TFindData::RegularExpression});
    int32_t N = part->Search(1, " x"), M = -1;
    ASSERT_EQ(part->FindFormatStringData(N, M, data, -1), 1);
    EXPECT_EQ(part->GetAnsiString(N, M - 1), "a3");
    ASSERT_GE(RegExRanges().GetCount(), 2);
    EXPECT_EQ(RegExRanges().GetText(1), "3");
}

// On random texts the backward search from P finds the last of the matches
// that the forward search finds one after another (each next one from one
// character into the previous) and that end by P.
TEST(TDCFileFindData, BackwardsFindsTheLastForwardFindBeforeTheStart)
{
    TTestContext test;
    const std::vector<const char*> pieces = {"ab", "a", "b", "7", "x1", " ", "\r\n", "{Fb+\\", "{Fs200\\"};
    static const char* const needles[] = {"a", "ab", "b a", "ba", "1", "b\r\na"};
    static const int32_t flags[] = {0, TFindData::MatchCase, TFindData::WholeWords};
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const QByteArray body = RandomSpanBody(rng, pieces, 10 + int(rng() % 60));
        TFormatDatei doc;
        auto part = FormatPart(&doc, body);
        const std::vector<int32_t> places = VisibleCharacters(*part);
        const int32_t P = places[rng() % places.size()];
        const TAsk forwards{QString::fromLatin1(needles[rng() % std::size(needles)]),
                            flags[rng() % std::size(flags)]};
        QByteArray want = "none";
        for (int32_t a = 1; a < P;) {
            TFindReplData data;
            Fill(data, forwards);
            int32_t N = a, M = -1;
            if (part->FindFormatStringData(N, M, data, -1) <= 0 || N >= P)
                break;
            if (M <= P)
                want = At(N, part->GetAnsiString(N, M - 1));
            a = part->Right(N);
        }
        TAsk backwards = forwards;
        backwards.flags |= Back;
        EXPECT_EQ(Find(*part, backwards, P), want) << body.constData() << " / " << forwards.text.toStdString()
                                                   << " from " << P;
    }
}

// Regression: a search repeated from the end of the last match (as a
// client's Execute repeats it) began PCRE2 one character before its start
// and dropped the match found there, losing the letters it covered:
// a{3,5} over 3,000 letters found 334 runs, not 600. After an empty match
// the same empty match came back for ever; the next search now passes it.
TEST(TDCFileFindData, RepeatedFromTheLastEndGoesOnAsOneSearch)
{
    TTestContext test;
    TFormatDatei doc;
    struct {
        const char* name;
        QString pattern;
        QByteArray body;
        QByteArrayList want;  // the first finds, "B1:bytes"
        int32_t count;
    } cases[] = {
        {"bounded repetition", u"a{3,5}"_qs, QByteArray(3000, 'a') + " tab", {"1:aaaaa", "6:aaaaa"}, 600},
        {"empty matches", u"x*"_qs, "axb{Fb+\\xx\\F}", {"1:", "2:x", "3:"}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = FormatPart(&doc, c.body);
        QByteArrayList found;
        bool emptyAtN = true;
        for (int32_t a = 1; found.size() <= c.count;) {
            TFindReplData data;
            Fill(data, {c.pattern, TFindData::RegularExpression | TFindData::MatchCase});
            int32_t N = a, M = -1;
            if (part->FindFormatStringData(N, M, data, -1, emptyAtN) <= 0)
                break;
            found << At(N, M > N ? part->GetAnsiString(N, M - 1) : QByteArray());
            emptyAtN = M > N;
            a = M;
        }
        EXPECT_EQ(found.size(), c.count);
        EXPECT_EQ(found.mid(0, c.want.size()), c.want);
    }
}

// Regression: a pattern stopped by the match limit answered "not found".
TEST(TDCFileFindData, PatternStoppedByTheMatchLimitIsNotNotFound)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, QByteArray(3000, 'a') + "\r\ntab");
    TFindReplData data;
    Fill(data, {u"(a+)+b"_qs, TFindData::RegularExpression});
    int32_t N = 1, M = -1;
    EXPECT_THROW(part->FindFormatStringData(N, M, data, -1), ERegExTooComplex);
}
