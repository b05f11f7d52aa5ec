// The finds that read plain characters in blocks against the careful walks
// alone, over random marked-up texts, patterns and options.
#include "tests/document/text/FormatTestSupport.h"

#include "core/TPreferences.h"
#include "document/text/find/TStartSkipper.h"
#include "document/text/markup/TGetStringWithPos.h"
#include "document/text/part/TDCFile.h"
#include "support/TTestContext.h"

#include "core/search/RegExRanges.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

struct TFindResult {
    int32_t Result, B1, B2;
    bool operator==(const TFindResult&) const = default;
};

void PrintTo(const TFindResult& r, std::ostream* os)
{
    *os << r.Result << " at " << r.B1 << ".." << r.B2;
}

TFindResult Find(TDCFile& part, bool skipping, int32_t A, int32_t B, const QString& pattern, int32_t flags)
{
    TStartSkipper::SetEnabled(skipping);
    TFindResult r{};
    r.Result = part.FindString(nullptr, A, B, pattern, flags, r.B1, r.B2);
    TStartSkipper::SetEnabled(true);
    return r;
}

// Characters that fold, decompose, join, vanish or are malformed.
const char* const Oddities[] = {"E\xCC\x81", "\xC3\x89t\xC3\xA9", "\xE2\x80\x8D", "\xE2\x80\x8C", "\xC2\x85",
                                "\xC3\x9F", "STRASSE", "\xEF\xAC\x81", "\xFF", "\xC3", "\xE2\x82", "\xF0\x9F\x98",
                                "\xC2\xA0", "^s", "^!", "\\", "}", "ab{Fb+\\c\\F}d", "\xC3\xA6", "\xE1\xBA\x9E"};

QByteArray RandomBody(std::mt19937& rng)
{
    TFormatTextGenerator generator(rng());
    QByteArray body = generator.Body(1 + int(rng() % 6));
    for (int k = int(rng() % 8); k > 0; --k) {
        const qsizetype at = body.isEmpty() ? 0 : qsizetype(rng() % uint32_t(body.size()));
        // Only between plain bytes, so that no markup is broken.
        if (at == 0 || (QByteArray(" abcdefghijklmnopqrstuvwxyz").contains(body[at - 1])
                        && QByteArray(" abcdefghijklmnopqrstuvwxyz").contains(body[at])))
            body.insert(at, Oddities[rng() % std::size(Oddities)]);
    }
    return body;
}

// A part in a file of random lines up to Size bytes with 30 edits left
// pending, so that read blocks end inside characters and the store's pieces
// lie between them; ZqInserted counts the edits that put in a "zq".
std::unique_ptr<TDCFile> PartWithPendingChanges(std::mt19937& rng, int Size, int32_t* ZqInserted = nullptr)
{
    auto part = TDCFile::CreatePhysical(nullptr);
    part->Append("\x01\r\n\x01\x01\x01", 6);
    QByteArray body;
    while (body.size() < Size)
        body += RandomBody(rng) + "\r\n";
    part->Insert(0, 1, body.constData());
    part->Flush();
    for (int k = 0; k < 30; ++k) {
        const int32_t at = part->Search(1 + int32_t(rng() % uint32_t(part->PosLast() - 10)), " lorem");
        if (at <= 0)
            continue;
        if (k % 2 == 0 && ZqInserted != nullptr)
            ++*ZqInserted;
        part->Insert(at, at + 1, k % 2 == 0 ? "\xC3\xA9t\xC3\xA9 zq " : "\xE2\x80\x8D");
    }
    return part;
}

