#include "core/format/FormatFields.h"
#include "core/formatpart/TBibliography.h"
#include "core/tables/UniqueIds.h"
#include "resources/StringTable.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Stores source paths relative to a document folder and records the
// operations the base calls.
class TTestBibliography : public TBibliography {
public:
    QString RelativePath(const QString& path) const override
    {
        return path.startsWith(DocumentFolder) ? path.mid(DocumentFolder.size()) : path;
    }
    QString AbsolutePath(const QString& path) const override { return DocumentFolder + path; }
    std::unique_ptr<TBibliography> Clone() const override { return std::make_unique<TTestBibliography>(*this); }
    bool Dialog() override { return true; }
    void Refresh() override { Calls += "Refresh;"; }
    void RefreshItems() override { Calls += "RefreshItems;"; }
    void PrepareXMLExport() override {}

    QString DocumentFolder = u"/home/ed/"_qs;
    QByteArray Calls;
};

void Fill(TBibliography& b)
{
    b.SetID(123456789012LL);
    b.SetName(u"Quellen | Texte \u03B1"_qs);
    b.SetSourceType(3);
    b.SetSourcePath(u"/home/ed/biblio/library.bib"_qs);
    b.SetStyleName(u"Chicago {author-date}"_qs);
    b.SetStylePath(u"/usr/share/csl/chicago.csl"_qs);
    b.SetStyle(u"<style>\n"_qs + QString(2000, u'x') + u"|\\^</style>"_qs);
}

}  // namespace

TEST(TBibliography, TextForm)
{
    TTestContext test;
    TTestBibliography b;
    Fill(b);
    EXPECT_EQ(b.ToString(), "I" + IdToLetters(123456789012LL) + "|N" + StrField(b.Name()) + "|SM3|SPbiblio/library.bib" +
                                "|SN" + StrField(b.StyleName()) + "|SC/usr/share/csl/chicago.csl|SS" +
                                PackStrField(b.Style()));
}

TEST(TBibliography, RoundTrip)
{
    TTestContext test;
    TTestBibliography b;
    Fill(b);
    TTestBibliography read;
    read.FromString(b.ToString());
    EXPECT_EQ(read.ID(), b.ID());
    EXPECT_EQ(read.Name(), b.Name());
    EXPECT_EQ(read.SourceType(), 3);
    EXPECT_EQ(read.SourcePath(), b.SourcePath());
    EXPECT_EQ(read.StyleName(), b.StyleName());
    EXPECT_EQ(read.StylePath(), b.StylePath());
    EXPECT_EQ(read.Style(), b.Style());
}

TEST(TBibliography, ReadingEntries)
{
    TTestContext test;
    struct { const char* name; QByteArray text; QString sourcePath, styleName; int32_t sourceType; } cases[] = {
        {"no SP leaves the path", "Nname|SM2|SNs", "/kept", "s", 2},
        {"SP through the document folder", "sp^'x.bib", "/home/ed/|x.bib", "", 0},
        {"keys in any case", "snstyle|sM7", "/kept", "style", 7},
        {"SM without a number leaves the type", "SMx", "/kept", "", 0},
        {"unknown and short keys", "S|X|SZz|", "/kept", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestBibliography b;
        b.SetSourcePath(u"/kept"_qs);
        b.FromString(c.text);
        EXPECT_EQ(b.SourcePath(), c.sourcePath);
        EXPECT_EQ(b.StyleName(), c.styleName);
        EXPECT_EQ(b.SourceType(), c.sourceType);
    }
}

TEST(TBibliography, DamagedStyleReadsEmpty)
{
    TTestContext test;
    TTestBibliography b;
    b.SetStyle(u"old"_qs);
    b.FromString("SS!!not-packed|SNok");
    EXPECT_EQ(b.Style(), QString());
    EXPECT_EQ(b.StyleName(), u"ok"_qs);
}

TEST(TBibliography, AssignFromCopiesSourceAndStyleOnly)
{
    TTestContext test;
    TTestBibliography from;
    Fill(from);
    TTestBibliography to;
    to.SetID(7);
    to.SetName(u"mine"_qs);
    to.AssignFrom(from);
    EXPECT_EQ(to.ID(), 7);
    EXPECT_EQ(to.Name(), u"mine"_qs);
    EXPECT_EQ(to.SourceType(), from.SourceType());
    EXPECT_EQ(to.SourcePath(), from.SourcePath());
    EXPECT_EQ(to.StyleName(), from.StyleName());
    EXPECT_EQ(to.StylePath(), from.StylePath());
    EXPECT_EQ(to.Style(), from.Style());
}

TEST(TBibliography, RefreshAskItems)
{
    struct { const char* name; int32_t answer; QByteArray calls; } cases[] = {
        {"yes", MsgBox::IdYes, "Refresh;RefreshItems;"},
        {"no", MsgBox::IdNo, "Refresh;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTestContext test;
        test.UI().FAnswers.push_back(c.answer);
        TTestBibliography b;
        b.RefreshAskItems();
        EXPECT_EQ(b.Calls, c.calls);
        ASSERT_EQ(test.UI().FBoxes.size(), 1u);
        EXPECT_EQ(test.UI().FBoxes[0].text, LoadStr(446));
        EXPECT_EQ(test.UI().FBoxes[0].caption, LoadStr(445));
        EXPECT_EQ(test.UI().FBoxes[0].flags, MsgBox::YesNo | MsgBox::IconQuestion);
    }
}
