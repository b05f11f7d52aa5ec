// The road-map window offscreen: building ahead while scrolling, the hint's
// threshold, keys in reading direction, font size, bookmarks, typing, the
// reading change and the SVG export.
#include "editor/roadmap/TRoadmapForm.h"

#include "witnesses/reconstruction/RebuilderFixture.h"

#include "app/TWindowedDateiWindows.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiWindows.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/roadmap/TMsHint.h"
#include "support/KeptApplication.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace roadmap_form_test {

// n words "w0 w1 ..." with an entry on every tenth word, readings of
// witnesses 1 and 2 against 3.
std::pair<QByteArray, QByteArray> RoadmapLongEdition(int n)
{
    // For n = 40 the words are w0 to w39 in one paragraph, with the break after w39 in place of a
    // space, and the entries stand on words 3, 13, 23 and 33. Up to three words there is no entry
    // at all.
    QByteArray text, apparatus;
    for (int i = 0; i < n; ++i)
        text += "w" + QByteArray::number(i) + (i + 1 < n ? " " : "\r\n");
    for (int i = 3; i < n; i += 10)
        apparatus += Entry(QByteArray::number(i), "x 1: y 2");
    return {text, apparatus};
}

// A form over the edition's part, 300 x 200 pixels, shown offscreen.
std::unique_ptr<TRoadmapForm> RoadmapOpenForm(TRebuildEdition& edition)
{
    // Qt allows no widget before the application object exists, so this comes before the form is
    // made.
    KeepApplication();
    auto form = std::make_unique<TRoadmapForm>(edition.App());
    // The unique_ptr owns the form. Were Qt to delete it on closing as well, it would be freed
    // twice.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->resize(300, 200);
    form->Show();
    // Painting also builds the map's columns. Calling it here lets a test read the model at once,
    // without waiting for a paint event.
    form->PaintMap();
    return form;
}

// Hints are windows of their own and not children of the form, so they are looked for among the
// application's top-level widgets. Visibility is checked because a closed hint may still be
// listed.
int RoadmapVisibleHints()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<TMsHint*>(w) != nullptr && w->isVisible())
            ++n;
    return n;
}

// Closes whatever hints there are, then runs the event loop once, so that what the closing queued
// is dealt with before the next HintAt.
void RoadmapCloseHints()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<TMsHint*>(w) != nullptr)
            w->close();
    QApplication::processEvents();
}

// sendEvent calls the widget's handler directly and returns when it is done. The form needs no
// keyboard focus, and its scroll offset can be read right after.
void RoadmapKey(QWidget& w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&w, &press);
}

}  // namespace roadmap_form_test

TEST(TRoadmapForm, ScrollingToTheEndBuildsUntilTheViewIsFilled)
{
    const auto [text, apparatus] = roadmap_form_test::RoadmapLongEdition(400);
    TRebuildEdition edition(text, apparatus, true);
    auto form = roadmap_form_test::RoadmapOpenForm(edition);
    TRoadmapModel& model = form->Model();
    // Kept as a number, since RR grows with later painting. The first paint must leave part of the
    // 400 words unbuilt, or the loop below would have nothing to test.
    const size_t first = model.RR().size();
    ASSERT_GT(first, 1u);
    EXPECT_LT(model.RR().back().W1, model.Words());
    // Building ahead moves the scroll bar's maximum, so the end has to be sought again in each
    // round. The limit of 100 rounds turns a map that stops growing into a failure instead of an
    // endless loop.
    for (int round = 0; round < 100 && model.RR().back().W1 < model.Words(); ++round) {
        form->SetScrollOffset(form->ScrollBar()->maximum());
        form->PaintMap();
        // Fetched after PaintMap, which may add columns. Either the last column begins at or
        // beyond the view's right edge, so no gap shows, or the text is used up.
        const TRoadmapColumn& last = model.RR().back();
        ASSERT_TRUE(last.X >= form->ScrollOffset() + form->VisibleWidth() || last.W1 >= model.Words());
    }
    // A last column whose W1 equals the number of words means that the whole text is built, as
    // words count from 0.
    EXPECT_EQ(model.RR().back().W1, model.Words());
    EXPECT_GT(model.RR().size(), first);
}