// A piece of the visible text, now and then with its case changed, its
// diacritics dropped or a wildcard in it; now and then something absent.
QString RandomPattern(std::mt19937& rng, TDCFile& part)
{
    TGetStringWithPos walker(part, false);
    int32_t A = 1;
    QString text;
    std::vector<int32_t> pos;
    walker.Search(A, INT32_MAX, text, pos);
    if (text.isEmpty() || rng() % 8 == 0)
        return QString::fromUtf8(Oddities[rng() % std::size(Oddities)]);
    const qsizetype start = qsizetype(rng() % uint32_t(text.size()));
    QString pattern = text.mid(start, 1 + qsizetype(rng() % 5));
    pattern.replace(u"\n"_qs, u"\r\n"_qs);
    switch (rng() % 5) {
    case 0: pattern = pattern.toUpper(); break;
    case 1: pattern = pattern.normalized(QString::NormalizationForm_D); break;
    case 2: pattern.insert(qsizetype(rng() % uint32_t(pattern.size() + 1)), QChar(1 + int(rng() % 6))); break;
    default: break;
    }
    return pattern;
}

const int32_t FlagChoices[] = {0, 1, 2, 3, 4, 5, 8, 9, 0x24, 0x0E};

struct TWalk {
    QString Text;
    std::vector<int32_t> Pos;
    int32_t Stop;
    bool operator==(const TWalk&) const = default;
};

void PrintTo(const TWalk& w, std::ostream* os)
{
    *os << w.Text.toStdString() << " to " << w.Stop << " (" << w.Pos.size() << " positions)";
}

TWalk Walk(TDCFile& part, bool plainRuns, bool textTypes, int32_t A, int32_t count)
{
    TGetStringWithPos::SetTakingPlainRuns(plainRuns);
    TGetStringWithPos walker(part, textTypes);
    TWalk w{{}, {}, A};
    walker.Search(w.Stop, count, w.Text, w.Pos);
    TGetStringWithPos::SetTakingPlainRuns(true);
    return w;
}

struct TRegExFound {
    int32_t Result, B1, B2;
    QList<QByteArray> Groups;
    bool operator==(const TRegExFound&) const = default;
};

TRegExFound FindRegEx(TDCFile& part, bool plainRuns, int32_t A, int32_t until, const QString& pattern)
{
    TGetStringWithPos::SetTakingPlainRuns(plainRuns);
    TRegExFound r{};
    TRegExRangesArray ranges;
    r.Result = part.FindRegExPattern(nullptr, A, until, pattern, r.B1, r.B2, &ranges);
    for (int32_t g = 0; g < ranges.GetCount(); ++g)
        r.Groups.append(ranges.GetText(g));
    TGetStringWithPos::SetTakingPlainRuns(true);
    return r;
}

// Every match from A on, one after the other, with the windows slid or
// walked anew.
std::vector<TRegExFound> AllRegEx(TDCFile& part, bool sliding, int32_t A, const QString& pattern,
                                  bool plainRuns = true)
{
    TGetStringWithPos::SetSliding(sliding);
    TGetStringWithPos::SetTakingPlainRuns(plainRuns);
    std::vector<TRegExFound> found;
    for (int k = 0; k < 200; ++k) {
        TRegExFound r{};
        TRegExRangesArray ranges;
        r.Result = part.FindRegExPattern(nullptr, A, -1, pattern, r.B1, r.B2, &ranges);
        for (int32_t g = 0; g < ranges.GetCount(); ++g)
            r.Groups.append(ranges.GetText(g));
        found.push_back(r);
        if (r.Result <= 0)
            break;
        A = std::max(r.B2, A + 1);
    }
    TGetStringWithPos::SetSliding(true);
    TGetStringWithPos::SetTakingPlainRuns(true);
    return found;
}

const char* const RegExChoices[] = {"l(or)em", "(?i)ETE|\\w+\\s+\\w+", "^\\w", "\\bi", "(?<=a)\\S{2}",
                                    "[\\x{80}-\\x{10FFFF}]+", "\\p{Greek}+", "x$", ".{3}\\z", "\\n\\W"};

}  // namespace

TEST(TStartSkipper, FindsWhatTheCarefulWalkFinds)
{
    TTestContext test;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TFormatDatei doc;
        auto part = FormatPart(&doc, RandomBody(rng));
        for (int round = 0; round < 6; ++round) {
            const QString pattern = RandomPattern(rng, *part);
            const int32_t flags = FlagChoices[rng() % std::size(FlagChoices)];
            const int32_t A = 1 + int32_t(rng() % uint32_t(part->PosLast()));
            const int32_t B = rng() % 3 == 0 ? int32_t(rng() % uint32_t(part->PosLast())) : -1;
            for (const int32_t from : {1, A})
                ASSERT_EQ(Find(*part, true, from, B, pattern, flags), Find(*part, false, from, B, pattern, flags))
                    << pattern.toStdString() << " flags " << flags << " from " << from << " to " << B;
        }
    }
}

