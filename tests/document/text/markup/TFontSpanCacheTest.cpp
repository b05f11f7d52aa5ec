// The font span tags before a position, found from the last answer for its
// text, are the ones a search back from the position finds: asked forward
// as a layout asks, a little back (the paragraph end before a line), at
// random, between questions about another text and after changes.
#include "tests/document/text/MarkupTextSupport.h"

#include "document/text/markup/TFontSpanCache.h"
#include "document/text/store/TFile.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace {

void ExpectTagsAsSearched(TFile& text, int32_t A)
{
    int32_t opening = -2;
    int32_t closing = -2;
    TFontSpanCache::Current().LastTags(text, A, opening, closing);
    ASSERT_EQ(opening, text.SearchBack(A - 1, "{F")) << "opening before " << A;
    ASSERT_EQ(closing, text.SearchBack(A - 1, "\\F}")) << "closing before " << A;
}

}  // namespace

TEST(TFontSpanCache, AnswersAsASearchBackDoes)
{
    TTestContext test;
    TMarkupTextGenerator gen(17);
    auto text = TFile::CreatePhysical();
    text->Append(gen.Part(12000));
    auto other = TFile::CreateVirtual("a{Fi+\\b\\F}c\r\n{Fb+\\d\\F}");
    const auto everyWay = [&](int32_t step) {
        for (int32_t A = 1; A <= text->PosLast(); A += step) {
            ExpectTagsAsSearched(*text, A);
            if (A % 97 < step)
                ExpectTagsAsSearched(*other, 1 + A % other->PosLast());
            if (A % 13 < step)
                ExpectTagsAsSearched(*text, std::max(A - 2, 1));
        }
        for (int32_t A = text->PosLast(); A >= 1; A -= 5)
            ExpectTagsAsSearched(*text, A);
        for (int i = 0; i < 200; ++i)
            ExpectTagsAsSearched(*text, 1 + gen.Random(text->PosLast()));
    };
    everyWay(1);
    // Tags put in before and after the place last asked about.
    for (int edit = 0; edit < 6; ++edit) {
        const int32_t asked = 1 + gen.Random(text->PosLast() - 1);
        ExpectTagsAsSearched(*text, asked);
        const int32_t at = edit % 2 ? std::max(asked - 1 - gen.Random(40), 1) : std::min(asked + gen.Random(40), text->PosLast());
        text->Insert(at - 1, at, gen.FontSpan().constData());
        everyWay(3);
    }
    const QByteArray bytes = text->GetAnsiString(0, text->PosLast() - 1);
    ExpectTagsAsSearched(*text, text->PosLast());
    text->Rewrite();
    text->Append(QByteArray(bytes).replace("{F", "{G"));  // the same length, no openings
    everyWay(7);
}
