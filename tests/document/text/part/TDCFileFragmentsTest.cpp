// Fragments: cutting a range into a self-contained fragment and fitting a
// fragment into the markup where it lands.
#include "tests/document/text/FormatTestSupport.h"

#include "document/DocumentTestSupport.h"

#include "document/text/markup/FragmentMarkup.h"
#include "document/text/part/TDCFile.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <random>

namespace {

int32_t DCFileFragmentsTestFind(TDCFile& part, const char* what, int32_t from = 0)
{
    return part.Search(from, what);
}

TSchrift DCFileFragmentsTestFormatAt(TDCFile& part, int32_t A)
{
    TSchrift s;
    part.Pos2Schrift(A, s);
    return s;
}

// Visible spans only: hidden text is left out of the visible text.
QByteArray RandomSpanParams(TFormatTextGenerator& gen)
{
    // The empty entry makes a span without attributes, which still has to survive cutting and
    // inserting.
    static const char* const params[] = {"b+", "i+", "s200", "s160|b+", "P1", ""};
    return params[gen.Random(6)];
}

// Letters, digits, spaces, font spans that never nest and paragraph ends.
QByteArray RandomBody(TFormatTextGenerator& gen, int pieces)
{
    // The last word has three characters in five bytes, so a mix-up of byte and character counts
    // shows.
    static const char* const words[] = {"ab", "cde", "7", "xyz1", "q", "\xC3\xA9t\xC3\xA9"};
    QByteArray body;
    for (int k = 0; k < pieces; ++k) {
        switch (gen.Random(6)) {
        case 0: body += ' '; break;
        case 1: body += "\r\n"; break;
        case 2:
            body += "{F" + RandomSpanParams(gen) + "\\" + words[gen.Random(6)];
            if (gen.Random(3) == 0)
                body += ' ' + QByteArray(words[gen.Random(6)]);
            body += "\\F}";
            break;
        default: body += words[gen.Random(6)]; break;
        }
    }
    return body;
}

// The visible characters without the part's final paragraph end.
std::vector<int32_t> TextCharacters(TDCFile& part)
{
    std::vector<int32_t> chars = VisibleCharacters(part);
    // PosLast() - 5 is where the final paragraph end begins; the ends of earlier paragraphs stay
    // in the list.
    while (!chars.empty() && chars.back() >= part.PosLast() - 5)
        chars.pop_back();
    return chars;
}

// The last byte before the visible character after index i: the range
// i..j of characters, with the tags that follow character j.
int32_t RangeEnd(TDCFile& part, const std::vector<int32_t>& chars, size_t j)
{
    // Take {Fb+\a\F}b with its brace at 1: for a at 6 the next visible character is at 10, so the
    // range ends at 9 and takes the closing tag with it.
    return j + 1 < chars.size() ? chars[j + 1] - 1 : part.PosLast() - 6;
}

// Both N and M are inclusive. The random tests skip a seed whose range fails this check.
bool WithinOneParagraph(TDCFile& part, int32_t N, int32_t M)
{
    return !part.GetAnsiString(N, M).contains("\r\n");
}

}  // namespace

TEST(TDCFileFragments, FormatStringIsSelfContained)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "a{Fs200\\bcd\\F}ef{Fb+\\gh\\F}i{I\\m{Fs50\\no\\F}p\\I}j\r\n");
    const int32_t c = DCFileFragmentsTestFind(*part, "c");
    const int32_t closing = DCFileFragmentsTestFind(*part, "\\F}");
    // Font spans cut by either end are completed with tags; starting on a closing yields an empty
    // span. Margin tags are added only when the range crosses the margin's edge: p to j gives
    // {I\p\I}j, but o alone gets just its font span.
    struct {
        const char* name;
        int32_t N, M;
        QByteArray want;
    } cases[] = {
        {"inside a span", c, c, "{Fs200\\c\\F}"},
        {"from inside a span past its end", c, DCFileFragmentsTestFind(*part, "e"), "{Fs200\\cd\\F}e"},
        {"beginning with the closing of an earlier span", closing, DCFileFragmentsTestFind(*part, "f"), "{F\\\\F}ef"},
        {"across two spans", c, DCFileFragmentsTestFind(*part, "g"), "{Fs200\\cd\\F}ef{Fb+\\g\\F}"},
        {"plain text only", DCFileFragmentsTestFind(*part, "e"), DCFileFragmentsTestFind(*part, "f"), "ef"},
        {"margin text closed", DCFileFragmentsTestFind(*part, "p"), DCFileFragmentsTestFind(*part, "j"), "{I\\p\\I}j"},
        {"margin text opened", DCFileFragmentsTestFind(*part, "i"), DCFileFragmentsTestFind(*part, "m"), "i{I\\m\\I}"},
        {"span in margin text", DCFileFragmentsTestFind(*part, "o"), DCFileFragmentsTestFind(*part, "o"), "{Fs50\\o\\F}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray got = part->GetFormatString(c.N, c.M);
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(BalanceFault(got), QString());
    }
}

