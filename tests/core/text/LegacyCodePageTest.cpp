#include "core/text/LegacyCodePage.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// iconv's view of the text in a code page; empty optional when iconv is absent.
std::optional<QByteArray> Iconv(const QString& codePage, const QString& text)
{
    QProcess iconv;
    iconv.start("iconv", {"-f", "UTF-8", "-t", codePage});
    if (!iconv.waitForStarted(10000))
        return std::nullopt;
    iconv.write(text.toUtf8());
    iconv.closeWriteChannel();
    if (!iconv.waitForFinished(10000) || iconv.exitCode() != 0)
        return std::nullopt;
    return iconv.readAllStandardOutput();
}

}  // namespace

TEST(LegacyCodePage, WindowsCodePageByDefaultAgreesWithIconv)
{
    TTestContext test;
    EXPECT_EQ(LegacyCodePage(), "windows-1252");
    const QString text = QStringLiteral(u"Caf\u00E9 \u20AC \u201Cquoted\u201D \u2026 \u017D");
    const std::optional<QByteArray> want = Iconv("WINDOWS-1252", text);
    if (!want)
        GTEST_SKIP() << "iconv not available";
    EXPECT_EQ(ToLegacyCodePage(text), *want);
    EXPECT_EQ(FromLegacyCodePage(*want), text);
}

TEST(LegacyCodePage, UnmappableCharactersBecomeQuestionMarks)
{
    TTestContext test;
    EXPECT_EQ(ToLegacyCodePage(QStringLiteral(u"a\u2192b\U0001D11Ec")), "a?b?c");
}

TEST(LegacyCodePage, PreferenceHoldsForOneContext)
{
    {
        TTestContext test;
        SetLegacyCodePage("windows-1251");
        EXPECT_EQ(FromLegacyCodePage("\xC0\xE1"), QStringLiteral(u"\u0410\u0431"));
        EXPECT_EQ(ToLegacyCodePage(QStringLiteral(u"\u0416")), "\xC6");
    }
    TTestContext next;
    EXPECT_EQ(LegacyCodePage(), "windows-1252");
    EXPECT_EQ(FromLegacyCodePage("\xC0"), QStringLiteral(u"\u00C0"));
}

// In a multi-byte code page one UTF-16 unit can take four bytes (U+00C0
// in GB18030); the output must be neither cut off nor dropped.
TEST(LegacyCodePage, MultiByteCodePageIsNotTruncated)
{
    TTestContext test;
    SetLegacyCodePage("GB18030");
    const QString text = QStringLiteral(u"\u00C0\u00C0\u00C0");
    const QByteArray bytes = ToLegacyCodePage(text);
    EXPECT_EQ(bytes, QByteArray("\x81\x30\x86\x38").repeated(3));
    EXPECT_EQ(FromLegacyCodePage(bytes), text);
}
