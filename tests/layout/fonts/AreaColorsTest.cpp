/*
 * Checks the background colours that mark areas of a text, first for one kind of area and then for
 * a stack of several kinds. The expected values come from the same TLayoutPreferences object that
 * goes into the call, so the two later tests follow the defaults, which the first test pins as
 * numbers. The view mode helps decide whether an area is coloured at all.
 */
#include "core/TPreferences.h"
#include "core/numbers/Colors.h"
#include "layout/fonts/AreaColors.h"
#include "layout/PrintLine.h"
#include "layout/TLayoutPreferences.h"
#include "support/TTestContext.h"

#include <gtest/gtest.h>

namespace {

constexpr TColorRef Window = 0xFFFFFF;

// Appends the kinds in the order given. The order matters, because the expected blend takes the
// earlier kind as its first colour. An empty list gives flags without any area.
TTextFlags Stack(std::initializer_list<uint8_t> kinds)
{
    TTextFlags f;
    for (const uint8_t k : kinds)
        f.AddEnd(k);
    return f;
}

}  // namespace

TEST(AreaColors, DefaultsWithoutSettings)
{
    TTestContext test;
    const TLayoutPreferences prefs;
    EXPECT_EQ(prefs.InnerMarginBk, 0x67FA05u);
    EXPECT_EQ(prefs.OuterMarginBk, 0xECFF00u);
    EXPECT_EQ(prefs.ChapterBk, 0x7CE6FCu);
    EXPECT_EQ(prefs.ApparatusBk, 0xF8C1FBu);
    EXPECT_EQ(prefs.CommandBk, 0xC1BFFFu);
    EXPECT_EQ(prefs.HiddenText, 0xB38692u);
}

TEST(AreaColors, EachKind)
{
    TPreferences values;
    const TLayoutPreferences p(values);
    // A fallback equal to none of the default colours pinned above, so a row that expects d can't
    // pass by picking up an area colour.
    const TColorRef d = 0x010203;
    struct { const char* name; uint8_t kind; int32_t modus; TColorRef want; } cases[] = {
        {"chapter", TTextFlags::KindChapter, 2, p.ChapterBk},
        {"siglum", TTextFlags::KindSiglum, 1, p.ChapterBk},
        {"inner margin in the edit view", TTextFlags::KindInnerMargin, 0, p.InnerMarginBk},
        {"inner margin elsewhere", TTextFlags::KindInnerMargin, 1, d},
        {"outer margin in the edit view", TTextFlags::KindOuterMargin, 0, p.OuterMarginBk},
        {"outer margin elsewhere", TTextFlags::KindOuterMargin, 2, d},
        {"command", TTextFlags::KindCommand, 0, p.CommandBk},
        {"apparatus entry", TTextFlags::KindEntry, 0, p.ApparatusBk},
        {"footnote mark", TTextFlags::KindFootnote, 0, p.ApparatusBk},
        {"text field", TTextFlags::KindField, 0, p.ApparatusBk},
        {"reference", TTextFlags::KindReference, 0, p.ApparatusBk},
        {"object", TTextFlags::KindObject, 0, d},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AreaColor(p, c.modus, c.kind, d), c.want);
    }
}

TEST(AreaColors, BackgroundOfAStack)
{
    TPreferences values;
    const TLayoutPreferences p(values);
    // Two kinds give the earlier colour blended with the later one. A single kind isn't blended
    // with Window: the chapter row expects ChapterBk itself. In mode 2 the same chapter gives
    // Window, although AreaColor returns ChapterBk there, so AreaBackgroundColor has to make the
    // check for printer output itself.
    const auto blend = [](TColorRef a, TColorRef b) { return TColorRef(BlendColors(TColor(a), TColor(b), 70)); };
    struct { const char* name; TTextFlags flg; int32_t modus; TColorRef want; } cases[] = {
        {"plain text", Stack({}), 0, Window},
        {"inner margin only in the edit view", Stack({TTextFlags::KindInnerMargin}), 0, p.InnerMarginBk},
        {"inner margin in the made-up view", Stack({TTextFlags::KindInnerMargin}), 1, Window},
        {"outer margin", Stack({TTextFlags::KindOuterMargin}), 1, p.OuterMarginBk},
        {"chapter on screen", Stack({TTextFlags::KindChapter}), 1, p.ChapterBk},
        {"chapter in printer output", Stack({TTextFlags::KindChapter}), 2, Window},
        {"command in preview", Stack({TTextFlags::KindCommand}), 4, Window},
        {"apparatus in hyphenation preview", Stack({TTextFlags::KindEntry}), 6, Window},
        {"chapter and command blend", Stack({TTextFlags::KindChapter, TTextFlags::KindCommand}), 0,
         blend(p.ChapterBk, p.CommandBk)},
        {"margin first, then apparatus", Stack({TTextFlags::KindInnerMargin, TTextFlags::KindReference}), 0,
         blend(p.InnerMarginBk, p.ApparatusBk)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AreaBackgroundColor(p, c.modus, c.flg, Window), c.want);
    }
}
