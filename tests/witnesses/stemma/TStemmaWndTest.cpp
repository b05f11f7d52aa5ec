// The stemma window offscreen over the fixture edition of six witnesses:
// the parts it picks, the controls, one window per document, Esc with its
// message, copying as SVG and PNG checked by xmllint and rsvg-convert, and
// a document without any apparatus part.
#include "editor/stemma/TStemmaWnd.h"

#include "document/DocumentTestSupport.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "platform/TEscapeCheck.h"
#include "support/Fakes.h"
#include "support/KeptApplication.h"
#include "support/TestSupport.h"
#include "tests/witnesses/stemma/StemmaTestSupport.h"
#include "witnesses/stemma/TStemmaAppSource.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace stemma_wnd_test {

// Each caller gets a newly opened document and closes it with CloseWithoutSaving, so the fixture
// on disk stays as it is.
TDatei* StemmaFixture()
{
    KeepApplication();
    return TDatei::Open(TestData(QStringLiteral("witnesses/stemma/Stemma.qrx")), nullptr, false);
}


// Answers Esc at the given look (from 1).
class TStemmaEscapeAt : public TEscapeCheck {
public:
    explicit TStemmaEscapeAt(int32_t at) : FAt(at) {}
    // The count goes up on every call and is compared for equality, so Esc is reported once and
    // not again at later looks. With -1 it is never reported and the object only counts.
    bool PeekEscape(int32_t) override { return ++Looks == FAt; }
    int32_t Looks = 0;

private:
    int32_t FAt;
};

}  // namespace stemma_wnd_test

TEST(TStemmaWnd, CalculatesTheFixtureAndKeepsTheControlsApart)
{
    TDocumentTest test;
    TDatei* D = stemma_wnd_test::StemmaFixture();
    ASSERT_NE(D, nullptr);
    // Built without a parent on the stack, so the test reaches the controls directly and no window
    // is shown by Show.
    TStemmaWnd w(nullptr, *D);
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" - ceci n'est pas un stemma")));
    EXPECT_EQ(w.CBCrit->currentIndex(), 0);   // the critical part
    EXPECT_EQ(w.CBWit->currentIndex(), 1);    // the part in witness-list mode
    EXPECT_TRUE(w.Tree().Gr.empty());         // nothing before "Calculate"

    w.BCalculate->click();
    EXPECT_EQ(w.Calculations, 1);
    EXPECT_EQ(w.EnVar->text(), QStringLiteral("11"));
    // A reference, not a copy: the checks after repainting, emptying and the second calculation
    // all look at the window's current tree through it.
    TStemmaTree& tree = w.Tree();
    const int32_t alpha = StemmaGroupOf(tree, {1, 2});
    // Must stop the test on failure, since the index is used on the next lines.
    ASSERT_GE(alpha, 0);
    EXPECT_EQ(tree.Gr[size_t(alpha)].Siglum, 7);
    EXPECT_TRUE(tree.Gr[size_t(alpha)].Has(TGruppe::FlagVisible));
    // Kept to compare with the tree after a change of part and after the second calculation.
    const size_t groups = tree.Gr.size();

    // another part repaints only
    w.CBCrit->setCurrentIndex(1);
    EXPECT_EQ(w.Calculations, 1);
    EXPECT_EQ(tree.Gr.size(), groups);
    w.CBCrit->setCurrentIndex(0);

    // the display model sets the conflation bar's range; "No overlap" disables it
    w.RGDisplay->button(TStemmaTree::Raw)->click();
    EXPECT_EQ(w.TBMinVal->maximum(), 1000);
    // The bar goes to the top of the new range together with its maximum, so a value from the old
    // scale does not linger.
    EXPECT_EQ(w.TBMinVal->value(), 1000);
    w.RGDisplay->button(TStemmaTree::BottomUp)->click();
    EXPECT_EQ(w.TBMinVal->maximum(), 100);
    w.RGAlgorithm->button(int(TStemmaTree::TAlgorithm::NoOverlap))->click();
    EXPECT_FALSE(w.TBMinVal->isEnabled());
    w.RGAlgorithm->button(int(TStemmaTree::TAlgorithm::Simple))->click();
    EXPECT_TRUE(w.TBMinVal->isEnabled());
    // Neither the display model nor the algorithm has started a new calculation; both work on the
    // groups already there.
    EXPECT_EQ(w.Calculations, 1);

    // the text validity empties the drawing until the next calculation
    w.TBText->setValue(-8);
    EXPECT_TRUE(tree.Gr.empty());
    w.BCalculate->click();
    // Another text validity changes weights, not which sets of witnesses are formed, so the number
    // of groups comes back the same.
    EXPECT_EQ(tree.Gr.size(), groups);
    D->CloseWithoutSaving();
}

