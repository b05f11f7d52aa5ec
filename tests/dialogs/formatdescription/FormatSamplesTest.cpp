/*
 * Checks the samples that show a format at work: a label's font, a caption and a number in a
 * numbering style. The formats come from one helper that sets a size and switches some attributes
 * on, leaving the others undefined. The wanted point sizes are worked out in whole numbers, with
 * the fraction dropped after each reduction.
 */
#include "dialogs/formatdescription/FormatSamples.h"

#include "core/format/TSchrift.h"
#include "core/tables/DefinitionTables.h"
#include "dialogs/DialogTestSupport.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The size is in tenths of a point, so 250 gives a 25 point sample.
TSchrift SizeWith(int32_t size, std::initializer_list<uint32_t> onMasks)
{
    TSchrift s = TSchrift::UndefinedInstance();
    s.Size = size;
    for (uint32_t mask : onMasks)
        s.SetFontStyle(mask, true);
    return s;
}

}  // namespace

TEST(FormatSamples, SampleSizesShrinkInIntegerSteps)
{
    TTestContext t;
    EnsureApplication();
    // Superscript gives 25 * 67 / 100 = 16 and small capitals give 25 * 80 / 100 = 20. Together
    // they give 16 * 80 / 100 = 12, whereas a single multiplication by 0.536 would give 13, so
    // rounding down at each step is part of the result.
    struct {
        const char* name;
        TSchrift schrift;
        int want;
    } cases[] = {
        {"plain", SizeWith(250, {}), 25},
        {"superscript", SizeWith(250, {TSchrift::fsSuperscript}), 25 * 67 / 100},
        {"subscript", SizeWith(250, {TSchrift::fsSubscript}), 16},
        {"small capitals", SizeWith(250, {TSchrift::fsSmallCaps}), 20},
        {"both, one after the other", SizeWith(250, {TSchrift::fsSuperscript, TSchrift::fsSmallCaps}),
         25 * 67 / 100 * 80 / 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel label;
        SetSampleFont(&label, c.schrift);
        EXPECT_EQ(label.font().pointSize(), c.want);
    }
    QLabel bold;
    SetSampleFont(&bold, SizeWith(100, {TSchrift::fsBold, TSchrift::fsItalic, TSchrift::fsStrikeOut}));
    EXPECT_TRUE(bold.font().bold());
    EXPECT_TRUE(bold.font().italic());
    EXPECT_TRUE(bold.font().strikeOut());
    // Underline was never defined in this format, and an undefined attribute leaves the font
    // without it.
    EXPECT_FALSE(bold.font().underline());
}

TEST(FormatSamples, PanelCaptionInCapitalsForCapitalFormats)
{
    TTestContext t;
    EnsureApplication();
    QLabel panel;
    SetSamplePanel(&panel, SizeWith(120, {}), 502);
    EXPECT_EQ(panel.text(), LoadStr(502));
    // One label serves all three calls, so each must replace the caption of the call before.
    SetSamplePanel(&panel, SizeWith(120, {TSchrift::fsSmallCaps}), 502);
    EXPECT_EQ(panel.text(), LoadStr(502).toUpper());
    SetSamplePanel(&panel, SizeWith(120, {TSchrift::fsCaps}), 502);
    EXPECT_EQ(panel.text(), LoadStr(502).toUpper());
}

TEST(FormatSamples, NumberSampleInTheChosenStyle)
{
    TTestContext t;
    EnsureApplication();
    QLineEdit edit;
    QComboBox combo;
    FillNumberingStyles(combo, QString());
    const TNumberingStyle* roman = nullptr;
    // The style is looked up by the start of its name, so the test does not depend on its code.
    for (const TNumberingStyle& style : NumberingStyles) {
        if (style.Name.startsWith(u"Roman lowercase"))
            roman = &style;
    }
    // The pointer is dereferenced next, so the test has to stop here if no style matched.
    ASSERT_NE(roman, nullptr);
    SelectComboObject(combo, roman->Code);
    QLabel label;
    // The small Roman numerals are single characters from U+2170 for one, so 4 is U+2170 + 3 =
    // U+2173. Text that is no number and an empty field both show one.
    const std::pair<const char*, const char16_t*> cases[] = {{"4", u"\u2173"}, {"x", u"\u2170"}, {"", u"\u2170"}};
    for (const auto& [typed, want] : cases) {
        SCOPED_TRACE(typed);
        edit.setText(typed);
        ShowNumberSample(&edit, &combo, &label);
        EXPECT_EQ(label.text(), QString::fromUtf16(want));
    }
}
