#include "core/markup/TCaretZeile.h"
#include "layout/TLinePositions.h"

#include <QString>
#include <gtest/gtest.h>
#include <unicode/ubidi.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int32_t LinePositionsTestWidth = 100;  // fine units of every character

// text as one closed right-to-left run of equally wide characters, the
// way the classic engine lays out a paragraph in a right-to-left font.
std::vector<TPrintChar> RightToLeftRun(const QString& text)
{
    const int32_t n = int32_t(text.size());
    std::vector<TPrintChar> items;
    TPrintChar start;
    start.Ch = ElementCode::RightToLeft;
    start.P = n * LinePositionsTestWidth;
    items.push_back(start);
    for (int32_t i = 0; i < n; ++i) {
        TPrintChar c;
        c.Ch = text[i].unicode();
        c.X = i * LinePositionsTestWidth;
        c.W = LinePositionsTestWidth;
        c.F = i + 1;
        items.push_back(c);
    }
    TPrintChar end;
    end.Ch = ElementCode::RightToLeft;
    end.P = -2;
    end.X = n * LinePositionsTestWidth;
    items.push_back(end);
    return items;
}

// The characters as they stand on the line, read from left to right.
QString ReadLeftToRight(const TLinePositions& placed)
{
    std::vector<std::pair<int32_t, QChar>> shown;
    for (const TPrintChar& e : placed.Elements)
        if (e.Ch >= 32)
            shown.emplace_back(e.X, QChar(e.Ch));
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QString line;
    for (const auto& [x, c] : shown)
        line += c;
    return line;
}

// ICU's visual order of text in a right-to-left paragraph.
QString IcuVisualOrder(const QString& text)
{
    struct TCloser {
        void operator()(UBiDi* b) const { ubidi_close(b); }
    };
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, TCloser> bidi(ubidi_open());
    ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), 1, nullptr, &error);
    std::vector<UChar> out(size_t(text.size()) + 1);
    const int32_t length = ubidi_writeReordered(bidi.get(), out.data(), int32_t(out.size()), 0, &error);
    EXPECT_TRUE(U_SUCCESS(error)) << u_errorName(error);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(out.data()), length);
}

}  // namespace

// The paragraph-direction button turned "Hi TYPED" into "DEPYT iH": the
// run was mirrored item by item, so a left-to-right script lost its order.
// The run now reads as ICU orders the same text in a right-to-left
// paragraph.
TEST(TLinePositions, RightToLeftRunReadsAsIcuOrdersIt)
{
    struct {
        const char* name;
        QString text;
    } cases[] = {
        {"Latin only", QStringLiteral("Hi TYPED")},
        {"Hebrew only", QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD")},
        {"Hebrew then Latin", QStringLiteral("\u05E9\u05DC\u05D5\u05DD world")},
        {"Latin around Hebrew", QStringLiteral("abc \u05E9\u05DC\u05D5\u05DD def")},
        {"Arabic with a number", QStringLiteral("\u0645\u0631\u062D\u0628\u0627 123 \u0639\u0627\u0644\u0645")},
        {"Latin, Hebrew, Arabic and a number", QStringLiteral("Lorem \u05E2\u05D1\u05E8\u05D9\u05EA \u0639\u0631\u0628\u064A ipsum 42.")},
        {"Arabic around Latin words", QStringLiteral("\u0642\u0627\u0644 Gallia est omnis \u0641\u064A")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TPrintChar> run = RightToLeftRun(c.text);
        const TLinePositions placed = TLinePositions::Place(run.data(), int32_t(run.size()), 0, TJustification{});
        EXPECT_EQ(ReadLeftToRight(placed), IcuVisualOrder(c.text));
        for (const TPrintChar& e : placed.Elements) {
            if (e.Ch < 32)
                continue;
            EXPECT_GE(e.X, 0);  // the run keeps its stretch of the line
            EXPECT_LE(e.X + e.W, int32_t(c.text.size()) * LinePositionsTestWidth);
        }
    }
}

// The caret steps through a left-to-right word of the run from left to
// right, through a right-to-left word from right to left.
TEST(TLinePositions, CaretFollowsTheDirectionOfEachWord)
{
    const QString text = QStringLiteral("ab \u05D0\u05D1");
    const std::vector<TPrintChar> run = RightToLeftRun(text);
    const TLinePositions placed = TLinePositions::Place(run.data(), int32_t(run.size()), 0, TJustification{});
    TCaretZeile caret;
    placed.FillCaret(caret, 1);
    ASSERT_EQ(caret.N, int32_t(text.size()));
    EXPECT_LT(caret.Pos[1].FX1, caret.Pos[1].FX2);  // a
    EXPECT_LT(caret.Pos[2].FX1, caret.Pos[2].FX2);  // b
    EXPECT_GT(caret.Pos[4].FX1, caret.Pos[4].FX2);  // alef
    EXPECT_GT(caret.Pos[5].FX1, caret.Pos[5].FX2);  // bet
}