TEST(TRoadmapForm, IsNoHigherThanItsMap)
{
    const auto [text, apparatus] = roadmap_form_test::RoadmapLongEdition(40);
    TRebuildEdition edition(text, apparatus, true);
    auto form = roadmap_form_test::RoadmapOpenForm(edition);
    // Asks for far more height than the map needs. The form must not take it, and equal minimum
    // and maximum show that its height is fixed, not merely limited.
    form->resize(300, 2000);
    QApplication::processEvents();
    EXPECT_LT(form->height(), 2000);
    EXPECT_EQ(form->maximumHeight(), form->minimumHeight());
}

TEST(TRoadmapForm, HintDoesNotReappearForSmallMoves)
{
    TRebuildEdition edition("a b c d e f\r\n", Entry("1-2", "x 1 2"), true);
    auto form = roadmap_form_test::RoadmapOpenForm(edition);
    const TRoadmapModel& model = form->Model();
    ASSERT_GE(model.RR().size(), 2u);
    // Column 0 holds the word before the entry; column 1 is where the reading x of witnesses 1 and
    // 2 has its lane, the last one in V.
    const TRoadmapColumn& column = model.RR()[1];
    const TRoadmapLane& lane = column.V.back();
    ASSERT_FALSE(lane.Src.empty());
    const int32_t y = model.WitnessY(lane, lane.Src.front());
    // Column positions count from the start of the map, the mouse from the edge of the window,
    // hence the scroll bar's value is subtracted. The 2 pixels put the point inside the column.
    const QPoint at(column.X + 2 - form->ScrollBar()->value(), y);
    form->HintAt(at);
    EXPECT_EQ(roadmap_form_test::RoadmapVisibleHints(), 1);
    roadmap_form_test::RoadmapCloseHints();
    // Each move is measured from the place of the last hint shown, not from the last mouse
    // position: from (4,0) to (-4,0) the mouse travels 8 pixels, yet no hint may come. Four pixels
    // in either direction or both are still too few, five are enough.
    for (const QPoint move : {QPoint(4, 0), QPoint(-4, 0), QPoint(4, 4), QPoint(0, -4), QPoint(-4, 1)}) {
        form->HintAt(at + move);
        EXPECT_EQ(roadmap_form_test::RoadmapVisibleHints(), 0) << move.x() << "," << move.y();
    }
    form->HintAt(at + QPoint(5, 0));
    EXPECT_EQ(roadmap_form_test::RoadmapVisibleHints(), 1);
    roadmap_form_test::RoadmapCloseHints();
}

TEST(TRoadmapForm, KeysScrollInReadingDirection)
{
    const auto [text, apparatus] = roadmap_form_test::RoadmapLongEdition(300);
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        TRebuildEdition edition(text, apparatus, true);
        auto form = roadmap_form_test::RoadmapOpenForm(edition);
        // The offset counts in reading direction in both runs, so the same keys must give the same
        // offsets; just the scroll bar is mirrored.
        form->SetRtl(rtl);
        form->SetScrollOffset(0);
        form->PaintMap();
        // Makes room for two whole pages: in a form 300 pixels wide a page is at most 280, two are
        // 560. On a shorter map the second PageDown would stop at the end.
        ASSERT_GT(form->ScrollBar()->maximum(), 600);
        // A page is the visible width less 20 pixels, which stay in view as overlap.
        const int32_t page = form->VisibleWidth() - 20;
        roadmap_form_test::RoadmapKey(*form, Qt::Key_PageDown);
        EXPECT_EQ(form->ScrollOffset(), page);
        // From right to left the bar starts at its maximum. With a maximum of 900 and a page of
        // 280 it would stand at 620 while the offset is 280.
        EXPECT_EQ(form->ScrollBar()->value(), rtl ? form->ScrollBar()->maximum() - page : page);
        roadmap_form_test::RoadmapKey(*form, Qt::Key_PageDown);
        EXPECT_EQ(form->ScrollOffset(), 2 * page);
        roadmap_form_test::RoadmapKey(*form, Qt::Key_PageUp);
        EXPECT_EQ(form->ScrollOffset(), page);
        roadmap_form_test::RoadmapKey(*form, Qt::Key_End);
        EXPECT_EQ(form->ScrollOffset(), form->ScrollBar()->maximum());
        roadmap_form_test::RoadmapKey(*form, Qt::Key_Home);
        EXPECT_EQ(form->ScrollOffset(), 0);
    }
}

