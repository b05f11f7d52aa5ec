/*
 * Checks that a header field in the markup is laid out as its value and that the layout carries on
 * correctly behind it. One test runs each text and view through a fresh TLayoutFixture and
 * compares what FirstLineChars collects; the other reads the states the fixture returns for the
 * lines. Both set a width so large that only a line end in the text starts a new line.
 */
#include "tests/layout/LineDump.h"

#include "layout/PrintLine.h"
#include "layout/THeaderRefs.h"

#include <gtest/gtest.h>

namespace {

// The characters laid out on the first line.
QString FirstLineChars(TLayoutFixture& f, TDumpSettings s)
{
    QString out;
    s.Flags |= PrintFlags::Position;
    const std::vector<TLaidOutLine> lines = f.Lines(s);
    for (const TPrintChar& e : lines.at(0).Elements)
        if (e.Ch >= 32)
            out += QChar(e.Ch);
    return out;
}

}  // namespace

TEST(TClassicLineHeaderFields, FieldShowsItsValue)
{
    THeaderRefs page;
    page.FnSeite = 7;
    // In the line this value reads A\BC: the ^/ comes out as a backslash, the \x1D is not shown,
    // and the bold-style tags vanish around their C.
    page.FKapitelSeite1[0] = "A^/B\x1D{Fb\\C\\F}";
    struct { const char* name; QByteArray text; int32_t modus; THeaderRefs* refs; QString want; } cases[] = {
        {"global state: page unknown", "Page {N5N1\\\\N} of", Ansicht::MadeUp, nullptr, "Page [P1] of"},
        {"edit view", "Page {N5N1\\\\N} of", Ansicht::Edit, nullptr, "Page [P1] of"},
        {"the page's state", "Page {N5N2\\\\N} of", Ansicht::MadeUp, &page, "Page vii of"},
        {"printer output", "Page {N5N1\\\\N} of", Ansicht::Printer, &page, "Page 7 of"},
        {"marked-up value: codes and tags", "{N6T1\\\\N}.", Ansicht::Printer, &page, "A\\BC."},
        {"no parameters", "a{N\\\\N}b", Ansicht::MadeUp, &page, "ab"},
        {"closing missing", "a{N5N1\\b", Ansicht::MadeUp, &page, "a7b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLayoutFixture f(c.text);
        TDumpSettings s;
        s.Modus = c.modus;
        s.Width = 100000000;
        s.HeaderRefs = c.refs;
        EXPECT_EQ(FirstLineChars(f, s), c.want);
    }
}

// The field's text belongs to the field: the line ends after the field's
// closing, and the area stack is the same as before it.
TEST(TClassicLineHeaderFields, LineGoesOnAfterTheField)
{
    TLayoutFixture f("x{N5N1\\\\N}y\r\nz");
    TDumpSettings s;
    s.Modus = Ansicht::Edit;
    s.Width = 100000000;
    const std::vector<TTextStatus> states = f.States(s);
    ASSERT_EQ(states.size(), 2u);
    // The first state already stands behind the \r\n, at the z that opens the second line.
    EXPECT_EQ(states[0].ActPos, f.Part().Search(1, "z"));
    EXPECT_EQ(states[0].Flg.FF, TTextFlags().FF);
}