// A long part in a file with pending changes: blocks end inside characters
// and the store's pieces lie between them.
TEST(TStartSkipper, FindsInAFilePartWithPendingChanges)
{
    TTestContext test;
    std::mt19937 rng(7);
    int32_t inserted = 0;
    auto part = PartWithPendingChanges(rng, 40000, &inserted);
    ASSERT_GT(part->PieceCount(), 0);
    for (const QString& pattern : {u"zq"_qs, u"ETE Z"_qs, u"\u00e9"_qs, u"nowhere"_qs, u"lorem ipsum"_qs}) {
        for (const int32_t flags : {0, 1, 2, 4}) {
            int32_t A = 1;
            for (int hit = 0; hit < 40; ++hit) {
                const TFindResult fast = Find(*part, true, A, -1, pattern, flags);
                ASSERT_EQ(fast, Find(*part, false, A, -1, pattern, flags)) << pattern.toStdString() << " " << flags;
                if (fast.Result <= 0)
                    break;
                A = fast.B2 + 1 + int32_t(rng() % 3000);
            }
        }
    }
    EXPECT_EQ(part->CountString(1, -1, u"zq"_qs), inserted);
}

TEST(TGetStringWithPos, PlainRunsGiveWhatTheStepsGive)
{
    TTestContext test;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TFormatDatei doc;
        auto part = FormatPart(&doc, RandomBody(rng));
        const int32_t A = 1 + int32_t(rng() % uint32_t(part->PosLast()));
        const int32_t count = rng() % 2 == 0 ? INT32_MAX : 1 + int32_t(rng() % 20);
        const bool textTypes = rng() % 2 == 0;
        ASSERT_EQ(Walk(*part, true, textTypes, A, count), Walk(*part, false, textTypes, A, count)) << A << " " << count;
        const QString pattern = QString::fromUtf8(RegExChoices[rng() % std::size(RegExChoices)]);
        const int32_t until = rng() % 3 == 0 ? int32_t(rng() % uint32_t(part->PosLast())) : -1;
        for (const int32_t from : {1, A})
            ASSERT_EQ(FindRegEx(*part, true, from, until, pattern), FindRegEx(*part, false, from, until, pattern))
                << pattern.toStdString() << " from " << from;
    }
}

// Windows of 60 units over texts of some hundred, with escapes, codes of
// several units and areas shown as one character at the window edges; with
// case codes in the pattern the walk gives the "^" codes of areas too.
TEST(TGetStringWithPos, SlidWindowsFindWhatNewWalksFind)
{
    TTestContext test;
    const int32_t longest = Preferences().MaxTextFound;
    Preferences().MaxTextFound = 20;
    const char* const patterns[] = {"l(or)em", "\\w+\\s+\\w+", "^\\w", "\\bi", "(?<=a)\\S{2}", "[\\x{80}-\\x{10FFFF}]+",
                                    "x$", "\\n\\W", "\\^_|\\^s", "[\\x01-\\x1F]", "\\^i|\\^O|\\^c.", "\\w{15,25}"};
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TFormatDatei doc;
        QByteArray body;
        while (body.size() < 600)
            body += RandomBody(rng) + (rng() % 3 == 0 ? "\r\n" : " ");
        auto part = FormatPart(&doc, body);
        const QString pattern = QString::fromUtf8(patterns[seed % std::size(patterns)]);
        const int32_t A = 1 + int32_t(rng() % uint32_t(part->PosLast() / 2));
        ASSERT_EQ(AllRegEx(*part, true, A, pattern), AllRegEx(*part, false, A, pattern)) << pattern.toStdString();
    }
    Preferences().MaxTextFound = longest;
}