TEST(TRoadmapForm, FontSizeStaysInRangeAndIsKeptInThePart)
{
    TRebuildEdition edition("a b c d e f\r\n", Entry("1-2", "x 1 2"), true);
    {
        auto form = roadmap_form_test::RoadmapOpenForm(edition);
        // The step is added to the size and the result held between 6 and 24: 120 stops at 24, -1
        // gives 23, -120 stops at 6, and 3 more give 9.
        form->ChangeFontSize(120);  // a wheel notch with Ctrl
        EXPECT_EQ(form->FontSize(), 24);
        form->ChangeFontSize(-1);
        EXPECT_EQ(form->FontSize(), 23);
        form->ChangeFontSize(-120);
        EXPECT_EQ(form->FontSize(), 6);
        form->ChangeFontSize(3);
        EXPECT_EQ(form->FontSize(), 9);
        // The part has the size while the form is still open. The form is destroyed at the end of
        // this block, so saving has to rely on the part alone.
        EXPECT_EQ(edition.App().Roadmap.Fontsize, 9);
    }
    const QString path = edition.D().PathName();
    ASSERT_TRUE(edition.D().SaveToFile(false));
    EXPECT_TRUE(ReadAll(path).contains("ARF"));
    // Closed before it is opened again, so that the size read back comes from the file and not
    // from the document in memory.
    edition.D().CloseWithoutSaving();
    TDatei* again = TDatei::Open(path, nullptr, false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Format->AppFile(1)->Roadmap.Fontsize, 9);
    again->CloseWithoutSaving();
}

TEST(TRoadmapForm, BookmarksAreSetAtTheMapsWordAndGoneTo)
{
    const auto [text, apparatus] = roadmap_form_test::RoadmapLongEdition(300);
    TRebuildEdition edition(text, apparatus, true);
    // Going to a bookmark reaches the map through the document's windows, so this implementation
    // has to be in place before the commands are given.
    SetDateiWindows(std::make_unique<TWindowedDateiWindows>());
    auto form = roadmap_form_test::RoadmapOpenForm(edition);
    // The part must know the form to synchronise it, but for this while two owners hold one
    // pointer. The release at the end hands it back to form alone. Until then only EXPECT is used,
    // since an ASSERT would return early and the form would be deleted twice.
    edition.App().Roadmap.Wnd.reset(form.get());
    form->SetScrollOffset(500);
    form->PaintMap();
    // The word the map stands at when scrolled to 500. It has to be above 0, or coming back to it
    // could not be told from staying at the start.
    const int32_t word = form->GetSynchronize();
    EXPECT_GT(word, 0);
    // This command stores the map's word in bookmark slot 2; 41157 below goes to that slot after
    // the map has been scrolled away.
    form->PerformCommand(41153, 0);
    EXPECT_EQ(edition.D().Format->Lesezeichen.Pos[2], word);
    form->SetScrollOffset(0);
    form->PerformCommand(41157, 0);
    // The document's synchronisation brought the map back to the word: its
    // column is in view again.
    const TRoadmapColumn& column = form->Model().RR()[size_t(form->Model().ColumnOfWord(word))];
    EXPECT_GT(form->ScrollOffset(), 0);
    EXPECT_GE(column.X, form->ScrollOffset());
    EXPECT_LE(column.X, form->ScrollOffset() + form->VisibleWidth());
    (void)edition.App().Roadmap.Wnd.release();
}