TEST(TDCFileFragments, FormatStringKeepsEveryCharactersFormat)
{
    TTestContext test;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        TFormatTextGenerator gen(seed);
        TFormatDatei doc;
        auto source = FormatPart(&doc, RandomBody(gen, 14));
        const std::vector<int32_t> chars = TextCharacters(*source);
        if (chars.size() < 2)
            continue;
        const size_t i = size_t(gen.Random(int(chars.size())));
        // i + Random(size - i) is at most size - 1, so j never leaves the list, and i = j cuts a
        // single character.
        const size_t j = i + size_t(gen.Random(int(chars.size() - i)));
        const int32_t N = chars[i];
        const int32_t M = RangeEnd(*source, chars, j);
        if (!WithinOneParagraph(*source, N, M))
            continue;
        const QByteArray fragment = source->GetFormatString(N, M);
        ASSERT_EQ(BalanceFault(fragment), QString()) << fragment.constData();
        // The fragment becomes the content of a new part with no spans around it, so a format
        // missing from the fragment cannot be supplied by its surroundings.
        auto target = FormatPart(&doc, fragment);
        const std::vector<int32_t> placed = TextCharacters(*target);
        ASSERT_EQ(placed.size(), j - i + 1) << fragment.constData();
        for (size_t k = 0; k < placed.size(); ++k)
            EXPECT_TRUE(DCFileFragmentsTestFormatAt(*target, placed[k]).IsEqual(DCFileFragmentsTestFormatAt(*source, chars[i + k])))
                << "character " << k << " of " << fragment.constData();
    }
}

