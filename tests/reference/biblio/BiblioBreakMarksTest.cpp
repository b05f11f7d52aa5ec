/*
 * Runs a table of byte strings through BiblioBreakMarks::Insert and compares each result with the
 * exact bytes wanted, in which ^! is the mark set between the parts of DOIs and URLs.
 */
#include "reference/biblio/BiblioBreakMarks.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(BiblioBreakMarks, UrlsAndDois)
{
    struct {
        const char* name;
        QByteArray in;
        QByteArray want;
    } cases[] = {
        {"DOI", "10.1234/abc.def", "10.^!1234/^!abc.^!def"},
        {"DOI with prefix in text", "See doi:10.1234/abc.def now", "See doi:10.^!1234/^!abc.^!def now"},
        {"URL with query", "https://example.org/a/b?x=1&y=2", "https://example.org/^!a/^!b?^!x=^!1^!&y=^!2"},
        {"slashes only in pairs", "see http://example.org/// here", "see http://example.org/// here"},
        {"pairs, no query", "ftp://host.example//path//x", "ftp://host.example//path//x"},
        {"eleven bytes stay", "10.1234/abc", "10.1234/abc"},
        {"trailing slash not marked", "http://example.org/a/", "http://example.org/^!a/"},
        {"two URLs", "http://a.example/x/y and http://b.example/p/q",
         "http://a.example/^!x/^!y and http://b.example/^!p/^!q"},
        {"DOI inside a URL is not marked twice", "https://doi.org/10.1234/abc",
         "https://doi.org/^!10.^!1234/^!abc"},
        {"no URL", "Plain text without links.", "Plain text without links."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BiblioBreakMarks::Insert(c.in), c.want);
    }
}
