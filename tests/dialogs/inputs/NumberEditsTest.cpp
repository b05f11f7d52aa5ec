/*
 * Checks how number boxes are read into hundredths or doubles, written back in the user's format,
 * and tested against bounds. Each test runs once per locale of the fixture, and Local turns the
 * numbers in the tables, written with a point, into that locale's form. Refused input has two
 * outcomes: the plain readers return false with a fallback value, while CheckFloatEdit also
 * reports to the user, which the test context records.
 */
#include "dialogs/inputs/NumberEdits.h"

#include "dialogs/DialogTestSupport.h"
#include "dialogs/TUserLocaleTest.h"
#include "resources/StringTable.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class NumberEdits : public TUserLocaleTest {};
INSTANTIATE_USER_LOCALES(NumberEdits);

}  // namespace

TEST_P(NumberEdits, EditToHundredthsRoundsHalvesToEven)
{
    EnsureApplication();
    // Makes sure the locale has really taken effect: a name starting with C uses the point, the
    // others the comma. Otherwise the cases could pass without testing a comma at all.
    ASSERT_EQ(QLocale().decimalPoint(), QString(GetParam()[0] == 'C' ? "." : ","));
    // Halves go to the even neighbour: 0.125 is 12.5 hundredths and gives 12, 0.135 is 13.5 and
    // gives 14. 1e300 is a number but does not fit an int32_t, so it is refused like "abc" and
    // yields the default -1.
    struct {
        const char* text;
        int32_t value;
        bool ok;
    } cases[] = {
        {"12.346", 1235, true}, {"0.125", 12, true}, {"0.135", 14, true}, {"-0.125", -12, true},
        {"7", 700, true},       {" 3.5 ", 350, true}, {"abc", -1, false}, {"", -1, false},
        {"1e300", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QLineEdit edit(Local(c.text));
        int32_t value = 0;
        EXPECT_EQ(EditToHundredths(&edit, value, -1), c.ok);
        EXPECT_EQ(value, c.value);
    }
}

TEST_P(NumberEdits, NumbersAreShownInTheUserFormat)
{
    EnsureApplication();
    QLineEdit edit;
    HundredthsToEdit(&edit, 1234);
    EXPECT_EQ(edit.text(), Local("12.34"));
    // The sign has to survive although the whole part is zero.
    HundredthsToEdit(&edit, -5);
    EXPECT_EQ(edit.text(), Local("-0.05"));
    // Three decimals are filled up with zeros, and no thousands separator is put in.
    FloatToEdit(&edit, 3, 1234.5);
    EXPECT_EQ(edit.text(), Local("1234.500"));
    double value = 1;
    EXPECT_TRUE(EditToFloat(&edit, value));
    EXPECT_DOUBLE_EQ(value, 1234.5);
    // The first round starts with 1234.5 in value, so the 0 must have been written by the refused
    // read. "inf" and "nan" are refused although a double could hold them.
    for (const char* notNumber : {"", "12a", "inf", "nan"}) {
        SCOPED_TRACE(notNumber);
        edit.setText(QString::fromLatin1(notNumber));
        EXPECT_FALSE(EditToFloat(&edit, value));
        EXPECT_EQ(value, 0);
    }
    QComboBox combo;
    combo.setEditable(true);
    combo.setEditText(Local("2.5"));
    EXPECT_TRUE(EditToFloat(&combo, value));
    EXPECT_DOUBLE_EQ(value, 2.5);
}

TEST_P(NumberEdits, CheckFloatEditBounds)
{
    TTestContext t;
    EnsureApplication();
    // In doubles 0.1 + 0.2 lies slightly above 0.3, yet both come to 30000000 multiples of 1e-8,
    // so 0.3 passes. 0.29999999 comes to 29999999 and fails against 0.3.
    struct {
        const char* text;
        double min, max;
        bool ok;
        double value;
    } cases[] = {
        {"-0.0001", 0, 100, false, -0.0001},
        {"0", 0, 100, true, 0},
        {"200", 0, 200, true, 200},
        {"200.0001", 0, 200, false, 200.0001},
        // the lower bound on whole multiples of 1e-8: below by less than that passes
        {"0.3", 0.1 + 0.2, 1, true, 0.3},
        {"0.29999999", 0.3, 1, false, 0.29999999},
        {"", 5, 10, true, 7},  // empty passes with the default, even outside the range
        {"x", 0, 10, false, 0},  // no number reads as 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QLineEdit edit(Local(c.text));
        double value = -1;
        // The context lives through the whole loop, so old messages must go before they are
        // counted for this case.
        t.UI().FBoxes.clear();
        EXPECT_EQ(CheckFloatEdit(nullptr, &edit, value, c.min, c.max, 7), c.ok);
        EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(t.UI().FBoxes.size(), c.ok ? 0u : 1u);
    }
}

TEST_P(NumberEdits, RefusedNumberFocusesTheBoxBeepsAndSays541)
{
    TTestContext t;
    EnsureApplication();
    QWidget dialog;
    auto* first = new QLineEdit(&dialog);
    auto* wrong = new QLineEdit(Local("250"), &dialog);
    dialog.show();
    dialog.activateWindow();
    // Focus starts on the other box, so the last check can succeed only if the refusal moved it.
    first->setFocus();
    double value = 0;
    EXPECT_FALSE(CheckFloatEdit(&dialog, wrong, value, 0, 200, 1));
    EXPECT_EQ(t.UI().FBeeps, 1);
    ASSERT_EQ(t.UI().FBoxes.size(), 1u);
    EXPECT_EQ(t.UI().FBoxes[0].text, LoadStr(541));
    EXPECT_EQ(t.UI().FBoxes[0].text, "Impossible Number.");
    EXPECT_EQ(t.UI().FBoxes[0].caption, "Input Error");
    EXPECT_EQ(t.UI().FBoxes[0].flags & 0xF0, 0x30u);  // the warning icon
    EXPECT_EQ(dialog.focusWidget(), wrong);
}