TEST(TStemmaWnd, OneWindowPerDocument)
{
    TDocumentTest test;
    TDatei* D = stemma_wnd_test::StemmaFixture();
    ASSERT_NE(D, nullptr);
    TStemmaWnd* first = TStemmaWnd::Show(*D);
    // The second call must hand back the existing window instead of making another for the same
    // document.
    EXPECT_EQ(TStemmaWnd::Show(*D), first);
    EXPECT_EQ(TStemmaWnd::Of(D), first);
    TStemmaWnd::CloseFor(*D);
    // The document must be forgotten as soon as CloseFor returns; the pointer in first is not used
    // beyond this point.
    EXPECT_EQ(TStemmaWnd::Of(D), nullptr);
    D->CloseWithoutSaving();
}

TEST(TStemmaWnd, EscStopsTheReadingWithMessage211)
{
    TDocumentTest test;
    TDatei* D = stemma_wnd_test::StemmaFixture();
    ASSERT_NE(D, nullptr);
    // The fixture has 11 readings, so a stop at the third look leaves a part that is clearly
    // smaller than the whole.
    auto esc = std::make_unique<stemma_wnd_test::TStemmaEscapeAt>(3);
    // The check is shared by the whole program and takes over the object. It has to be in place
    // before the calculation starts.
    SetCurrentEscapeCheck(std::move(esc));
    TStemmaWnd w(nullptr, *D);
    w.Calculate();
    // Puts an ordinary check back before anything else runs, so later tests do not meet the
    // scripted one.
    SetCurrentEscapeCheck(std::make_unique<TPumpingEscapeCheck>());
    // The field shows the readings actually evaluated, 3, not the 11 of a full run.
    EXPECT_EQ(w.EnVar->text(), QStringLiteral("3"));
    EXPECT_EQ(test.Boxes(), QStringLiteral("Warning: Only part of the variants has been evaluated."));
    EXPECT_FALSE(w.Tree().Gr.empty());   // the partial result is drawn
    D->CloseWithoutSaving();
}

TEST(TStemmaWnd, CopyPutsSvgAndPngThatOutsideToolsRead)
{
    TDocumentTest test;
    // Receives what the window copies, so the test can read each format by its MIME type and
    // leaves the desktop's clipboard alone.
    TRecordingClipboard& clipboard = test.Test().UseClipboard();
    TDatei* D = stemma_wnd_test::StemmaFixture();
    ASSERT_NE(D, nullptr);
    TStemmaWnd w(nullptr, *D);
    w.Calculate();
    EXPECT_EQ(w.PerformCommand(TStemmaWnd::CopyCommand, 0), 1);
    ASSERT_TRUE(clipboard.FData.contains(QStringLiteral("image/svg+xml")));
    ASSERT_TRUE(clipboard.FData.contains(QStringLiteral("image/png")));
    const QByteArray svg = clipboard.FData.value(QStringLiteral("image/svg+xml"));
    // XML allows an apostrophe in text both plain and as an entity, so either spelling is
    // accepted.
    EXPECT_TRUE(svg.contains("<title>" + D->Caption().toUtf8() + " - ceci n&apos;est pas un stemma</title>")
                || svg.contains("<title>" + D->Caption().toUtf8() + " - ceci n'est pas un stemma</title>"));
    EXPECT_TRUE(svg.contains(QStringLiteral("β").toUtf8()));   // a group's siglum as text
    const QImage png = QImage::fromData(clipboard.FData.value(QStringLiteral("image/png")), "PNG");
    ASSERT_FALSE(png.isNull());

    // The checks above need no outside program and have run by now; only the rest depends on the
    // two tools.
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("rsvg-convert")).isEmpty())
        GTEST_SKIP() << "xmllint or rsvg-convert missing";
    QTemporaryDir dir;
    const QString svgPath = dir.filePath(QStringLiteral("stemma.svg"));
    const QString pngPath = dir.filePath(QStringLiteral("stemma.png"));
    QFile f(svgPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(svg);
    // Closing writes out what is still buffered; the tools started next read the file from disk.
    f.close();
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), svgPath}), 0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("rsvg-convert"), {svgPath, QStringLiteral("-o"), pngPath}), 0);
    const QImage rendered(pngPath);
    // The copied PNG and the size stated in the SVG must agree, pixel for pixel in width and
    // height.
    EXPECT_EQ(rendered.size(), png.size());
    D->CloseWithoutSaving();
}

