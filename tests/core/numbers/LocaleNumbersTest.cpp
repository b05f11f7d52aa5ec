/*
 * Checks number texts in the user's format, which follows Qt's default locale. Each case installs
 * a locale through a guard object and then formats or reads, since the functions take no locale
 * argument.
 */
#include "core/numbers/LocaleNumbers.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Qt's default locale set for one test, restored after.
class TDefaultLocale {
public:
    // FPrevious is initialised before this body runs, and a default-constructed QLocale takes the
    // current default, so it holds the old locale by the time the new one is set.
    explicit TDefaultLocale(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~TDefaultLocale() { QLocale::setDefault(FPrevious); }

private:
    QLocale FPrevious;
};

}  // namespace

TEST(LocaleNumbers, GeneralFormatKeepsEightDigitsInTheUsersSeparator)
{
    struct {
        const char* locale;
        double value;
        const char* want;
    } cases[] = {
        {"C", 12.5, "12.5"},         {"de_DE", 12.5, "12,5"},         {"C", 10, "10"},
        {"C", 1.0 / 3, "0.33333333"}, {"de_DE", 12345678.9, "12345679"}, {"C", -0.05, "-0.05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.want);
        // The guard needs a name: a temporary would restore the old locale before the next line.
        const TDefaultLocale locale(c.locale);
        EXPECT_EQ(FloatToGeneral(c.value), QString::fromLatin1(c.want));
    }
}

TEST(LocaleNumbers, GroupSeparatorsAreReadButNotWritten)
{
    const TDefaultLocale locale("de_DE");
    int32_t value = 0;
    // In German the dot groups and the comma separates decimals, so the text means 1234.5, or
    // 123450 hundredths.
    EXPECT_TRUE(LocaleTextToHundredths("1.234,5", value, -1));
    EXPECT_EQ(value, 123450);
    EXPECT_EQ(HundredthsToLocaleText(123450), "1234,50");
}