TEST(TRoadmapForm, TypingInTheMainTextMovesTheLanes)
{
    TRebuildEdition edition("a b c d e f\r\n", Entry("3", "x 1"), true);
    auto form = roadmap_form_test::RoadmapOpenForm(edition);
    edition.App().Roadmap.Wnd.reset(form.get());
    // Gives the word of the first column with more than one lane, which is the entry's column
    // here, or -1 if the map has none.
    auto laneWord = [&] {
        for (const TRoadmapColumn& c : form->Model().RR())
            if (c.V.size() > 1)
                return c.W1;
        return -1;
    };
    EXPECT_EQ(laneWord(), 3);
    TTxtFile& text = *edition.D().Format->TxtFile;
    // Puts one word before b, so d, which carries the entry, moves from word 3 to word 4. The word
    // changes are brought up to date before painting, so that the map is built from the new
    // numbers.
    const int32_t at = text.Wort2Pos(1);
    text.Insert(at - 1, at, "new ");
    edition.D().UpdateWordChanges();
    form->PaintMap();
    EXPECT_EQ(laneWord(), 4);
    (void)edition.App().Roadmap.Wnd.release();
}

TEST(TRoadmapForm, SvgExportOfTheWholeMap)
{
    const auto [text, apparatus] = roadmap_form_test::RoadmapLongEdition(200);
    QTemporaryDir dir;
    QByteArray pictures[2];
    // Exports the map once as opened and once after two pages of scrolling, from a fresh edition
    // each time so that the runs share no state. Equal bytes then show that neither the scroll
    // position nor the columns built so far affect the picture.
    for (int scrolled = 0; scrolled < 2; ++scrolled) {
        TRebuildEdition edition(text, apparatus, true);
        auto form = roadmap_form_test::RoadmapOpenForm(edition);
        if (scrolled) {
            roadmap_form_test::RoadmapKey(*form, Qt::Key_PageDown);
            roadmap_form_test::RoadmapKey(*form, Qt::Key_PageDown);
            form->PaintMap();
        }
        const QString file = dir.path() + QStringLiteral("/map%1.svg").arg(scrolled);
        ASSERT_TRUE(form->ExportSVG(file));
        pictures[scrolled] = ReadAll(file);
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
        // Also false when the program could not be started, so a missing tool fails the test here.
        ASSERT_TRUE(lint.waitForFinished(30000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().constData();
        QProcess render;
        // xmllint checks without a schema that the XML is well formed; rendering shows that an SVG
        // reader can make a picture of it.
        render.start(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), file + QStringLiteral(".png"), file});
        ASSERT_TRUE(render.waitForFinished(60000));
        EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().constData();
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_TRUE(pictures[0].startsWith("\xEF\xBB\xBF<?xml"));
    // The entries name witnesses 1 and 2, and the lanes carry their signs. Witness 4 reads nothing
    // in this edition and must not turn up.
    EXPECT_TRUE(pictures[0].contains("data-wit=\"M1\""));
    EXPECT_TRUE(pictures[0].contains("data-wit=\"M2\""));
    EXPECT_TRUE(pictures[0].contains(">x</text>"));
    EXPECT_FALSE(pictures[0].contains("data-wit=\"M4\""));
}

TEST(TRoadmapForm, SvgMainTextIsCutAtSyncCommands)
{
    // Two sync commands stand in the main text, one with a plus between b and c and one after d.
    // The picture must hold a numbered mark for both.
    TRebuildEdition edition("a b {Q\\s+\\Q}c d{Q\\s\\Q} e\r\n", "\r\n", true);
    auto form = roadmap_form_test::RoadmapOpenForm(edition);
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/sync.svg");
    ASSERT_TRUE(form->ExportSVG(file));
    const QString svg = QString::fromUtf8(ReadAll(file));
    EXPECT_TRUE(svg.contains(QStringLiteral("data-sync=\"sync1\"")));
    EXPECT_TRUE(svg.contains(QStringLiteral("data-sync=\"sync2\"")));
    EXPECT_TRUE(svg.contains(QStringLiteral("dx=\"0.00\" dy=\"0.00\">")));
}

TEST(TRoadmapForm, EmptyMapBeepsAndWritesNothing)
{
    TRebuildEdition edition("\r\n", "\r\n", true);
    auto form = roadmap_form_test::RoadmapOpenForm(edition);
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/empty.svg");
    // Beeps are compared with the count just before the export, so that earlier ones don't matter
    // and exactly one is added.
    const int beeps = edition.Test().UI().FBeeps;
    EXPECT_FALSE(form->ExportSVG(file));
    // The refusal has to come before the file is created: not even an empty one may be left.
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(edition.Test().UI().FBeeps, beeps + 1);
}