TEST(TStemmaWnd, DocumentWithoutApparatusLeavesCalculateDisabled)
{
    TDocumentTest test;
    KeepApplication();
    const QList<std::pair<QByteArray, QByteArray>> container{
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=0"},
        {"Text", "a b c\r\n"},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", "\r\n"},
    };
    TDatei* D = TDatei::Open(test.Write(QStringLiteral("none.qrx"), TextContainer(container)), nullptr, false);
    ASSERT_NE(D, nullptr);
    // a document keeps at least one apparatus part: with its only part and no
    // witness list nothing is present, so the drawing stays empty
    {
        // The inner block destroys this window before the list of parts is taken away below, so it
        // never sees the document without them.
        TStemmaWnd w(nullptr, *D);
        w.Calculate();
        EXPECT_TRUE(w.Tree().Gr.empty());
    }
    // without any part (left open by the format) nothing can be chosen
    std::vector<std::unique_ptr<TAppFile>> kept = std::move(D->Format->AApp);
    // Has to happen before the next window is built, because its two lists are checked as they
    // stand right after construction.
    D->Format->AApp.clear();
    TStemmaWnd w(nullptr, *D);
    EXPECT_EQ(w.CBCrit->count(), 0);
    EXPECT_EQ(w.CBWit->count(), 0);
    EXPECT_FALSE(w.BCalculate->isEnabled());
    // Called directly, because click() on a disabled button does nothing in Qt. The calculation
    // itself must cope with having no part.
    w.Calculate();
    EXPECT_TRUE(w.Tree().Gr.empty());
    // Gives the document its parts back before it is closed.
    D->Format->AApp = std::move(kept);
    D->CloseWithoutSaving();
}

TEST(TStemmaWnd, EscInsideAnEntryIsAskedEveryTwentyMilliseconds)
{
    TDocumentTest test;
    TDatei* D = stemma_wnd_test::StemmaFixture();
    ASSERT_NE(D, nullptr);
    auto esc = std::make_unique<stemma_wnd_test::TStemmaEscapeAt>(-1);
    // Taken before the move: the object stays where it is while its ownership passes on, so the
    // reference holds until the check is replaced at the end of the test.
    stemma_wnd_test::TStemmaEscapeAt& looks = *esc;
    SetCurrentEscapeCheck(std::move(esc));
    TStemmaAppSource source(*D->Format->AppFile(1), D->Format->AppFile(2));
    // The test clock stands still during these five looks, so only the first one reaches the
    // escape check.
    for (int i = 0; i < 5; ++i)
        source.EscapePressed(true);
    EXPECT_EQ(looks.Looks, 1);                   // the first asks at once
    // One millisecond short of the interval must not ask again; the single millisecond added below
    // completes it and must. The two steps pin the limit exactly.
    test.Test().Clock().Advance(TStemmaAppSource::EntryPollInterval - 1);
    source.EscapePressed(true);
    EXPECT_EQ(looks.Looks, 1);
    test.Test().Clock().Advance(1);
    source.EscapePressed(true);
    EXPECT_EQ(looks.Looks, 2);
    // No time has passed since the last question, yet this look gets through: the interval applies
    // only inside an entry.
    source.EscapePressed(false);                 // between blocks always
    EXPECT_EQ(looks.Looks, 3);
    SetCurrentEscapeCheck(std::make_unique<TPumpingEscapeCheck>());
    D->CloseWithoutSaving();
}