TEST(TDCFileFragments, PreparationSteps)
{
    TTestContext test;
    TFormatDatei doc;
    struct {
        const char* name;
        QByteArray body;
        const char* at;   // the insertion goes right before its first byte
        // In the case with 8, the bytes replaced are {W1|2\le. What stays behind is m\W}, so the
        // insertion has to supply a new opening.
        int32_t replace;  // bytes replaced from there
        QByteArray fragment;
        // In the cases below, 1 puts spans without attributes around the fragment's plain text,
        // and 2 repeats the span that ends before the insertion point.
        int32_t flags;
        // Compare the two cases on {Fs200\xy\F}: with false the plain b stays outside any span,
        // with true it takes s200 and a gets s200|b+.
        bool adjust;
        QByteArray want;  // the part's content afterwards
    } cases[] = {
        {"equal adjacent spans merge", "xy", "y", 0, "{Fb+\\a\\F}{Fb+\\b\\F}", 0, false, "x{Fb+\\ab\\F}y"},
        {"cover with spans", "xy", "y", 0, "a{Fb+\\b\\F}c", 1, false, "x{F\\a\\F}{Fb+\\b\\F}{F\\c\\F}y"},
        {"continue the span before", "{Fb+\\x\\F}y", "y", 0, "a", 2, false, "{Fb+\\x\\F}{Fb+\\a\\F}y"},
        {"no continuation across an entry end", "{Fb+\\{W1|1\\x\\W}\\F}y", "y", 0, "a", 2, false,
         "{Fb+\\{W1|1\\x\\W}\\F}ay"},
        {"siglum markup dropped inside areas", "{I\\xy\\I}", "y", 0, "a{V3\\s\\V}b", 0, false, "{I\\xasby\\I}"},
        {"siglum markup kept in plain text", "xy", "y", 0, "a{V3\\s\\V}", 0, false, "xa{V3\\s\\V}y"},
        {"stray closing dropped", "xy", "y", 0, "a\\F}b", 0, false, "xaby"},
        {"span at N closed and re-opened", "{Fs200\\xy\\F}", "y", 0, "{Fb+\\a\\F}b", 0, false,
         "{Fs200\\x\\F}{Fb+\\a\\F}b{Fs200\\y\\F}"},
        {"adjusting: span at N under own spans and around plain text", "{Fs200\\xy\\F}", "y", 0, "{Fb+\\a\\F}b", 0,
         true, "{Fs200\\x\\F}{Fs200|b+\\a\\F}{Fs200\\by\\F}"},
        {"entry closing without its opening", "x{W1|2\\lem\\W}y", "{W", 8, "\\W}", 0, false,
         "x{W\\m\\W}y"},
        {"paragraph format moved before its paragraph end", "xy\r\nz", "y", 0, "a{P\\Ac\\P}b\r\nc", 0, false,
         "xab{P\\Ac\\P}\r\ncy\r\nz"},
        {"paragraph format ending the fragment goes to the paragraph end", "xy{P\\Ar\\P}\r\nz", "y", 0,
         "a{P\\Ac\\P}", 0, false, "xay{P\\Ac\\P}\r\nz"},
        {"empty spans removed", "xy", "y", 0, "a{Fb+\\\\F}{Fi+\\{Q\\\\Q}\\F}b", 0, false, "xa{Q\\\\Q}by"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = FormatPart(&doc, c.body);
        const int32_t at = DCFileFragmentsTestFind(*part, c.at);
        // The two positions are the last byte kept before and the first byte kept after, so a
        // replace of 0 removes nothing.
        part->ExpAndInsString(at - 1, at + c.replace, c.fragment, c.flags, c.adjust);
        // PartContent includes the final paragraph end, which want leaves out.
        EXPECT_EQ(PartContent(*part), c.want + "\r\n");
        EXPECT_EQ(BalanceFault(PartContent(*part)), QString());
    }
}

TEST(TDCFileFragments, InsertedFragmentFitsWithoutChangingItsSurroundings)
{
    TTestContext test;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        TFormatTextGenerator gen(seed);
        TFormatDatei doc;
        auto source = FormatPart(&doc, RandomBody(gen, 10));
        auto target = FormatPart(&doc, RandomBody(gen, 10));
        const std::vector<int32_t> sourceChars = TextCharacters(*source);
        const std::vector<int32_t> before = TextCharacters(*target);
        if (sourceChars.empty() || before.empty())
            continue;
        const size_t i = size_t(gen.Random(int(sourceChars.size())));
        const size_t j = i + size_t(gen.Random(int(sourceChars.size() - i)));
        const int32_t N = sourceChars[i];
        const int32_t M = RangeEnd(*source, sourceChars, j);
        if (!WithinOneParagraph(*source, N, M))
            continue;
        const QByteArray fragment = source->GetFormatString(N, M);
        std::vector<TSchrift> formats;
        for (const int32_t p : before)
            formats.push_back(DCFileFragmentsTestFormatAt(*target, p));
        const QString textBefore = VisibleText(*target);
        const size_t index = size_t(gen.Random(int(before.size())));
        const int32_t at = before[index];
        // Either setting may affect only the inserted text; the characters already there must keep
        // their formats under both.
        const bool adjust = gen.Random(2) == 0;

        target->ExpAndInsString(at - 1, at, fragment, 0, adjust);

        const QByteArray content = PartContent(*target);
        ASSERT_EQ(BalanceFault(content), QString()) << content.constData();
        const std::vector<int32_t> after = TextCharacters(*target);
        const size_t added = j - i + 1;
        ASSERT_EQ(after.size(), before.size() + added) << content.constData();
        // i counts visible characters while mid counts UTF-16 units. The two agree as long as the
        // word list has no character that needs a surrogate pair.
        const QString fragmentText = VisibleText(*source).mid(qsizetype(i), qsizetype(added));
        QString want = textBefore;
        want.insert(qsizetype(index), fragmentText);
        EXPECT_EQ(VisibleText(*target).toUtf8().toHex(' '), want.toUtf8().toHex(' '));
        for (size_t k = 0; k < before.size(); ++k) {
            // With index = 2 and added = 3, character 1 stays at 1 and character 2 moves to 5. The
            // formats of the inserted characters are not compared here.
            const size_t moved = k < index ? k : k + added;
            EXPECT_TRUE(DCFileFragmentsTestFormatAt(*target, after[moved]).IsEqual(formats[k]))
                << "character " << k << " in " << content.constData();
        }
    }
}

TEST(TDCFileFragments, EqualFragmentChangesNothing)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "x{Fb+\\ab\\F}y");
    part->InsMode = uiUndo;
    const int32_t a = DCFileFragmentsTestFind(*part, "{F");
    const int32_t y = DCFileFragmentsTestFind(*part, "y");
    // The bounds enclose exactly the bytes of {Fb+\ab\F}, so the replacement equals what it
    // replaces and must not leave an undo record.
    part->ExpAndInsString(a - 1, y, "{Fb+\\ab\\F}", 0, true);
    EXPECT_EQ(PartContent(*part), "x{Fb+\\ab\\F}y\r\n");
    EXPECT_EQ(doc.Undos().Count(), 0);
}

