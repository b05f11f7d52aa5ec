// The classic line takes its paragraph format and its paragraph spacing
// from the part's format queries.
#include "tests/layout/LineDump.h"

#include "document/text/part/TDateiBasic.h"

#include <gtest/gtest.h>
#include <map>
#include <regex>

namespace {

// Paragraph templates 7 and 8 (empty formats) and a spacing table.
class TSpacingFormat : public TDateiFormatBasic {
public:
    // Both templates leave their whole format undefined, so a paragraph that names one gains an ID
    // for the spacing lookup and no format value of its own.
    TSpacingFormat()
    {
        for (const int32_t id : {7, 8}) {
            TParaVorl vorlage;
            vorlage.ID = id;
            vorlage.Name = QString::number(id);
            vorlage.A.Undefine();
            ParaVorl.push_back(vorlage);
        }
    }
    int32_t FontToID(const QString&) override { return 0; }
    QString IDToFontStr(int32_t) override { return QString(); }
    // The pair is ordered: an entry for {7, 8} does not answer a query for {8, 7}. Without an
    // entry the result is false and both output arguments keep what the caller put in them.
    bool GetParaVorlAbst(int32_t ID1, int32_t ID2, int32_t& Abst, int32_t& maxAdd) const override
    {
        const auto found = Spacing.find({ID1, ID2});
        if (found == Spacing.end())
            return false;
        Abst = found->second;
        maxAdd = 0;
        return true;
    }
    std::map<std::pair<int32_t, int32_t>, int32_t> Spacing;
};

class TSpacingDatei : public TDateiBasic {
public:
    bool HasUndos() const override { return false; }
    void AddUndo(std::unique_ptr<TUndo>, int32_t) override {}
    void SetUndo(int32_t, bool) override {}
    TDateiFormatBasic* DateiFormat() override { return &FFormat; }
    TDCFile* TxtFile() override { return nullptr; }
    void UpdateWordChanges() override {}
    double DateiID() const override { return 0; }
    // Public, so that a test can change the spacing table between two layouts of the same
    // document.
    TSpacingFormat FFormat;
};

// Takes the number after " H=" from each dump line. A line without one adds nothing, so callers
// check the size before they rely on an index.
std::vector<int> Heights(const QStringList& dump)
{
    std::vector<int> heights;
    static const std::regex height(" H=(-?[0-9]+)");
    for (const QString& line : dump) {
        std::smatch m;
        const std::string text = line.toStdString();
        if (std::regex_search(text, m, height))
            heights.push_back(std::stoi(m[1]));
    }
    return heights;
}

std::vector<int> HeightsOf(TSpacingDatei& doc, const QByteArray& content)
{
    TLayoutFixture f("x");
    // With the fixture's own spacing at zero, a difference between two results comes from the
    // content or from the document's table.
    f.Para().AbstVor = 0;
    f.Para().AbstNach = 0;
    f.UsePart(TDCFile::CreateVirtual(&doc, content.constData()));
    TDumpSettings s;
    s.Width = 200000;
    return Heights(f.Dump(s));
}

}  // namespace

TEST(TClassicLineParagraphFormat, TemplatePairSpacingChangesTheHeights)
{
    TSpacingDatei doc;
    const QByteArray content = "one{P\\P7\\P}\r\ntwo{P\\P8\\P}\r\nthree";
    const std::vector<int> plain = HeightsOf(doc, content);
    // Only the step from template 7 to 8 has an entry. The third paragraph names no template, so
    // its height must stay the same.
    doc.FFormat.Spacing[{7, 8}] = 300;
    const std::vector<int> spaced = HeightsOf(doc, content);
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_EQ(spaced.size(), 3u);
    EXPECT_GT(spaced[0], plain[0]) << "the space after the first paragraph";
    EXPECT_GT(spaced[1], plain[1]) << "the space before the second";
    EXPECT_EQ(spaced[2], plain[2]);
}

TEST(TClassicLineParagraphFormat, LongParagraphFormatReadsWhole)
{
    TSpacingDatei doc;
    // The filler puts 1501 bytes ahead of the SB300 entry. If the format were read only in part,
    // both layouts would give the same height for the second line.
    const QByteArray filler = "Z" + QByteArray(1500, 'x');
    const std::vector<int> without = HeightsOf(doc, "one\r\ntwo{P\\" + filler + "\\P}\r\nthree");
    const std::vector<int> with = HeightsOf(doc, "one\r\ntwo{P\\" + filler + "|SB300\\P}\r\nthree");
    ASSERT_EQ(with.size(), 3u);
    ASSERT_EQ(without.size(), 3u);
    EXPECT_GT(with[1], without[1]);
}
