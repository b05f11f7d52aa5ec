/*
 * Compares URL encoding with literal results and with Qt's decoder, and the conversion of file
 * URLs to local paths with a table of cases.
 */
#include "core/text/UrlText.h"
#include "support/TestSupport.h"

#include <QUrl>
#include <gtest/gtest.h>

TEST(UrlText, UrlEncode)
{
    EXPECT_EQ(UrlEncode("a b&c"), "a+b%26c");
    EXPECT_EQ(UrlEncode(QString::fromUtf8("\xC3\xA9")), "%C3%A9");
    EXPECT_EQ(UrlEncode("AZaz09!'()*-._~"), "AZaz09!'()*-._~");
    EXPECT_EQ(UrlEncode("/:?#%+"), "%2F%3A%3F%23%25%2B");
    // The surrogate pair has to be joined before encoding, giving one four-byte sequence instead
    // of two of three bytes.
    EXPECT_EQ(UrlEncode(QString::fromUtf16(u"\U0001D11E")), "%F0%9D%84%9E");
    // Qt decodes what we encode back to the text (after "+" for spaces).
    const QString text = QString::fromUtf8("Grüße & «Ἀθῆναι» 100%");
    // Qt's decoder leaves "+" alone, so the spaces are restored first. A literal plus is already
    // "%2B" by then and cannot be mistaken for one.
    EXPECT_EQ(QUrl::fromPercentEncoding(UrlEncode(text).replace(u'+', u' ').toUtf8()), text);
}

TEST(UrlText, FileUrlToPath)
{
    struct { const char* name; QString url, want; } cases[] = {
        {"drive path", "file:///C:/My%20Files/a.txt", "C:\\My Files\\a.txt"},
        {"UTF-8 escapes", "file:///C:/caf%C3%A9.txt", QString::fromUtf8("C:\\caf\xC3\xA9.txt")},
        {"POSIX path", "file:///home/u/My%20Files/a.txt", "/home/u/My Files/a.txt"},
        {"other scheme unchanged", "http://example.org/a%20b", "http://example.org/a%20b"},
        {"prefix case counts", "FILE:///C:/a", "FILE:///C:/a"},
        {"plus stays", "file:///tmp/a+b", "/tmp/a+b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileUrlToPath(c.url), c.want);
    }
}