TEST(TDCFileFragments, CleanInsertionLeavesNoEqualNeighboursOrEmptySpans)
{
    TTestContext test;
    TFormatDatei doc;
    auto part = FormatPart(&doc, "{Fb+\\x\\F}y");
    const int32_t y = DCFileFragmentsTestFind(*part, "y");
    // ExpAndInsString can leave two equal spans side by side at the border of the insertion; this
    // call also merges with the span in front. The italic span has no text and is dropped.
    part->CleanExpAndInsString(y - 1, y, "{Fb+\\a\\F}{Fi+\\\\F}", 0, false);
    EXPECT_EQ(PartContent(*part), "{Fb+\\xa\\F}y\r\n");
}

TEST(TDCFileFragments, LargeFileGoesInPiecesWithTheSameResult)
{
    TTestContext test;
    TFormatDatei doc;
    QByteArray text;
    // The loop stops only after a whole line, so the text exceeds 120000 bytes and closes with a
    // paragraph end.
    for (int line = 0; text.size() <= 120000; ++line)
        text += "line " + QByteArray::number(line) + " {Fb+\\bold\\F} and more text\r\n";
    auto whole = FormatPart(&doc, "ab");
    auto pieces = FormatPart(&doc, "ab");
    const int32_t b = DCFileFragmentsTestFind(*whole, "b");
    whole->ExpAndInsString(b - 1, b, text, 0, true);
    // QBuffer reads from text itself and not from a copy, so text must outlive it and stay
    // unchanged while it is read.
    QBuffer file(&text);
    file.open(QIODevice::ReadOnly);
    // The position of b together with -1 has to insert at the same place as the pair b - 1 and b
    // above, directly before b.
    pieces->ExpAndInsFromFile(DCFileFragmentsTestFind(*pieces, "b"), -1, file);
    EXPECT_EQ(PartContent(*pieces), PartContent(*whole));
    // Two wrong results could still be equal, so the start is checked as well.
    EXPECT_TRUE(PartContent(*pieces).startsWith("aline 0 "));
}

TEST(FragmentMarkup, BalancingAgainstReplacedBytes)
{
    // The replaced bytes tell which areas lose a tag. A lost opening is put at the end of the
    // fragment, in front of the closing that remains; a lost closing goes to the start, behind the
    // opening that remains.
    struct {
        const char* name;
        QByteArray fragment, replaced, want;
    } cases[] = {
        {"missing opening appended", "ab", "{W1|2\\x", "ab{W\\"},
        {"missing closing put in front", "ab", "x\\W}", "\\W}ab"},
        {"balanced: nothing", "a{C\\b\\C}", "{Q\\q\\Q}", "a{C\\b\\C}"},
        {"format spans not counted", "a", "{Fb+\\x", "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // BalanceAreasAgainst edits its argument in place, so the const case is copied first.
        QByteArray s = c.fragment;
        FragmentMarkup::BalanceAreasAgainst(s, c.replaced);
        EXPECT_EQ(s, c.want);
    }
}

TEST(TDCFileFragments, VirtualPartFromARangeHoldsItsFragment)
{
    TTestContext test;
    TFormatDatei doc;
    auto source = FormatPart(&doc, "a{Fs200\\bcd\\F}ef\r\n");
    // Set on the source alone, so that the checks on Ab show whether the new part took over the
    // paragraph format of its source.
    source->Ab.A[0].Left = 720;
    struct {
        const char* name;
        int32_t N, M;
    } cases[] = {
        {"inside a span", DCFileFragmentsTestFind(*source, "c"), DCFileFragmentsTestFind(*source, "c")},
        {"out of a span", DCFileFragmentsTestFind(*source, "d"), DCFileFragmentsTestFind(*source, "f")},
        {"plain text", DCFileFragmentsTestFind(*source, "e"), DCFileFragmentsTestFind(*source, "f")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray fragment = source->GetFormatString(c.N, c.M);
        auto part = TDCFile::CreateVirtualFrom(*source, c.N, c.M);
        EXPECT_EQ(part->D, source->D);
        // Content starts at position 1 and the end is inclusive, so the last byte of the fragment
        // is at fragment.size().
        EXPECT_EQ(part->GetAnsiString(1, fragment.size()), fragment);
        EXPECT_EQ(part->Ab.A[0].Left, 720);
        EXPECT_TRUE(part->Ab.IsEqual(source->Ab, true));
    }
}
