/*
 * Checks the two conversions between markup and the text of an edit box, where ^ starts a code on
 * both sides. The same code can mean different things on each: markup ^_ is shown as ^s, while a
 * typed ^_ becomes markup ^+.
 */
#include "core/markup/EditEscapedText.h"
#include "support/TestSupport.h"

#include <QObject>
#include <QVariant>
#include <gtest/gtest.h>

namespace {

QString Shown(const QString& markup)
{
    // A plain QObject can stand in for the box, because setting text on it creates a dynamic
    // property; no widget is needed.
    QObject edit;
    SetEditEscapedText(&edit, markup);
    return edit.property("text").toString();
}

QString Taken(const QString& typed, bool codes, bool removeBlanks = false)
{
    QObject edit;
    edit.setProperty("text", typed);
    return GetEditEscapedText(&edit, codes, removeBlanks);
}

}  // namespace

TEST(EditEscapedText, ShowsSearchCodes)
{
    // A carriage return with a line feed is one paragraph end, ^p, while a lone carriage return is
    // a line break, ^l, so the two must be told apart by what follows.
    struct { const char* name; QString markup, shown; } cases[] = {
        {"paragraph end and tab", u"a\r\n\tb"_qs, u"a^p^tb"_qs},
        {"line break", u"a\rb"_qs, u"a^lb"_qs},
        {"escapes", u"^[x^]^/^\""_qs, u"{x}\\^"_qs},
        {"special spaces", u"^_^+^@\x1D\u0085"_qs, u"^s^_^=^:^n"_qs},
        {"wildcards", u"\x01\x04"_qs, u"^?^A"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shown(c.markup), c.shown);
    }
}

TEST(EditEscapedText, TakesMarkup)
{
    // The literal is split after \x01 because the b would otherwise be read as a further hex
    // digit. Without codes, ^? is no wildcard and its caret becomes a literal one, written ^" in
    // markup. ^41; gives the character with hex code 41, A.
    struct { const char* name; QString typed; bool codes; QString markup; } cases[] = {
        {"any character with codes", u"a^?b"_qs, true, u"a\x01" "b"_qs},
        {"any character without codes", u"a^?b"_qs, false, u"a^\"?b"_qs},
        {"character codes", u"^p^s^_^^"_qs, false, u"\r\n^_^+^\""_qs},
        {"hex code", u"^41;"_qs, false, u"A"_qs},
        {"braces and backslash", u"{\\}"_qs, false, u"^[^/^]"_qs},
        {"trailing caret dropped", u"ab^"_qs, false, u"ab"_qs},
        {"literal caret before a code letter", u"^^p"_qs, false, u"^\"p"_qs},
        {"empty", u""_qs, true, u""_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Taken(c.typed, c.codes), c.markup);
    }
}

TEST(EditEscapedText, RemoveBlanks)
{
    // The blank, the tab, the paragraph end and ^: are removed, while the no-break space U+00A0
    // stays.
    EXPECT_EQ(Taken(u"a b^tc^p^:d\u00A0"_qs, false, true), u"abcd\u00A0"_qs);
    EXPECT_EQ(Taken(u"a b"_qs, false, false), u"a b"_qs);
}

TEST(EditEscapedText, RoundTripThroughTheBox)
{
    for (const QString& markup : {u"x\r\ny\t^_^+^@^\"z^[^]^/"_qs, u"\x01\x02\x03\x0F"_qs}) {
        SCOPED_TRACE(markup.toStdString());
        // codes is true because the ^? shown for \x01 would otherwise come back as a literal caret
        // and a question mark.
        EXPECT_EQ(Taken(Shown(markup), true), markup);
    }
}

TEST(EditEscapedText, NoBox)
{
    // A null box is allowed in both directions: setting it is accepted, and reading it gives an
    // empty text.
    SetEditEscapedText(nullptr, u"x"_qs);
    EXPECT_EQ(GetEditEscapedText(nullptr, true, true), QString());
}
