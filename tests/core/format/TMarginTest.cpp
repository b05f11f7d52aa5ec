/*
 * Checks the margin format, which joins its own numbers and separator with a paragraph part, in
 * its text form, its set operations and its templates. Sample() gives a margin whose separator
 * needs escaping, and most tests write or change it and compare the result with SameMargin. The
 * format's version decides how much of the paragraph part the text carries, so a full round trip
 * holds only for the newer form. Without a format the newer form is used and fonts are written by
 * name. The last test repeats the round trip with random margins and then feeds damaged texts to
 * the reader.
 */
#include "core/format/FormatFields.h"
#include "core/TDateiFormatBasic.h"
#include "core/format/TMargin.h"
#include "core/format/TMargVorl.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"
#include "tests/core/TFakeDateiFormat.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr int32_t MarginTestNotSet = int32_t(0x80000001);

// The separator holds a bar, a space and a backslash, all of which must be escaped in the text.
TMargin Sample()
{
    TMargin m;
    m.Hierarchy = 2;
    m.MinDistance = 15;
    m.SetSep(QStringLiteral("| \\x"));
    m.Absatz.Breite = 300;
    m.Absatz.Align = 'R';
    m.Absatz.Schrift.Size = 80;
    m.Absatz.Schrift.SchriftSetFontName(QStringLiteral("Liberation Serif"));
    return m;
}

// Compares all that the newer text form carries, the paragraph part included.
bool SameMargin(const TMargin& a, const TMargin& b)
{
    return a.Hierarchy == b.Hierarchy && a.MinDistance == b.MinDistance && a.SameSep(b)
        && a.Absatz.IsEqual(b.Absatz);
}

TMargin MarginTestRead(const QByteArray& text, TDateiFormatBasic* format = nullptr)
{
    TMargin m;
    m.FromString(text, nullptr, format);
    return m;
}

}  // namespace

