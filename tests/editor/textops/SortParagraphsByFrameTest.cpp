#include "tests/editor/DChildTestSupport.h"

#include "core/GeneralProcs.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/textops/SortParagraphs.h"
#include "editor/textops/TTextOpsDialogs.h"
#include "reference/DefaultCollationTable.h"
#include "reference/TFrameSorting.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The "Sort Paragraphs" dialog as the sort sees it after OK: a real frame
// loaded with the settings text, keys asked of it.
class TFrameChoice : public TSortChoice {
public:
    TFrameChoice(TDatei& D, const QByteArray& settings)
    {
        FFrame.Init(&D);
        FFrame.LoadFromString(settings);
    }
    TFrameSorting& Sorting() override { return FFrame; }
    QByteArray SortKey(const QString& Text) override { return FFrame.SortKey(Text, false); }
    bool Descending() const override { return false; }

private:
    TFrameSorting FFrame;
};

// Settings is read when the sort asks for its choice, so a test must fill it before calling Sort.
// Each call builds a new frame for the window's document.
class TFrameDialogs : public TTextOpsDialogs {
public:
    std::unique_ptr<TSortChoice> SortParagraphs(TDChild& W) override
    {
        return std::make_unique<TFrameChoice>(*W.Document(), Settings);
    }
    QByteArray Settings;
};

// The first and last entries also mark the range to sort. The order matters further where keys are
// equal, because such words must keep their places.
const QStringList SortParagraphsByFrameTestWords = {
    u"Ωμέγα"_qs, u"άλφα"_qs,  u"Άλφα"_qs,  u"βήτα"_qs,  u"chico"_qs, u"cosa"_qs, u"dado"_qs,
    u"llama"_qs, u"luz"_qs,   u"ñandú"_qs, u"nube"_qs,  u"Äpfel"_qs, u"apfel"_qs, u"Zebra"_qs,
    u"Öl"_qs,    u"oben"_qs,  u"Ärger"_qs, u"Straße"_qs, u"Strasse"_qs,
};

class SortParagraphsByFrame : public testing::Test {
protected:
    // Install takes ownership of the dialogs, so only a plain pointer is kept for changing the
    // settings. It is valid until TearDown installs nullptr.
    void SetUp() override
    {
        Fx.Context().Context().SetDataFolder(Fx.Context().TempFolder());
        auto dialogs = std::make_unique<TFrameDialogs>();
        Dialogs = dialogs.get();
        TTextOpsDialogs::Install(std::move(dialogs));
    }
    void TearDown() override
    {
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        TDChildFixture::Settle();
        TTextOpsDialogs::Install(nullptr);
    }
    // Empty pieces are dropped, among them the one that split leaves behind a closing line end.
    QStringList SortedParagraphs(TDatei& D)
    {
        const QString body = QString::fromUtf8(MainTextBody(*D.Format->TxtFile));
        QStringList paragraphs = body.split(QStringLiteral("\r\n"));
        paragraphs.removeAll(QString());
        return paragraphs;
    }

    TDChildFixture Fx;
    TFrameDialogs* Dialogs = nullptr;
};

// Each mechanism orders the paragraphs as its keys say; the keys of the
// locale mechanism follow the traditional Spanish rules (ch after c, ll
// after l, ñ after n), and a Greek main text keys under Greek.
TEST_F(SortParagraphsByFrame, OrdersByTheFramesKeys)
{
    ASSERT_TRUE(DefaultCollationTable::Install(DefaultCollationTable::Source,
                                               GetAppDataSubDir(QStringLiteral("Collate"))))
        << "the package unicode-data installs " << DefaultCollationTable::Source.toStdString();
    // SL-1 names no language of its own: the main text's -257 must then come out as 1032. In the
    // "ordinary" row capitals come first, in line with their character codes: Z is 0x5A and a is
    // 0x61.
    const struct {
        const char* name;
        QByteArray settings;
        int32_t language;
        QStringList before;  // pairs that must come in this order
    } cases[] = {
        {"locale, traditional Spanish", "ST0|SL1034|SN1|", 1034, {u"cosa"_qs, u"chico"_qs, u"luz"_qs, u"llama"_qs,
                                                            u"nube"_qs, u"ñandú"_qs}},
        {"locale, Greek by the main text", "ST0|SL-1|SN1|", 1032, {u"άλφα"_qs, u"βήτα"_qs, u"βήτα"_qs, u"Ωμέγα"_qs}},
        {"Unicode table", "SCAll Keys|ST1|SN1|", 1032, {u"apfel"_qs, u"Äpfel"_qs, u"Öl"_qs, u"Zebra"_qs}},
        {"ordinary", "ST2|SN1|", 1032, {u"Zebra"_qs, u"apfel"_qs, u"Ωμέγα"_qs, u"άλφα"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text;
        for (const QString& word : SortParagraphsByFrameTestWords)
            text += word.toUtf8() + "\r\n";
        // "first" and "last" lie outside the sorted range and must keep their places, which shows
        // that the sort touches nothing beyond it.
        TDatei* D = Fx.MakeDocument("first\r\n" + text + "last\r\n");
        D->Format->TxtFile->Ab.A[0].Schrift.Lang = -257;  // Ancient Greek
        TDChild& W = TDChildFixture::Window(*D);
        Dialogs->Settings = c.settings;

        TTxtFile& T = *D->Format->TxtFile;
        // The range ends just inside the last word, yet that whole paragraph has to take part in
        // the sort.
        ASSERT_TRUE(SortParagraphs::Sort(W, T.Search(1, SortParagraphsByFrameTestWords.first().toUtf8().constData()) + 1,
                                         T.Search(1, SortParagraphsByFrameTestWords.last().toUtf8().constData()) + 1));

        // This frame is separate from the one the sort used. Its keys are asked for between
        // InitSorting and DoneSorting.
        TFrameChoice keys(*D, c.settings);
        keys.Sorting().InitSorting();
        EXPECT_EQ(keys.Sorting().Language(), c.language);
        QStringList expected = SortParagraphsByFrameTestWords;
        // The stable sort leaves words with equal keys in their original order, so the comparison
        // below demands the same of SortParagraphs.
        std::stable_sort(expected.begin(), expected.end(), [&](const QString& a, const QString& b) {
            return keys.SortKey(a) < keys.SortKey(b);
        });
        keys.Sorting().DoneSorting();
        const QStringList sorted = SortedParagraphs(*D);
        EXPECT_EQ(sorted, QStringList{u"first"_qs} + expected + QStringList{u"last"_qs});
        // Steps through the list two at a time: cosa before chico, then luz before llama. A
        // missing word would give index -1 and could pass here, but the comparison of the whole
        // list above catches it.
        for (qsizetype i = 0; i + 1 < c.before.size(); i += 2)
            EXPECT_LT(sorted.indexOf(c.before[i]), sorted.indexOf(c.before[i + 1]))
                << c.before[i].toStdString() << " before " << c.before[i + 1].toStdString();
        EXPECT_TRUE(Fx.Context().UI().FBoxes.empty());
        // Each row closes its document so that the next one starts with a fresh, unsorted text.
        D->CloseWithoutSaving();
        TDChildFixture::Settle();
    }
}

}  // namespace
