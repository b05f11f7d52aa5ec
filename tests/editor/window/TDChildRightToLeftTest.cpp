// Editing a right-to-left paragraph of a shaped document: the caret stops
// the line engine reports put End after the line's last letter and a
// word's selection over that word's letters.
#include "tests/editor/NavigationTestSupport.h"

#include "core/format/TAbsatz.h"
#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TDChild.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QByteArray Judges = u"השפטים"_qs.toUtf8();

// A right-to-left paragraph with a number (its tag sets the direction) and
// a Latin one.
QByteArray HebrewAndLatinParagraphs()
{
    TAbsatz rtl;
    rtl.Undefine();
    rtl.A[0].Schrift.SetFontStyle(TSchrift::fsRTL, true);
    QByteArray entries;
    rtl.ToString(nullptr, nullptr, 0, entries, true, false);
    while (entries.endsWith('|'))
        entries.chop(1);
    return u"ויהי 12.3 בימי שפט "_qs.toUtf8() + Judges + "{P\\" + entries + "\\P}\r\nLatin control line here\r\n";
}

struct TRightToLeftWindow {
    explicit TRightToLeftWindow(TDChildFixture& fx, uint8_t rendering = 1)
        : D(fx.MakeDocument(HebrewAndLatinParagraphs(), QSize(500, 200))), W(TDChildFixture::Window(*D)),
          F(*D->Format->TxtFile)
    {
        D->Format->Rendering = rendering;
        W.UpdateAll();
        W.PaintPending();
    }
    ~TRightToLeftWindow() { D->IsDirty = false; }

    QPoint PointOf(int32_t pos)
    {
        W.SetCaretMark(pos, -1);
        QPoint p;
        int32_t h = 0;
        W.GetCaret().GetPos(&p, &h);
        return p + QPoint(0, h / 2);
    }
    void Send(QEvent::Type type, QPoint p)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(p), QPointF(W.Client()->mapToGlobal(p)), Qt::LeftButton, held, {});
        QApplication::sendEvent(W.Client(), &e);
    }
    QImage Shown()
    {
        W.PaintPending();
        W.GetCaret().SetVisible(false);
        const QImage image = W.Screen().copy();
        W.GetCaret().Refresh();
        return image;
    }

    TDatei* D;
    TDChild& W;
    TDCFile& F;
};

}  // namespace

// End after a click inside the line puts the caret after the line's last
// letter, where typing goes on, in the Hebrew line as in the Latin one, at
// the basic rendering level as at the shaped one.
TEST(TDChildRightToLeft, EndGoesAfterTheLastLetterAndTypingFollowsIt)
{
    struct { const char* name; QByteArray lastWord; QByteArray inside; } cases[] = {
        {"Hebrew line", Judges, u"בימי"_qs.toUtf8()},
        {"Latin line", "here", "control"},
    };
    for (const uint8_t level : {uint8_t(0), uint8_t(1)}) {
        TDChildFixture fx;
        TRightToLeftWindow t(fx, level);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at rendering level " + std::to_string(level));
            const int32_t end = At(t.F, c.lastWord) + int32_t(c.lastWord.size());
            t.W.SetCaretMark(At(t.F, c.inside) + 2, -1);
            QTest::keyClick(t.W.Client(), Qt::Key_End);
            EXPECT_EQ(t.W.GetPosCaret(), end);
            QTest::keyClicks(t.W.Client(), QStringLiteral("Q"));
            EXPECT_NE(MainTextBody(*t.D->Format->TxtFile).indexOf(c.lastWord + "Q"), -1) << MainTextBody(*t.D->Format->TxtFile).constData();
        }
    }
}

// A double click on the Hebrew line's last word selects that word, and the
// highlight covers exactly the columns of its letters.
TEST(TDChildRightToLeft, DoubleClickedWordIsSelectedAndHighlightedWhole)
{
    TDChildFixture fx;
    TRightToLeftWindow t(fx);
    const int32_t word = At(t.F, Judges);
    const int32_t wordEnd = word + int32_t(Judges.size());
    const QImage plain = t.Shown();
    const QPoint p = t.PointOf(word + 4);
    t.W.SetCaretMark(1, -1);
    t.Send(QEvent::MouseButtonPress, p);
    t.Send(QEvent::MouseButtonRelease, p);
    t.Send(QEvent::MouseButtonDblClick, p);
    t.Send(QEvent::MouseButtonRelease, p);
    int32_t n = 0, m = 0;
    t.W.CaretMarkToNM(n, m);
    EXPECT_EQ(std::min(n, m), word);
    EXPECT_EQ(std::max(n, m), wordEnd);
    // The word's letters, from the caret stops of the line.
    TCaretZeile line;
    t.W.RepaintZeile(1, &line, nullptr);
    int left = plain.width(), right = 0;
    for (int32_t i = 1; i <= line.N; ++i)
        if (line.A(i) >= word && line.A(i) < wordEnd) {
            left = std::min({left, line.X1(i), line.X2(i)});
            right = std::max({right, line.X1(i), line.X2(i)});
        }
    ASSERT_LT(left, right);
    // The highlight is the caret's region: the screen with it shown.
    t.W.PaintPending();
    t.W.GetCaret().Refresh();
    const QImage selected = t.W.Screen().copy();
    const int row = p.y();
    int changedLeft = plain.width(), changedRight = -1;
    for (int x = 0; x < plain.width(); ++x)
        if (selected.pixel(x, row) != plain.pixel(x, row)) {
            changedLeft = std::min(changedLeft, x);
            changedRight = x + 1;
        }
    EXPECT_NEAR(changedLeft, left, 1);
    EXPECT_NEAR(changedRight, right, 1);
}