// Formats before 10.03 keep only the note's character format, closed by
// "||"; from 10.03 on the whole paragraph part travels escaped after "Q".
TEST(TMargin, ParagraphFormByVersion)
{
    TTestContext test;
    TFakeDateiFormat format;
    const TMargin m = Sample();
    QByteArray text;

    // The version is the number with two digits for each step, so 100200 stands for 10.02 and
    // 100300 for 10.03.
    format.Version = 100200;
    m.ToString(&format, nullptr, 0, text);
    // The separator shows the escapes: ^' for the bar, ^s for the space and ^/ for the backslash.
    // Breite and Align do not appear, as this form has no place for them.
    EXPECT_EQ(text, "H2|D15|S^'^s^/x|Fg1|s80||");
    TMargin old = MarginTestRead(text, &format);
    EXPECT_EQ(old.Absatz.Schrift.Size, 80);
    EXPECT_EQ(old.Absatz.Schrift.SchriftFontName(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(old.Absatz.Breite, MarginTestNotSet);
    EXPECT_EQ(old.SepText(), QStringLiteral("| \\x"));

    format.Version = 100300;
    m.ToString(&format, nullptr, 0, text);
    // The bars of the nested paragraph text are escaped too, so its closing double bar appears as
    // ^'^' and no plain bar ends the Q entry early.
    EXPECT_EQ(text, "H2|D15|S^'^s^/x|QB300.00^'AR^'Fg1^'s80^'^'");
    EXPECT_TRUE(SameMargin(MarginTestRead(text, &format), m)) << text.toStdString();

    // No format: the current form.
    m.ToString(nullptr, nullptr, 7, text);
    // The id 7 comes first as P7. Reading it back without a format finds no template and leaves
    // the other entries to set the margin.
    EXPECT_TRUE(text.startsWith("P7|H2|D15|S^'^s^/x|QB300.00^'AR^'F"));
    EXPECT_TRUE(SameMargin(MarginTestRead(text), m)) << text.toStdString();
}

TEST(TMargin, EntriesAgainstReference)
{
    TTestContext test;
    const TMargin m = Sample();
    TMargin reference = m;
    QByteArray text;

    // The older version is used because that form closes the character format with a double bar,
    // which must vanish when there is nothing to close.
    TFakeDateiFormat old;
    old.Version = 100200;
    m.ToString(&old, &reference, 0, text);
    EXPECT_EQ(text, "");  // nothing differs: no trailing bar either

    reference.Hierarchy = 3;
    m.ToString(&old, &reference, 0, text);
    EXPECT_EQ(text, "H2");

    TMargin unset;
    unset.Hierarchy = 1;
    unset.ToString(nullptr, nullptr, 0, text);
    EXPECT_EQ(text, "H1");  // separator not set: no "S"
}

TEST(TMargin, Separator)
{
    TMargin m;
    EXPECT_FALSE(m.IsSepSet());
    EXPECT_TRUE(m.IsUndefined());

    // The separator holds ten characters, so the last two of the twelve are dropped, and reading
    // still goes on to H4.
    m.FromString("S123456789012|H4", nullptr, nullptr);
    EXPECT_EQ(m.SepText(), QStringLiteral("1234567890"));
    EXPECT_EQ(m.Hierarchy, 4);
    m.FromString("S|D3", nullptr, nullptr);
    EXPECT_EQ(m.SepText(), QStringLiteral("1234567890"));  // empty value: unchanged
    EXPECT_EQ(m.MinDistance, 3);

    TMargin unset;
    // A separator that was never set must not overwrite one that was.
    m.Modify(unset);
    EXPECT_EQ(m.SepText(), QStringLiteral("1234567890"));

    TMargin other;
    other.SetSep(QStringLiteral("*"));
    m.Modify(other);
    EXPECT_EQ(m.SepText(), QStringLiteral("*"));
}

TEST(TMargin, Algebra)
{
    TTestContext test;
    const TMargin base = Sample();
    TMargin changed = base;
    changed.Hierarchy = 5;
    changed.SetSep(QStringLiteral("--"));
    changed.Absatz.Align = 'L';

    TMargin schnitt = base;
    // Keeps only what both sides share: MinDistance and Breite are equal and stay, while
    // Hierarchy, 2 against 5, goes back to not set. For Align, not set is 0.
    schnitt.Schnitt(changed);
    EXPECT_EQ(schnitt.Hierarchy, MarginTestNotSet);
    EXPECT_EQ(schnitt.MinDistance, 15);
    EXPECT_FALSE(schnitt.IsSepSet());
    EXPECT_EQ(schnitt.Absatz.Align, 0);
    EXPECT_EQ(schnitt.Absatz.Breite, 300);

    TMargin rest = base;
    // The opposite of Schnitt: the values that differ stay, with the content of the left side, and
    // equal ones are cleared.
    rest.Subtract(changed);
    EXPECT_EQ(rest.Hierarchy, 2);
    EXPECT_EQ(rest.MinDistance, MarginTestNotSet);
    EXPECT_EQ(rest.SepText(), QStringLiteral("| \\x"));
    EXPECT_EQ(rest.Absatz.Breite, MarginTestNotSet);
    // The argument is the object itself, so a field must be compared before it is cleared.
    rest.Subtract(rest);
    EXPECT_TRUE(rest.IsUndefined());

    // Fields still as they were take the new value; a local change stays.
    TMargin local = base;
    local.MinDistance = 99;
    // The arguments are the old and the new state. Hierarchy still has the old 2 and becomes 5,
    // while MinDistance was changed to 99 and is kept.
    local.TransferChanges(base, changed);
    EXPECT_EQ(local.Hierarchy, 5);
    EXPECT_EQ(local.MinDistance, 99);
    EXPECT_EQ(local.SepText(), QStringLiteral("--"));
    EXPECT_EQ(local.Absatz.Align, 'L');

    TMargin undefined = base;
    undefined.Undefine();
    EXPECT_TRUE(undefined.IsUndefined());
}

TEST(TMargin, TemplateEntry)
{
    TTestContext test;
    TFakeDateiFormat format;
    TMargVorl four;
    four.ID = 4;
    four.Name = QStringLiteral("Glosses");
    four.M.Hierarchy = 3;
    four.M.SetSep(QStringLiteral("/"));
    format.MargVorl.push_back(four);
    EXPECT_EQ(format.nMargVorl(), 1);

    TMargVorl got;
    TMargin m;
    // The template leaves MinDistance not set, so applying it must keep this value.
    m.MinDistance = 8;
    m.FromString("P4|!2|h7", &got, &format);
    EXPECT_EQ(m.Hierarchy, 7);  // the later entry wins over the template
    EXPECT_EQ(m.SepText(), QStringLiteral("/"));
    EXPECT_EQ(m.MinDistance, 8);
    EXPECT_EQ(got.Name, QStringLiteral("Glosses"));
    EXPECT_EQ(got.ID, 4);
    EXPECT_EQ(got.BasedOn, 2);

    TMargin none;
    // Neither an unknown id, a negative id nor a missing format may change the margin.
    none.FromString("P5|P-1", nullptr, &format);
    none.FromString("P4", nullptr, nullptr);
    EXPECT_TRUE(none.IsUndefined());
}

// Random margins survive both forms through a format; cut texts and noise
// are read without touching memory outside them (ASan).
TEST(TMargin, RoundTripAndDamagedTexts)
{
    TTestContext test;
    TFakeDateiFormat format;
    std::mt19937 rng(11);
    // Covers the signs used by the text form itself, repeated spaces, and a character outside the
    // 16-bit range, which takes two code units.
    const QString seps[] = {u""_qs, u"|"_qs, u"^\"\\{}"_qs, QString::fromUtf16(u"\u00A7\U0001D11E"), u"  "_qs};
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        TMargin m;
        // Gives -1 to 7, so a negative value also has to pass through the text.
        m.Hierarchy = int32_t(rng() % 9) - 1;
        m.MinDistance = rng() % 3 == 0 ? MarginTestNotSet : int32_t(rng() % 500);
        m.SetSep(seps[rng() % std::size(seps)]);
        m.Absatz.Left = int32_t(rng() % 200);
        m.Absatz.Align = "BLRC"[rng() % 4];
        m.Absatz.Schrift.Size = int32_t(rng() % 300) + 1;
        m.Absatz.Schrift.SetFontStyle(TSchrift::fsBold, rng() % 2 == 0);
        // The second name contains a bar and a backslash, which would end the entry early if they
        // went out unescaped.
        m.Absatz.Schrift.SchriftSetFontName(rng() % 2 ? QStringLiteral("Noto Serif") : QStringLiteral("A|B\\C"));
        // Both versions use the newer form; an older one would lose Left and Align and fail the
        // comparison.
        format.Version = rng() % 2 ? 100300 : 100400;
        QByteArray text;
        m.ToString(&format, nullptr, 0, text);
        ASSERT_TRUE(SameMargin(MarginTestRead(text, &format), m)) << text.toStdString();
        // The result is not compared, since a cut text may lack any field; the reader only has to
        // end properly.
        for (qsizetype cut = 0; cut < text.size(); cut += 3)
            MarginTestRead(text.left(cut), &format);
    }
    static const char Alphabet[] = "|\\^'sFQSPHD!0129";
    for (int round = 0; round < 2000; ++round) {
        QByteArray noise;
        for (uint32_t n = rng() % 30; n > 0; --n)
            noise += Alphabet[rng() % (sizeof Alphabet - 1)];
        MarginTestRead(noise, &format);
    }
}