// A window slid on holds what a new walk from the kept part's first
// position gives: the same units, positions and stop, over random drops,
// with and without the "^" codes of areas.
TEST(TGetStringWithPos, ASlidWindowIsANewWalk)
{
    TTestContext test;
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        TFormatDatei doc;
        QByteArray body;
        while (body.size() < 400)
            body += RandomBody(rng) + (rng() % 3 == 0 ? "\r\n" : " ");
        auto part = FormatPart(&doc, body);
        const bool textTypes = rng() % 2 == 0;
        const int32_t size = 10 + int32_t(rng() % 40);
        TGetStringWithPos walker(*part, textTypes);
        TWalk slid{{}, {}, 1};
        walker.Search(slid.Stop, size, slid.Text, slid.Pos);
        for (int step = 0; step < 40 && slid.Text.size() >= size; ++step) {
            const int32_t drop = 1 + int32_t(rng() % uint32_t(slid.Text.size()));
            const int32_t from = slid.Pos[size_t(drop)];
            const bool insidePiece = drop < slid.Text.size() && from == slid.Pos[size_t(drop) - 1];
            ASSERT_EQ(walker.Slide(drop, slid.Stop, size, slid.Text, slid.Pos), !insidePiece) << drop;
            if (insidePiece) {  // the caller walks anew
                slid = TWalk{{}, {}, from};
                walker.Search(slid.Stop, size, slid.Text, slid.Pos);
                continue;
            }
            ASSERT_EQ(slid, Walk(*part, true, textTypes, from, size)) << "drop " << drop << " at step " << step;
        }
    }
}

// Expression finds over a long part in a file with pending changes, where
// the blocks read stay from window to window, against windows walked anew
// one step at a time; with short windows many edges fall on block ends,
// pieces and characters of several bytes.
TEST(TGetStringWithPos, KeptBlocksFindWhatStepsFindInAFilePart)
{
    TTestContext test;
    std::mt19937 rng(9);
    auto part = PartWithPendingChanges(rng, 30000);
    ASSERT_GT(part->PieceCount(), 0);
    const int32_t longest = Preferences().MaxTextFound;
    const char* const patterns[] = {"zq", "(\\w+) (zq)", "\\bi", "(?<=a)\\S{2}", "[\\x{80}-\\x{10FFFF}]+", "nowhere$"};
    size_t found = 0;
    for (const int32_t windowUnit : {20, 77, longest}) {
        Preferences().MaxTextFound = windowUnit;
        for (const char* p : patterns) {
            const QString pattern = QString::fromUtf8(p);
            const int32_t A = 1 + int32_t(rng() % uint32_t(part->PosLast() / 2));
            const std::vector<TRegExFound> fast = AllRegEx(*part, true, A, pattern);
            ASSERT_EQ(fast, AllRegEx(*part, false, A, pattern, false))
                << pattern.toStdString() << " windows of " << windowUnit;
            found += fast.size() - 1;
        }
    }
    Preferences().MaxTextFound = longest;
    EXPECT_GT(found, 100u);
}

// Runs of plain ASCII read eight bytes at a time: a byte that ends a run at
// every offset of a long run, between neighbours of the byte values that
// end one, gives what the steps give.
TEST(TGetStringWithPos, PlainRunsEndAtEveryOffset)
{
    TTestContext test;
    const char* const enders[] = {"\\\\", "^s", "{Fb+\\x\\F}", "\xC3\xA9", "\r\n", "\x7F", "~"};
    for (const char* ender : enders) {
        for (int at = 0; at < 20; ++at) {
            SCOPED_TRACE(testing::Message() << ender << " at " << at);
            QByteArray body = "[]_`|@z ZAaq09 !]}[]_`|@z";
            body.insert(at, ender);
            TFormatDatei doc;
            auto part = FormatPart(&doc, body + " " + body);
            for (const int32_t count : {INT32_MAX, 9, 17})
                ASSERT_EQ(Walk(*part, true, false, 1, count), Walk(*part, false, false, 1, count)) << count;
        }
    }
}
