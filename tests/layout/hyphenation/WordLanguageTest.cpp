#include "tests/layout/HyphenationSupport.h"

#include "layout/hyphenation/WordLanguage.h"

#include <gtest/gtest.h>

// The remembered search answers as the plain one, whether asks go forward,
// back, to another part, or follow a change of the text.
TEST(TWordLanguage, AnswersAsTheFullSearch)
{
    TTestContext test;
    THyphenationDocument doc;
    auto a = HyphenationPart(doc, "ab {Fn1036\\cd ef\\F} gh {Fn1033\\ij\\F}{Fb+\\kl\\F} mn {Fn1040\\op", 1031);
    auto b = HyphenationPart(doc, "qr {Fn1049\\st\\F} uv", 1036);
    TWordLanguage language;
    const auto expectSame = [&](TDCFile& part, int32_t at) {
        EXPECT_EQ(language.At(part, at), LanguageAt(part, at)) << "at " << at;
    };
    for (int32_t at = 1; at < a->PosLast() - 5; ++at)
        expectSame(*a, at);
    for (int32_t at = a->PosLast() - 6; at >= 1; at -= 3)
        expectSame(*a, at);
    for (int32_t at = 1; at < b->PosLast() - 5; ++at) {
        expectSame(*b, at);
        expectSame(*a, at);
    }
    const int32_t end = a->PosLast() - 6;
    expectSame(*a, end);
    a->Insert(3, 3, "{Fn1031\\x\\F}{Fn1053\\");
    for (int32_t at = 1; at < a->PosLast() - 5; ++at)
        expectSame(*a, at);
    b.reset();  // a part that goes is forgotten
    auto c = HyphenationPart(doc, "wx {Fn1044\\yz\\F}", 1031);
    for (int32_t at = 1; at < c->PosLast() - 5; ++at)
        expectSame(*c, at);
}
