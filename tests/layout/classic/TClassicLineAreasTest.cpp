/*
 * Checks how the classic line layout treats the bracketed areas of a text: margin text, commands,
 * chapter tags, hidden font areas, objects and fields. A test builds a fixture from raw bytes,
 * adjusts the paragraph or the preferences where it needs to, and lays the text out with settings
 * that pick the made-up or the edit view. It then reads the elements, the line texts or the state
 * at the line's end. Text positions count from 1, so in "aa{I" the brace is at 3. Lengths are in
 * ten-thousandths of a millimetre.
 */
#include "tests/layout/LineDump.h"

#include "core/numbers/Units.h"
#include "document/text/part/TDCFile.h"
#include "document/text/references/TFieldServices.h"
#include "layout/PrintLine.h"
#include "layout/TLayoutPreferences.h"
#include "layout/TPrintChar.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A right edge of 500 gives 500000 layout units, room for 23 characters of 21175, so the short
// texts here stay on one line unless something other than the width breaks them.
struct TAreaFixture : TLayoutFixture {
    explicit TAreaFixture(const QByteArray& content) : TLayoutFixture(content)
    {
        UseFont("Liberation Mono", 100);
        Para().Right = 500;
    }
    // The characters of the first line with their x.
    QString FirstLine(const TDumpSettings& s)
    {
        // Items read "x:character" and are joined by blanks, so a test can look for ":b" or count
        // letters with ":[a-z]". Codes up to the blank are dropped, and a layout without lines
        // gives an empty string.
        const std::vector<TLaidOutLine> lines = Lines(s);
        QStringList items;
        if (!lines.empty())
            for (const TPrintChar& e : lines.front().Elements)
                if (e.Ch > ' ')
                    items << QStringLiteral("%1:%2").arg(e.X).arg(QChar(e.Ch));
        return items.join(' ');
    }
};

// The values are mode, width and flags. Mode 0 is the edit view, which gets its width here; the
// made-up view passes 0 and breaks at the paragraph's own right edge.
const TDumpSettings MadeUp{1, 0, PrintFlags::Position};
const TDumpSettings Edit{0, 500000, PrintFlags::Position};

}  // namespace

TEST(TClassicLine, MarginTextTakesNoRoomInTheMadeUpView)
{
    TAreaFixture plain("aabbcc");
    TAreaFixture margins("aa{Ix\\inner\\I}bb{Oy\\outer\\O}cc{Iz\\again\\I}");
    // The strings hold the x values too, so equal strings mean that the margin texts moved
    // nothing.
    EXPECT_EQ(margins.FirstLine(MadeUp), plain.FirstLine(MadeUp));
    const std::vector<TLaidOutLine> lines = margins.Lines(MadeUp);
    ASSERT_EQ(lines.size(), 1u);
    // "aa" fills 1 and 2, so the first "{I" is at 3. Its 12 characters end at 14, "bb" takes 15
    // and 16, and "{O" opens at 17. The later "{I" must not replace the 3.
    EXPECT_EQ(lines[0].FirstInnerMargin, 3);  // the first "{I" only
    EXPECT_EQ(lines[0].FirstOuterMargin, 17);
    // Measuring alone (no positions) records nothing.
    const std::vector<TLaidOutLine> measured = margins.Lines({1, 0, 0});
    // -1 stands for no margin text recorded.
    EXPECT_EQ(measured[0].FirstInnerMargin, -1);
    EXPECT_EQ(measured[0].FirstOuterMargin, -1);
}

TEST(TClassicLine, MarginTextIsInlineInTheEditViewAndInItsOwnColumn)
{
    TAreaFixture f("aa{Ix\\in\\I}bb");
    EXPECT_TRUE(f.FirstLine(Edit).contains(":i ")) << f.FirstLine(Edit).toStdString();
    const TDumpSettings column{1, 0, PrintFlags::Position | PrintFlags::MarginColumn};
    // Six letters are "aa", "in" and "bb"; the "x" belongs to the tag and is not laid out.
    EXPECT_EQ(f.FirstLine(column).count(QRegularExpression(":[a-z]")), 6);
    const std::vector<TLaidOutLine> lines = f.Lines(Edit);
    EXPECT_EQ(lines[0].FirstInnerMargin, -1);
}

TEST(TClassicLine, MissingClosingRunsToThePartEnd)
{
    TAreaFixture f("aa{Ix\\never closed\r\nbb cc");
    const QStringList lines = f.LineTexts(MadeUp);
    // The paragraph end and "bb cc" lie inside the unclosed area, so they start no second line,
    // and the two letters counted below are "aa".
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(f.FirstLine(MadeUp).count(QRegularExpression(":[a-z]")), 2);
}

TEST(TClassicLine, LineStartingInsideMarginTextGoesOnAfterIt)
{
    TAreaFixture f("{Ix\\mm mm\\I}bb");
    TDumpSettings s = MadeUp;
    s.StartPos = 5;  // the first "m"
    // A start inside an area needs the matching kind in the start flags: the position alone does
    // not tell that a "{I" before it is still open.
    s.StartFlg.AddEnd(TTextFlags::KindInnerMargin);
    const std::vector<TTextStatus> states = f.States(s);
    ASSERT_EQ(states.size(), 1u);
    // The closing "\I}" was passed within this line, so the state handed on is plain text again.
    EXPECT_TRUE(states[0].Flg.IsText());
    EXPECT_EQ(f.FirstLine(s).count(QRegularExpression(":[a-z]")), 2);
    EXPECT_FALSE(f.FirstLine(s).contains(":m"));
}

TEST(TClassicLine, CommandsShownByTheirClassInTheEditView)
{
    struct { const char* name; QByteArray text; bool html, none; QString want; } cases[] = {
        {"class on: in brackets", "a{Q\\hx\\Q}b", true, false, "a[hxb"},
        {"class off: one invisible item", "a{Q\\hx\\Q}b", false, false, "a<16>b"},
        {"other commands shown", "a{Q\\zz\\Q}b", true, false, "a[zzb"},
        {"other commands hidden by None", "a{Q\\zz\\Q}b", true, true, "a<16>b"},
        {"None leaves a class that is on", "a{Q\\hx\\Q}b", true, true, "a[hxb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TAreaFixture f(c.text);
        f.Prefs().ShowHtml = c.html;
        f.Prefs().ShowNone = c.none;
        QString items;
        const std::vector<TLaidOutLine> lines = f.Lines(Edit);
        // F is the text position an element came from. A hidden element counts as "<16>" if it
        // points at a "{"; other hidden ones, such as a paragraph end, drop out.
        for (const TPrintChar& e : lines.at(0).Elements)
            if (e.Ch == ElementCode::Hidden && e.F != 0 && f.Part().GetChar(e.F) == '{')
                items += "<16>";
            else if (e.Ch > ' ')
                items += QChar(e.Ch);
        EXPECT_EQ(items, c.want);
    }
    TAreaFixture made("a{Q\\hx\\Q}b");
    EXPECT_EQ(made.FirstLine(MadeUp).count(QRegularExpression(":[a-z]")), 2);  // hidden outside the edit view
}

TEST(TClassicLine, ChapterLineCommands)
{
    // A sign makes the number relative (5 with "+3" gives 8), a bare number replaces the counter,
    // and a missing or malformed number leaves it alone. At the integer limits the counter wraps
    // round instead of stopping.
    struct { QByteArray command; int32_t from, want; } cases[] = {
        {"cl+3", 5, 8}, {"cl-2", 5, 3}, {"cl7", 5, 7}, {"clx", 5, 5}, {"cl+", 5, 5}, {"cl3x", 5, 5},
        {"cl", 5, 5}, {"cl+1", INT32_MAX, INT32_MIN}, {"cl-1", INT32_MIN, INT32_MAX}, {"cl-2", -1, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.toStdString());
        TAreaFixture f("a{Q\\" + c.command + "\\Q}b");
        TDumpSettings s = MadeUp;
        s.StartKZeile = c.from;
        EXPECT_EQ(f.States(s).at(0).nKZeile, c.want);
        s.Modus = 0;
        s.Width = 500000;
        EXPECT_EQ(f.States(s).at(0).nKZeile, c.from);  // the edit view only shows commands
    }
}

TEST(TClassicLine, ChapterTagSetsTheLineCounter)
{
    TAreaFixture f("a{C\\b\\C}c");
    TDumpSettings s = MadeUp;
    s.StartKZeile = 9;
    const TTextStatus state = f.States(s).at(0);
    EXPECT_EQ(state.nKZeile, 1);  // an undefined line number counts from 1
    // The "{C" opens at position 2, right after the "a".
    EXPECT_EQ(state.Kapitel2, 2);
    s.StartKZeile = -4;
    // A negative counter survives the tag, while the 9 above was set to 1.
    EXPECT_EQ(f.States(s).at(0).nKZeile, -4);
}

TEST(TClassicLine, LineStartingInsideACommandKeepsItHidden)
{
    TAreaFixture f("a{Q\\hx yy\\Q}b");
    TDumpSettings s = MadeUp;
    s.StartPos = 5;  // the "x"
    s.StartFlg.AddEnd(TTextFlags::KindCommand);
    EXPECT_FALSE(f.FirstLine(s).contains(":y"));
    EXPECT_TRUE(f.FirstLine(s).contains(":b"));
    TDumpSettings edit = Edit;
    edit.StartPos = 5;
    edit.StartFlg.AddEnd(TTextFlags::KindCommand);
    EXPECT_TRUE(f.FirstLine(edit).contains(":y"));
    f.Prefs().ShowHtml = false;
    // With the class switched off, the edit view also hides the rest of a command that it enters
    // halfway.
    EXPECT_FALSE(f.FirstLine(edit).contains(":y"));
}

TEST(TClassicLine, HiddenParagraphEndJoinsTheNextParagraphInItsFormat)
{
    TSchrift hidden = TSchrift::UndefinedInstance();
    hidden.SetFontStyle(TSchrift::fsHidden, true);
    const QByteArray open = "{F" + hidden.ToAnsiString(nullptr, nullptr, 0) + "\\";
    // The first paragraph's end lies inside the hidden area together with "xx", so no line ends
    // there. The "{P" format belongs to the second paragraph.
    TAreaFixture f("aa" + open + "xx\r\n\\F}bb{P\\AR\\P}");
    const QStringList lines = f.LineTexts(MadeUp);
    ASSERT_EQ(lines.size(), 1);
    // The joined line takes the second paragraph's right alignment.
    const QString chars = f.FirstLine(MadeUp);
    EXPECT_FALSE(chars.contains(":x"));
    // The four visible letters take about 84700, so set to the right of 500000 they start near
    // 415000; set to the left they would start near 0.
    EXPECT_GT(chars.section(':', 0, 0).toInt(), 300000) << chars.toStdString();
}

// An object stands as one element of its shown width and lifts the line to
// its height; in the edit view with objects not drawn a tall one is a
// square of the line spacing.
TEST(TClassicLine, ObjectTakesItsWidthAndHeight)
{
    TAreaFixture f("a{L3|X50000|Y80000\\x\\L}b");
    f.Para().Zeile = 120;  // at least 12 pt: taller content raises the line
    const auto objectWidth = [&](const TDumpSettings& s) {
        const std::vector<TLaidOutLine> lines = f.Lines(s);
        for (const TPrintChar& e : lines.front().Elements)
            if (e.Ch == ElementCode::Object)
                return e.W;
        return -1;
    };
    EXPECT_EQ(objectWidth(MadeUp), 50000);
    // The object stands on the baseline: above it the line is its height.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(" H=(\\d+) D=(\\d+)")).match(f.Dump(MadeUp).front());
    ASSERT_TRUE(m.hasMatch());
    // H is the whole line height and D the part below the baseline, which leaves the object's Y of
    // 80000.
    EXPECT_EQ(m.captured(1).toInt() - m.captured(2).toInt(), 80000);
    f.Prefs().DrawObjects = false;
    // At 80000 the object is taller than the 12 pt spacing (about 42333), so its place shrinks to
    // a square of that side.
    EXPECT_EQ(objectWidth(Edit), DeciPtToFine(120));
    EXPECT_EQ(objectWidth(MadeUp), 50000);
}

namespace {

// Fields whose type id 8 is graphic, 5 x 4 mm with its baseline 1 mm up.
class TGraphicFields : public TFieldServices {
    class TGraphic : public TTextFieldObject {
    public:
        explicit TGraphic(bool graphic) : Graphic(graphic) {}
        bool UpdateWithReferences() const override { return false; }
        void Update(::TLocation*) override {}
        bool IsCrossdoc() const override { return false; }
        void SetNeedUmbruch() override {}
        bool IsGraphic() const override { return Graphic; }
        int32_t GraphicWidth(const TSchrift&) const override { return 50000; }
        int32_t GraphicHeight(const TSchrift&) const override { return 40000; }
        int32_t GraphicBaseline(const TSchrift&) const override { return 10000; }
        bool Graphic;
    };

public:
    // The type id is the third character of the tag: "{" at A, "T" at A + 1, the digit at A + 2.
    // Types other than 8 still get an object, one that reports itself as not graphic.
    std::unique_ptr<TTextFieldObject> GetField(TDCFile& part, int32_t A) override
    {
        return std::make_unique<TGraphic>(part.GetChar(A + 2) == '8');
    }
};

}  // namespace

// A graphic field is one item of its extent; another "{T" is entered as
// before, its content laid out as text.
TEST(TClassicLine, GraphicFieldTakesItsExtent)
{
    TAreaFixture f("a{T8\\x\\T}b{T1\\y\\T}c");
    // The service is shared beyond this fixture, so the test has to take it out again at its end,
    // or later tests would meet these stub fields.
    TFieldServices::Install(std::make_unique<TGraphicFields>());
    std::vector<int32_t> widths;
    const std::vector<TLaidOutLine> lines = f.Lines(MadeUp);
    for (const TPrintChar& e : lines.front().Elements)
        if (e.Ch == ElementCode::Field)
            widths.push_back(e.W);
    // One width means one field element: "{T8" gives it, while "{T1" adds none.
    EXPECT_EQ(widths, std::vector<int32_t>({50000}));
    const QString line = f.FirstLine(MadeUp);
    EXPECT_TRUE(line.contains(QLatin1Char('y'))) << line.toStdString();
    EXPECT_FALSE(line.contains(QLatin1Char('x'))) << line.toStdString();
    TFieldServices::Install(nullptr);
}
