/*
 * Drives the picture viewer with synthetic keys, mouse events and menu triggers, and checks what
 * it does to its selection, the clipboard and the open documents. The helpers at the top read a
 * document part back as bytes, as graphic links, as caret points or as counted pixels, so that the
 * tests can compare results exactly. A fixture hosts one viewer and the documents that a test
 * makes, and hands both back in a fixed order. The tests follow one path: mark an area in the
 * picture, turn it into a link, paste, drop or transcribe that link into a document, then find it
 * again from a point in the picture. Services that the editor reaches through global installers
 * are replaced by recorders, and these must be reset before the next test.
 */
#include "editor/facsimile/TFrmGraphics.h"

#include "../DChildTestSupport.h"
#include "core/files/ClipboardBlocks.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/TNotifyScrollBox.h"
#include "editor/TQRXUnicodeEdit.h"
#include "document/seams/TDateiWindows.h"
#include "document/text/references/TFieldServices.h"
#include "editor/clipboard/TDChildPaste.h"
#include "editor/clipboard/TWQDragAppInterface.h"
#include "editor/clipboard/TWQDropAppInterface.h"
#include "editor/facsimile/FacsimileLinks.h"
#include "editor/fields/TEditorFieldServices.h"
#include "editor/facsimile/FacsimileTranscription.h"
#include "editor/facsimile/TFacsimileParts.h"
#include "editor/links/TGraphicLink.h"
#include "editor/links/TLinkDialogs.h"
#include "core/TPreferences.h"
#include "support/Fakes.h"
#include "witnesses/facsimile/TViewParams.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QCursor>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

// Corners run from top left to top right, bottom right and bottom left. Polygons are compared
// point by point, so this order has to match the one in which the viewer builds a dragged
// rectangle: MarkingRect(10, 20, 60, 40) is 10,20 then 60,20 then 60,40 then 10,40.
TPolygon MarkingRect(int32_t x0, int32_t y0, int32_t x2, int32_t y2)
{
    return {{x0, y0}, {x2, y0}, {x2, y2}, {x0, y2}};
}

// The text is compared whole, including the & of a shortcut, so a label has to be given exactly as
// the menu holds it. Without a match the result is null, which callers either assert on or would
// dereference.
QAction* MarkingAction(QMenu* menu, const char* text)
{
    for (QAction* action : menu->actions())
        if (action->text() == QString::fromUtf8(text))
            return action;
    return nullptr;
}

// The bytes begin at position 1 of the part, so index i here is position i + 1 there. MarkingAt
// counts from position 0 instead; the two kinds of number must not be mixed.
QByteArray MarkingBytes(TDCFile& part)
{
    return part.GetAnsiString(1, part.PosLast() - 1);
}

// The graphic links of a part: position and link.
std::vector<std::pair<int32_t, std::unique_ptr<TGraphicLink>>> MarkingLinks(TDCFile& part)
{
    std::vector<std::pair<int32_t, std::unique_ptr<TGraphicLink>>> links;
    // The search goes on two characters later, just behind the {T it found, so the same field is
    // not met twice. A negative position ends the loop.
    for (int32_t p = part.Search(0, "{T"); p >= 0; p = part.Search(p + 2, "{T")) {
        // Fields of other kinds are destroyed at the end of the round. Only a graphic link is
        // released from its first owner and handed to the list, which then owns it.
        std::unique_ptr<TTextField> field = TTextField::Get(part, p);
        if (dynamic_cast<TGraphicLink*>(field.get()) != nullptr)
            links.emplace_back(p, std::unique_ptr<TGraphicLink>(static_cast<TGraphicLink*>(field.release())));
    }
    return links;
}

// Which parts the document synchronises to which word.
class TMarkingSyncRecorder : public TDateiWindows {
public:
    // The log is kept by reference and has to outlive each call to the recorder.
    explicit TMarkingSyncRecorder(QStringList& log) : FLog(log) {}
    void SynchronizePart(TDCFile& F, int32_t Wort1, int32_t, bool) override
    {
        // The kind of part is told by its class, so notes parts are logged as "part n" and only
        // the main text as "main text n", n being the first word passed in.
        const bool mainText = dynamic_cast<TTxtFile*>(&F) != nullptr;
        FLog << (mainText ? QStringLiteral("main text %1") : QStringLiteral("part %1")).arg(Wort1);
    }

private:
    QStringList& FLog;
};

// A viewer showing a picture of 400 x 300 pixels beside documents made by
// the test in the host's MDI area.
class FacsimileMarking : public testing::Test {
protected:
    void SetUp() override
    {
        // Pasted fields re-map their files through the editor's services.
        TFieldServices::Install(std::make_unique<TEditorFieldServices>());
        // The viewer loads by file name, so the picture is really written to the temporary folder.
        // Its size of 400 x 300 is the limit that the key tests run into.
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        FPicture = Fx.Context().TempFolder() + QStringLiteral("/folio.png");
        ASSERT_TRUE(image.save(FPicture));
        Viewer = new TFrmGraphics;
        FViewerFrame = Fx.Host().AddMDIChild(Viewer);
        FViewerFrame->show();
        Viewer->resize(600, 500);
        Viewer->SetFileName(FPicture);
        ASSERT_EQ(Viewer->Address(), FPicture);
    }
    void TearDown() override
    {
        // The application keeps the modifiers of the last key or mouse event:
        // Shift left held by a test would change what the next test's
        // commands do.
        QTest::keyRelease(Viewer, Qt::Key_Shift, Qt::NoModifier);
        // The drag callback captures locals of the test body by reference, and these are gone by
        // now, so it is dropped first.
        DragLoop().Run = nullptr;
        // A recorder installed by a test writes to a list that died with the test body. The
        // default object has to be back before the documents close, since closing could still call
        // it.
        SetDateiWindows(std::make_unique<TDateiWindows>());
        for (TDatei* d : Dateien().GetAll())
            d->CloseWithoutSaving();
        // Deleting the frame deletes the viewer too, so Viewer must not be used from here on.
        delete FViewerFrame;
        TDChildFixture::Settle();
        TFieldServices::Install(nullptr);
    }

    // A document whose main text is text, with two notes parts.
    TDatei* Edition(const QByteArray& text)
    {
        // Notes parts are numbered from 1, so NotFile(1) and NotFile(2) are both usable
        // afterwards. The caller need not close the document: TearDown closes whatever is still in
        // the list.
        TDatei* D = Fx.MakeDocument(text);
        D->Format->SetNNot(2);
        return D;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Keys go to the scroll box, while Drag sends its mouse events to the picture box.
        QTest::keyClick(Viewer->ScrollBox(), key, mods);
    }
    // Points are pixels of the picture box, not of the picture: at zoom 2 a drag from 20,30 starts
    // at picture point 10,15. Equal points make a plain click, which the polygon and find tests
    // use.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mousePress(Viewer->PictureBox(), Qt::LeftButton, mods, from);
        QTest::mouseMove(Viewer->PictureBox(), to);
        QTest::mouseRelease(Viewer->PictureBox(), Qt::LeftButton, mods, to);
    }
    // A running total, so tests note it first and compare the difference.
    int Beeps() { return Fx.Context().UI().FBeeps; }

    TDChildFixture Fx;
    TFrmGraphics* Viewer = nullptr;
    QMdiSubWindow* FViewerFrame = nullptr;  // owns the viewer; deleted before the host goes
    QString FPicture;
};

// Where s first stands in the part's bytes.
int32_t MarkingAt(TDCFile& part, const QByteArray& s)
{
    // Builds the bytes from position 0, so the index found is directly a position in the part and
    // can be given to SetCaretMark. The result is -1 when s does not occur.
    QByteArray all;
    for (int32_t i = 0; i < part.PosLast(); ++i)
        all += char(part.GetChar(i));
    return int32_t(all.indexOf(s));
}

// The client point in the middle of the caret place before pos.
QPoint MarkingPointOf(TDChild& w, int32_t pos)
{
    // The window tells a point only for its own caret, so the caret is moved to pos, read and put
    // back together with the mark. The window's selection is then as it was, and several points
    // can be measured in a row.
    const int32_t caret = w.GetPosCaret();
    const int32_t mark = w.GetPosMark();
    w.SetCaretMark(pos, -1);
    QPoint p;
    int32_t h = 0;
    w.GetCaret().GetPos(&p, &h);
    w.SetCaretMark(caret, mark);
    return QPoint(p.x(), p.y() + h / 2);
}

// Pixels in the columns x0 .. x1 - 1 of the row band y0 .. y1 - 1 that are
// not the window's white.
int MarkingInkIn(const QImage& image, int x0, int x1, int y0, int y1)
{
    int ink = 0;
    // The band is clipped to the image, so a caller may pass margins that reach over its edge. An
    // empty band gives 0.
    for (int y = std::max(y0, 0); y < std::min(y1, image.height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image.width()); ++x)
            ink += (image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu ? 1 : 0;
    return ink;
}

// Pixels of that band with a colour (not a grey): text is drawn in greys,
// the link picture is not.
int MarkingColouredIn(const QImage& image, int x0, int x1, int y0, int y1)
{
    int coloured = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, image.height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image.width()); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The spread is the distance between the strongest and the weakest channel. A grey
            // such as 90,90,90 has 0 and a faint tint such as 200,190,180 has 20, so neither
            // counts; 200,100,100 has 100 and does.
            const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            coloured += spread > 24 ? 1 : 0;
        }
    return coloured;
}

// Stands in for the preview: it notes the stored file name of the link and reports the hint as
// handled, so that a test can see which link the mouse rested on.
class TMarkingHints : public TLinkDialogs {
public:
    bool GraphicsHint(const TGraphicLink& GL, QPoint) override
    {
        Hints << GL.StoredFileName();
        return true;
    }
    QStringList Hints;
};

}  // namespace

TEST_F(FacsimileMarking, ActivitiesFollowTheMenus)
{
    // The rows run on one viewer and build on each other. The picture menu toggles, so choosing
    // the active entry again leads back to 0, while the activity menu sets, so "Mark (rectangles)"
    // chosen twice stays at 1.
    struct {
        const char* menu;  // "picture" or "activity"
        const char* item;
        int32_t want;
    } steps[] = {
        {"picture", "&Mark areas (rectangles)", 1}, {"picture", "&Mark areas (rectangles)", 0},
        {"activity", "Mark (rectangles)", 1},       {"activity", "Mark (rectangles)", 1},
        {"picture", "Mark areas (polygons)", 3},    {"picture", "Mark areas (polygons)", 0},
        {"activity", "Mark (polygons)", 3},         {"picture", "Find link", 2},
        {"picture", "Find link", 0},                {"activity", "Find Text", 2},
        {"activity", "Move", 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.menu) + " " + step.item);
        // A selection is put back before each step, because the step itself decides whether it
        // survives: only a change to, or a stay in, rectangle marking keeps it.
        Viewer->SetSelection({MarkingRect(1, 1, 9, 9)});
        QMenu* menu = std::string(step.menu) == "picture" ? Viewer->PictureMenu() : Viewer->ActivityMenu();
        QAction* action = MarkingAction(menu, step.item);
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(Viewer->Activity(), step.want);
        EXPECT_EQ(Viewer->Selection().empty(), step.want != 1);
        // Icons have no comparison of their own, so both are rendered at 16 pixels and compared as
        // images.
        EXPECT_EQ(Viewer->ActivityButton()->icon().pixmap(16).toImage(),
                  GraphicsActivityIcon(step.want).pixmap(16).toImage());
        // The check marks of the picture menu have to follow the activity even when it was chosen
        // in the other menu.
        EXPECT_EQ(MarkingAction(Viewer->PictureMenu(), "&Mark areas (rectangles)")->isChecked(), step.want == 1);
        EXPECT_EQ(MarkingAction(Viewer->PictureMenu(), "Mark areas (polygons)")->isChecked(), step.want == 3);
        EXPECT_EQ(MarkingAction(Viewer->PictureMenu(), "Find link")->isChecked(), step.want == 2);
    }
}

TEST_F(FacsimileMarking, MouseAndKeysEditTheSelection)
{
    // At zoom 2 the picture box points are halved: 20,30 to 60,50 becomes the rectangle 10,15 to
    // 30,25.
    Viewer->SetZoom(2.0);
    Key(Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(Viewer->Activity(), TFrmGraphics::MarkRectangles);
    Drag({20, 30}, {60, 50});
    EXPECT_EQ(Viewer->Selection(), TPolygonArray({MarkingRect(10, 15, 30, 25)}));
    Drag({100, 100}, {100, 100});
    EXPECT_TRUE(Viewer->Selection().empty()) << "a click leaves no rectangle";

    Viewer->SetZoom(1.0);
    // The smallest rectangle that is kept: a drag of 1 by 1 pixel counts as a click and leaves
    // nothing, a drag of 2 by 1 stays.
    Drag({100, 100}, {101, 101});
    EXPECT_TRUE(Viewer->Selection().empty()) << "1 right and 1 down";
    Drag({100, 100}, {102, 101});
    // Ctrl adds to the selection; without it a new drag replaces what was there.
    Drag({200, 100}, {220, 120}, Qt::ControlModifier);
    EXPECT_EQ(Viewer->Selection(), TPolygonArray({MarkingRect(100, 100, 102, 101), MarkingRect(200, 100, 220, 120)}));

    // Keys on the last rectangle, within the picture.
    Key(Qt::Key_Right);
    // Arrow keys alone move the right and bottom edges, by 5 pixels, or by 1 with Ctrl. From
    // 220,120 the right edge goes to 225 and the bottom edge to 121, while the top left corner
    // stays at 200,100.
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Viewer->Selection()[1], MarkingRect(200, 100, 225, 121));
    // Shift moves the rectangle as a whole, but each corner is held at the picture's edge
    // separately. After enough steps the left corners reach 400 as well, so the rectangle ends
    // with no width instead of stopping at its old size.
    for (int i = 0; i < 60; ++i)
        Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Viewer->Selection()[1], TPolygon({{400, 100}, {400, 100}, {400, 121}, {400, 121}}));
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Viewer->Selection().size(), 1u);
    Key(Qt::Key_Escape);
    EXPECT_TRUE(Viewer->Selection().empty());

    // Polygons: each click a point, Ctrl a new polygon, Backspace back.
    Key(Qt::Key_P, Qt::ControlModifier);
    for (QPoint p : {QPoint(10, 10), QPoint(50, 10), QPoint(50, 50)})
        Drag(p, p);
    // The click with Ctrl opens a second polygon, so the first one keeps the three points clicked
    // before.
    Drag({80, 80}, {80, 80}, Qt::ControlModifier);
    ASSERT_EQ(Viewer->Selection().size(), 2u);
    // The first click of a polygon is stored twice, so three clicks give four points.
    EXPECT_EQ(Viewer->Selection()[0], TPolygon({{10, 10}, {10, 10}, {50, 10}, {50, 50}}));
    // Backspace takes back one click at a time. The first removes the second polygon, which had
    // only one; the next two shorten the first polygon from three clicks to one; the fourth
    // removes it, so the count goes 1, 1, 1, 0.
    for (size_t left : {1u, 1u, 1u, 0u}) {
        Key(Qt::Key_Backspace);
        EXPECT_EQ(Viewer->Selection().size(), left);
    }
}

TEST_F(FacsimileMarking, LinksAreCopiesAndTeachTheLineTracking)
{
    // Without a selection there is no area to link, and the result is null.
    EXPECT_EQ(Viewer->MakeLink(nullptr), nullptr);
    Viewer->SetActivity(TFrmGraphics::MarkRectangles);
    // W proposes a box for the next word and L one for the next line. Both work from links made
    // earlier, so here they leave the selection empty.
    Key(Qt::Key_W);
    Key(Qt::Key_L);
    EXPECT_TRUE(Viewer->Selection().empty()) << "no proposal before a link";

    Viewer->SetSelection({MarkingRect(100, 50, 140, 70)});
    std::unique_ptr<TGraphicLink> link = Viewer->MakeLink(nullptr);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->FileName(), FPicture);
    EXPECT_EQ(link->ViewParams, Viewer->Params());
    // The second link lies 2 pixels lower than the first, which gives the tracking a slope to
    // carry on.
    Viewer->SetSelection({MarkingRect(150, 52, 190, 72)});
    ASSERT_NE(Viewer->MakeLink(nullptr), nullptr);
    Key(Qt::Key_W);
    // The proposal starts at the right edge of the last link, 190, and is 10 wide. The drop of 2
    // pixels between the two links is continued: 52 becomes 54 and 72 becomes 74.
    EXPECT_EQ(PolygonsBounds(Viewer->Selection()), TRect({190, 54, 200, 74}));
    // Changes the viewer's selection after the link was made; the link's area must not follow.
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(link->Area, TPolygonArray({MarkingRect(100, 50, 140, 70)})) << "the link keeps its own copy";
    Key(Qt::Key_L);
    // The next line starts at the left edge of the line's first link, 100, and at that link's
    // bottom, 70. It keeps the height of 20, so the box ends at 90.
    EXPECT_EQ(PolygonsBounds(Viewer->Selection()), TRect({100, 70, 110, 90}));
    // The new line has no word yet, so no last rectangle is left to continue from.
    EXPECT_FALSE(Viewer->Marks().HasLastRect());
}

TEST_F(FacsimileMarking, EnterCopiesTheLinkAndDragDropsItIntoNotes)
{
    TRecordingClipboard& clip = Fx.Context().UseClipboard();
    TDatei* D = Edition("alpha beta gamma\r\n");
    // Gives the notes part an entry for word 0, so that its window has text to drop into.
    D->Format->NotFile(1)->NewReference(0, 0, 0, true, 0);
    auto* notes = dynamic_cast<TDChild*>(D->Format->NotFile(1)->OpenWindow());
    ASSERT_NE(notes, nullptr);
    Fx.Host().ActivateMDIChild(Viewer);
    Viewer->SetActivity(TFrmGraphics::MarkRectangles);
    // Enter with nothing selected must only beep; the same key copies as soon as there is an area.
    const int beeps = Beeps();
    Key(Qt::Key_Return);
    EXPECT_EQ(Beeps(), beeps + 1) << "nothing to copy";

    Viewer->SetSelection({MarkingRect(10, 20, 60, 40)});
    Key(Qt::Key_Return);
    // The block carries the path of the picture besides the link text, and the corners of the area
    // in picture coordinates.
    const QByteArray block = clip.Data(QRXTextFormat);
    EXPECT_TRUE(block.contains("FilePath=" + FPicture.toUtf8())) << block.constData();
    EXPECT_TRUE(block.contains("|P10,20-60,20-60,40-10,40")) << block.constData();
    ASSERT_NE(Fx.Host().MdiArea()->activeSubWindow(), nullptr);
    EXPECT_NE(Fx.Host().MdiArea()->activeSubWindow()->widget(), Viewer) << "the next window comes to the front";

    // Shift and Ctrl drag the same block; a drop into notes inserts the link.
    QByteArray dragged;
    // Takes the place of the blocking drag loop. It runs inside the mouse press and plays the
    // target's side by hand: enter, move and drop at one point of the notes window. The effect it
    // returns is what the viewer sees as the outcome of the drag.
    DragLoop().Run = [&](TWQDragDataObject& data, uint32_t allowed) {
        EXPECT_EQ(allowed, DropEffect::Copy | DropEffect::Move | DropEffect::Link);
        dragged = data.data(QRXTextFormat);
        const QPoint p(20, 10);
        QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(notes->Client(), &enter);
        QDragMoveEvent move(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(notes->Client(), &move);
        QDropEvent drop(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(notes->Client(), &drop);
        return drop.isAccepted() ? uint32_t(DropEffect::Copy) : uint32_t(DropEffect::None);
    };
    QTest::mousePress(Viewer->PictureBox(), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, {30, 30});
    QTest::mouseRelease(Viewer->PictureBox(), Qt::LeftButton, Qt::NoModifier, {30, 30});  // the drag ended inside the press
    // Only the part from the hidden span on is compared; what stands before it in the block is
    // left out.
    EXPECT_EQ(dragged.mid(dragged.indexOf("{Fv+")), block.mid(block.indexOf("{Fv+")));
    const auto links = MarkingLinks(*D->Format->NotFile(1));
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].second->FileName(), FPicture);
    EXPECT_EQ(links[0].second->Area, TPolygonArray({MarkingRect(10, 20, 60, 40)}));
}

// The link pasted from the viewer is hidden; the words typed after it are
// not, wherever it lands, and they keep the format they would have had
// without it. A pasted fragment that ends in a span of its own leaves the
// caret after that span too.
TEST_F(FacsimileMarking, WordsTypedAfterAPastedLinkKeepTheirFormat)
{
    TRecordingClipboard& clip = Fx.Context().UseClipboard();
    Fx.Host().ActivateMDIChild(Viewer);
    Key(Qt::Key_R, Qt::ControlModifier);
    Drag({10, 20}, {60, 40});
    Key(Qt::Key_Return);
    const QByteArray block = clip.Data(QRXTextFormat);
    // Cuts the bare link out of the block. The closing \F} is three characters long, so 3 is added
    // to keep it in the cut.
    const qsizetype start = block.indexOf("{Fv+");
    ASSERT_GE(start, 0) << block.constData();
    const QByteArray link = block.mid(start, block.indexOf("\\F}", start) + 3 - start);
    ASSERT_TRUE(link.contains("{T8|")) << link.constData();
    // In the document the picture is entry 1 of its referenced files.
    const QByteArray linked = QByteArray(link).replace("|D0|", "|D1|");
    const QByteArray bold = "{Fb+\\x\\F}";
    // Each row gives the text, what is pasted, and the key that brings the caret to its place.
    // Want is only the beginning of the expected bytes. In the italic row the link lies outside
    // the span, and the typed words open an italic span of their own behind it.
    const struct {
        const char* Name;
        QByteArray Text;
        QByteArray Pasted;
        Qt::KeyboardModifiers Mods;  // with End or Home
        Qt::Key Move;
        bool NewParagraph;
        QByteArray Want;
    } cases[] = {
        {"link in a new last paragraph", "abc\r\n", link, Qt::ControlModifier, Qt::Key_End, true,
         "abc\r\n\r\n" + linked + "def{S"},
        {"link before the text", "abc\r\n", link, Qt::ControlModifier, Qt::Key_Home, false, linked + "defabc\r\n"},
        {"link at the end of an italic span", "{Fi+\\abc\\F}\r\n", link, Qt::NoModifier, Qt::Key_End, false,
         "{Fi+\\abc\\F}" + linked + "{Fi+\\def\\F}\r\n"},
        {"bold fragment at the end of the line", "abc\r\n", bold, Qt::NoModifier, Qt::Key_End, false,
         "abc" + bold + "def\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDatei* D = Edition(c.Text);
        TDChild& w = TDChildFixture::Window(*D);
        TDCFile& text = *D->Format->TxtFile;
        // The link is pasted as the full block, because the path of the picture travels there and
        // not in the link text alone. The bold fragment needs no file and gets a block made for
        // it.
        const TClipboardHandle pasted = c.Pasted == link ? std::make_shared<const QByteArray>(block)
                                                          : MakeClipboardBlock(c.Pasted, QByteArray());
        ASSERT_TRUE(pasted);
        ASSERT_TRUE(PutClipboardBlock(pasted, false, true, false, 0, 0, true));
        w.Client()->setFocus();
        // Ctrl+Home first, so that the row's own key starts from a known place.
        QTest::keyClick(w.Client(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(w.Client(), c.Move, c.Mods);
        if (c.NewParagraph)
            QTest::keyClick(w.Client(), Qt::Key_Return);
        TSchrift none;
        none.Undefine();
        ASSERT_TRUE(TDChildPaste(w).EditPaste(-1, -1, none));
        QTest::keyClicks(w.Client(), "def");
        const QByteArray body = MarkingBytes(text);
        EXPECT_TRUE(body.startsWith(c.Want)) << body.constData();
        // The next row starts with a document of its own, so its picture becomes entry 1 again.
        D->CloseWithoutSaving();
    }
}

// A link stands in the edit view as its picture, faded while hidden, in
// the main text and in the notes entries transcription fills; resting the
// mouse on it shows the picture's preview.
// Each line engine: the classic one (rendering level 0) and the shaping one
// (levels 1 and 2).
class FacsimileMarkingEngines : public FacsimileMarking, public testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Levels, FacsimileMarkingEngines, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             // Test names have to be unique and free of blanks: the levels 0, 1
                             // and 2 give Classic, Shaping1 and Shaping2.
                             return info.param == 0 ? std::string("Classic")
                                                    : "Shaping" + std::to_string(info.param);
                         });

TEST_P(FacsimileMarkingEngines, LinksAreDrawnAndPreviewed)
{
    Fx.Context().UseClipboard();
    TDatei* D = Edition("alpha beta\r\n");
    D->Format->Rendering = uint8_t(GetParam());
    // Makes sure the document really uses the level asked for; otherwise three runs could test the
    // same engine.
    ASSERT_EQ(D->Format->LocalRendering(), GetParam());
    TDChild& w = TDChildFixture::Window(*D);
    TDCFile& text = *D->Format->TxtFile;
    Fx.Host().ActivateMDIChild(Viewer);
    Key(Qt::Key_R, Qt::ControlModifier);
    Drag({10, 20}, {60, 40});
    Key(Qt::Key_Return);
    w.Client()->setFocus();
    w.SetCaretMark(MarkingAt(text, "beta"), -1);
    TSchrift none;
    none.Undefine();
    ASSERT_TRUE(TDChildPaste(w).EditPaste(-1, -1, none));
    const int32_t link = MarkingAt(text, "{Fv+");
    ASSERT_GT(link, 0) << MarkingBytes(text).constData();
    // The pasted link has to be laid out and painted before caret points are read, or they would
    // describe the old line.
    w.Client()->update();
    w.PaintPending();
    const QPoint before = MarkingPointOf(w, link);
    const QPoint after = MarkingPointOf(w, MarkingAt(text, "beta"));
    ASSERT_GT(after.x(), before.x() + 4) << "the link takes its box";
    const QImage shown = w.Client()->grab().toImage();
    // The band keeps off both carets by a pixel or two, so that strokes of the neighbouring
    // letters are not counted as the link's picture.
    EXPECT_GT(MarkingInkIn(shown, before.x() + 2, after.x() - 1, before.y() - 6, before.y() + 6), 10)
        << "the faded link picture fills its box";

    auto hints = std::make_unique<TMarkingHints>();
    // The installer takes over the object, so a reference is kept for reading the hints. It is
    // valid only until the installer is called again, which is why the check comes before the
    // reset.
    TMarkingHints& recorded = *hints;
    TLinkDialogs::Install(std::move(hints));
    Preferences().PopupGraphics = true;
    const QPoint on((before.x() + after.x()) / 2, before.y());
    // A move without a button reaches the window and starts the hover.
    QCursor::setPos(w.Client()->mapToGlobal(on));
    QTest::mouseMove(w.Client(), on);
    EXPECT_TRUE(w.Client()->hasMouseTracking());
    // Runs the window's timer step directly instead of waiting for the hover delay.
    w.TimerTimer();
    EXPECT_EQ(recorded.Hints, QStringList({FPicture}));
    TLinkDialogs::Install(nullptr);

    // Transcription puts a link into the word's notes entry.
    TNotFile& notes = *D->Format->NotFile(2);
    // With only the second notes part open in a window, transcription picks that part as its
    // target without asking.
    auto* notesWindow = dynamic_cast<TDChild*>(notes.OpenWindow());
    ASSERT_NE(notesWindow, nullptr);
    Fx.Host().ActivateMDIChild(Viewer);
    // The caret stands inside "alpha", so the transcribed word is put in there and not at a word
    // boundary.
    w.SetCaretMark(MarkingAt(text, "pha"), -1);
    Viewer->ToggleTranscription();
    ASSERT_EQ(Viewer->TranscriptionTarget(), &notes);
    Viewer->SetSelection({MarkingRect(100, 50, 140, 70)});
    Key(Qt::Key_Return);
    Viewer->TranscriptEdit()->setText(QStringLiteral("word"));
    QTest::keyClick(Viewer->TranscriptEdit(), Qt::Key_Return);
    const int32_t noted = MarkingAt(notes, "{T8|");
    ASSERT_GT(noted, 0) << MarkingBytes(notes).constData();
    notesWindow->Client()->update();
    notesWindow->PaintPending();
    const QPoint start = MarkingPointOf(*notesWindow, noted);
    // The field ends with the three characters \T}, so the place behind it is their position plus
    // 3.
    const QPoint end = MarkingPointOf(*notesWindow, notes.Search(noted, "\\T}") + 3);
    ASSERT_GT(end.x(), start.x() + 4) << "the link takes its box";
    EXPECT_GT(MarkingInkIn(notesWindow->Client()->grab().toImage(), start.x() + 2, end.x() - 1, start.y() - 6,
                           start.y() + 6), 10)
        << "the link picture fills its box";
    // Ink alone would also be found if the link were written out as text; colour tells the picture
    // from it.
    EXPECT_GT(MarkingColouredIn(notesWindow->Client()->grab().toImage(), start.x() + 1, end.x(), start.y() - 8,
                                start.y() + 8),
              4)
        << "the picture, not a text, stands in the box";
}

TEST_F(FacsimileMarking, TranscribeToChoice)
{
    const QString none = QStringLiteral("no such document");
    EXPECT_EQ(FacsimileTranscription::Target(none, 0), nullptr);

    TDatei* D = Edition("alpha beta\r\n");
    // The bar that asks for a target appears only when the choice is open. No window means the
    // first part, one window means that part, and two windows bring up the bar. The part is an
    // index into the box and counts from 0, so part 1 stands for NotFile(2).
    struct {
        const char* name;
        std::vector<int> windows;  // notes parts with windows
        bool bar;
        int part;
    } cases[] = {
        {"no notes window", {}, false, 0},
        {"notes 2 has one", {2}, false, 1},
        {"both have one", {1, 2}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i : c.windows)
            D->Format->NotFile(i)->OpenWindow();
        Viewer->ToggleTranscription();
        ASSERT_TRUE(Viewer->Transcribing());
        EXPECT_EQ(Viewer->Activity(), TFrmGraphics::MarkRectangles);
        EXPECT_EQ(Viewer->TranscribeToBar()->isVisibleTo(Viewer), c.bar);
        EXPECT_EQ(Viewer->TranscribePartBox()->count(), 2);
        EXPECT_EQ(Viewer->TranscribePartBox()->currentIndex(), c.part);
        EXPECT_EQ(Viewer->TranscriptionTarget(), D->Format->NotFile(c.part + 1));
        // Confirming takes the proposed target and hides the bar; transcription goes on until it
        // is toggled off.
        Viewer->ConfirmTranscriptionTarget();
        EXPECT_FALSE(Viewer->TranscribeToBar()->isVisibleTo(Viewer));
        Viewer->ToggleTranscription();
        EXPECT_FALSE(Viewer->Transcribing());
        EXPECT_EQ(Viewer->Activity(), TFrmGraphics::Move);
        // The windows decide the next row's proposal, so they are closed and the closing is
        // carried through first.
        for (int i : c.windows)
            dynamic_cast<QWidget*>(D->Format->NotFile(i)->Wnd)->close();
        TDChildFixture::Settle();
    }
    TDatei* other = Edition("other\r\n");
    Viewer->ToggleTranscription();
    EXPECT_TRUE(Viewer->TranscribeToBar()->isVisibleTo(Viewer)) << "two documents";
    EXPECT_EQ(Viewer->TranscribeDocumentBox()->count(), 2);
    // The second entry is the document made last. Its first notes part becomes the target, as it
    // has no notes window.
    Viewer->TranscribeDocumentBox()->setCurrentIndex(1);
    EXPECT_EQ(Viewer->TranscriptionTarget(), other->Format->NotFile(1));
    // Closing the chosen document takes the target away while transcription is still on.
    // Confirming then only beeps and keeps the bar open, whereas Enter in the viewer beeps and
    // ends the mode.
    other->CloseWithoutSaving();
    TDChildFixture::Settle();
    const int beeps = Beeps();
    Viewer->ConfirmTranscriptionTarget();
    EXPECT_EQ(Beeps(), beeps + 1) << "no target";
    EXPECT_TRUE(Viewer->TranscribeToBar()->isVisibleTo(Viewer));
    Key(Qt::Key_Return);
    EXPECT_EQ(Beeps(), beeps + 2);
    EXPECT_FALSE(Viewer->Transcribing()) << "Enter without a target ends transcription";
}

TEST_F(FacsimileMarking, TranscriptionWithoutADocumentMakesOne)
{
    // The document list has to be empty at the start, or the viewer would take an existing
    // document as its target.
    ASSERT_EQ(Dateien().Count(), 0);
    Viewer->ToggleTranscription();
    EXPECT_EQ(Dateien().Count(), 1);
    EXPECT_TRUE(Viewer->Transcribing());
    EXPECT_NE(Viewer->TranscriptionTarget(), nullptr);
}

TEST_F(FacsimileMarking, TranscribingAWord)
{
    TDatei* D = Edition("alpha beta gamma\r\n");
    TTxtFile& M = *D->Format->TxtFile;
    TNotFile& notes = *D->Format->NotFile(2);
    notes.OpenWindow();
    Fx.Host().ActivateMDIChild(Viewer);
    // The caret stands in the middle of "beta", between "be" and "ta", so the new word splits it.
    TDChildFixture::Window(*D).SetCaretMark(M.Search(0, "ta gamma"), -1);
    const QByteArray mainBefore = MarkingBytes(M), notesBefore = MarkingBytes(notes);

    Viewer->ToggleTranscription();
    ASSERT_EQ(Viewer->TranscriptionTarget(), &notes);
    Viewer->SetSelection({MarkingRect(100, 50, 140, 70)});
    const int beeps = Beeps();
    // Two refusals, each with one beep and no change to the text: first a transcript of blanks
    // with an area, then a real word without an area.
    Viewer->TranscriptEdit()->setText(QStringLiteral("   "));
    Viewer->TranscribeWord(false);
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_EQ(MarkingBytes(M), mainBefore) << "blanks only";
    Viewer->SetSelection({});
    Viewer->TranscriptEdit()->setText(QStringLiteral("word"));
    Viewer->TranscribeWord(false);
    EXPECT_EQ(Beeps(), beeps + 2);
    EXPECT_EQ(MarkingBytes(M), mainBefore) << "no area to link";
    Viewer->SetSelection({MarkingRect(100, 50, 140, 70)});

    // Enter in the viewer only opens the transcript line for the marked area. Enter in that line
    // then writes the word and its link.
    Key(Qt::Key_Return);
    ASSERT_TRUE(Viewer->TranscriptBar()->isEnabled());
    Viewer->TranscriptEdit()->setText(QStringLiteral("word"));
    QTest::keyClick(Viewer->TranscriptEdit(), Qt::Key_Return);
    // The word is set off by a blank on either side, so the line reads alpha, be, word, ta, gamma.
    EXPECT_EQ(MarkingBytes(M).left(MarkingBytes(M).indexOf("\r\n")), "alpha be word ta gamma");
    const auto links = MarkingLinks(notes);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].second->FileName(), FPicture);
    EXPECT_EQ(links[0].second->Area, TPolygonArray({MarkingRect(100, 50, 140, 70)}));
    EXPECT_EQ(links[0].second->ViewParams, Viewer->Params());
    TAppEintrag entry;
    // Goes from the link back to the entry that holds it. Words count from 0, so "word" behind
    // "alpha" and "be" is number 2, and the entry covers just that one.
    ASSERT_TRUE(notes.ReadEintrag(notes.GetRelevantReference(links[0].first), entry, nullptr));
    EXPECT_EQ(entry.W1, 2);
    EXPECT_EQ(entry.W2, 2);
    EXPECT_EQ(D->GetUndoID(0), 1153);
    EXPECT_FALSE(Viewer->TranscriptBar()->isEnabled());
    EXPECT_TRUE(Viewer->TranscriptEdit()->text().isEmpty());
    // The proposal starts at the right edge of the area just used, 140. It is 10 wide and, with
    // only one link so far, keeps the same top and bottom.
    EXPECT_EQ(PolygonsBounds(Viewer->Selection()), TRect({140, 50, 150, 70})) << "the next word's box";

    // One undo has to take back the word in the main text and the entry in the notes together.
    D->Undo(false);
    EXPECT_EQ(MarkingBytes(M), mainBefore);
    EXPECT_EQ(MarkingBytes(notes), notesBefore);
}

TEST_F(FacsimileMarking, TranscribingWithShiftAndAtAParagraph)
{
    TDatei* D = Edition("alpha beta\r\n");
    TTxtFile& M = *D->Format->TxtFile;
    TDChildFixture::Window(*D).SetCaretMark(M.Search(0, "ta\r\n"), -1);
    Viewer->ToggleTranscription();
    Viewer->SetSelection({MarkingRect(10, 10, 30, 20)});
    Viewer->TranscriptEdit()->setText(QStringLiteral("word"));
    // With Shift the byte 1D stands before the word where a blank stood otherwise. In the expected
    // string the escape ends by itself at the w, which is no hex digit.
    QTest::keyClick(Viewer->TranscriptEdit(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(MarkingBytes(M).startsWith("alpha be\x1Dword ta")) << MarkingBytes(M).constData();

    // The caret goes back before "ta". L with Shift starts a new paragraph there in the main text,
    // and the blank behind "word" stays in front of the break.
    TDChildFixture::Window(*D).SetCaretMark(M.Search(0, "ta\r\n"), -1);
    Key(Qt::Key_L, Qt::ShiftModifier);
    EXPECT_TRUE(MarkingBytes(M).startsWith("alpha be\x1Dword \r\nta")) << MarkingBytes(M).constData();
}

// A word whose entry exists already gets the link inside that entry. The
// position of an existing entry comes back negated; inserting there wrote
// outside the text.
TEST_F(FacsimileMarking, TranscribedWordWithAnEntryGetsTheLinkInIt)
{
    TDatei* D = Edition("alpha beta\r\n");
    TTxtFile& M = *D->Format->TxtFile;
    TNotFile& notes = *D->Format->NotFile(1);
    // A transcript that begins with a space keeps the caret's word, which
    // the entry names already.
    TDChildFixture::Window(*D).SetCaretMark(M.Search(0, "\r\n"), -1);
    // Word 1 is "beta", the word the caret stands behind. A positive position shows that the entry
    // is new, so the later transcription is the one that meets an existing entry.
    const int32_t after = notes.NewReference(0, 1, 1, false, 0);
    ASSERT_GT(after, 0);
    notes.Insert(after - 1, after, "old");
    // Closes the preparation as an undo step of its own, so the single undo at the end stops with
    // "old" still in the entry.
    D->SetUndo(1105, false);
    const QByteArray notesBefore = MarkingBytes(notes);
    Fx.Host().ActivateMDIChild(Viewer);

    Viewer->ToggleTranscription();
    Viewer->SetSelection({MarkingRect(10, 10, 30, 20)});
    Viewer->TranscriptEdit()->setText(QStringLiteral(" word"));
    Viewer->TranscribeWord(false);
    ASSERT_TRUE(MarkingBytes(M).startsWith("alpha beta word\r\n")) << MarkingBytes(M).constData();
    auto* notesWindow = dynamic_cast<TDChild*>(notes.Wnd);
    ASSERT_NE(notesWindow, nullptr);
    EXPECT_TRUE(notesWindow->SubWindow()->isVisible()) << "the notes part shows its new window";
    EXPECT_EQ(Fx.Host().MdiArea()->activeSubWindow(), FViewerFrame) << "the viewer stays active";
    const QByteArray body = MarkingBytes(notes);
    // One tag only: the link went into the existing entry and no second one was made for the same
    // word.
    EXPECT_EQ(body.count("{W"), 1) << body.constData();
    const auto links = MarkingLinks(notes);
    ASSERT_EQ(links.size(), 1u);
    // The link's position counts from 0 and the bytes start at position 1, so index first - 4 is
    // three places before the link. The four characters are the end of the tag, \W}, and the
    // link's own opening brace.
    EXPECT_EQ(body.mid(links[0].first - 4, 4), "\\W}{" ) << "right after the tag";
    EXPECT_TRUE(body.contains("\\T}old")) << body.constData();
    D->Undo(false);
    EXPECT_EQ(MarkingBytes(notes), notesBefore);
}

TEST_F(FacsimileMarking, FindingTheLinkAtAPoint)
{
    TDatei* first = Edition("alpha beta\r\n");
    TDatei* second = Edition("gamma delta\r\n");
    // Makes a link to file with the given area and puts it into a new entry for word. The four
    // calls below use different parts or words, so each gets a fresh entry and a position that can
    // be inserted at.
    const auto put = [&](TDatei* D, int notesPart, int word, const TPolygonArray& area, const QString& file) {
        TNotFile& part = *D->Format->NotFile(notesPart);
        std::unique_ptr<TGraphicLink> link = MakeGraphicLink(&part, file, area, QString());
        const int32_t at = part.NewReference(0, word, word, false, 0);
        link->InsertNew(at);
    };
    put(first, 1, 0, {MarkingRect(0, 0, 100, 100)}, FPicture);
    put(second, 1, 1, {MarkingRect(50, 50, 150, 150)}, FPicture);
    // This area covers the whole picture and would win each search by position, but it belongs to
    // another file name.
    put(second, 2, 0, {MarkingRect(0, 0, 400, 300)}, FPicture + QStringLiteral("x"));
    put(first, 2, 1, {MarkingRect(300, 200, 350, 250)}, QString(FPicture).replace(u'/', u'\\'));

    QStringList synchronised;
    SetDateiWindows(std::make_unique<TMarkingSyncRecorder>(synchronised));
    Viewer->SetActivity(TFrmGraphics::FindLink);
    // The point 60,60 lies in the first area, 0 to 100, and also in the second, 50 to 150, so the
    // order of the documents decides.
    Drag({60, 60}, {60, 60}, Qt::ControlModifier);
    EXPECT_EQ(Viewer->Selection(), TPolygonArray({MarkingRect(0, 0, 100, 100)})) << "first in list order";
    EXPECT_EQ(Viewer->LastTargetFile(), first->Format->NotFile(1));

    // The same point again, but now the search begins with the part set here, so the other of the
    // two areas is found.
    Viewer->SetLastTargetFile(second->Format->NotFile(1));
    ASSERT_TRUE(Viewer->FindLinkAt({60, 60}));
    EXPECT_EQ(Viewer->Selection(), TPolygonArray({MarkingRect(50, 50, 150, 150)})) << "the last target first";

    // No area of this picture contains 390,290. The one ending at 350,250 is 40 pixels away in
    // both directions, while the one ending at 150,150 is 240 and 140 away, so the first is taken.
    ASSERT_TRUE(Viewer->FindLinkAt({390, 290}));
    EXPECT_EQ(Viewer->Selection(), TPolygonArray({MarkingRect(300, 200, 350, 250)}))
        << "the nearest outline; a name written with \\ counts, another file does not";
    TNotFile& found = *first->Format->NotFile(2);
    EXPECT_EQ(Viewer->LastTargetFile(), &found);
    auto* window = dynamic_cast<TDChild*>(found.Wnd);
    ASSERT_NE(window, nullptr);
    const int32_t field = MarkingLinks(found)[0].first;
    // The caret has to stand within the link's field, between its opening and its closing tag.
    EXPECT_GE(window->GetPosCaret(), field);
    EXPECT_LE(window->GetPosCaret(), found.Search(field, "\\T}"));
    TTxtFile& M = *first->Format->TxtFile;
    EXPECT_TRUE(synchronised.contains(QStringLiteral("main text 1"))) << synchronised.join(u'|').toStdString();
    ASSERT_NE(Fx.Host().MdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(Fx.Host().MdiArea()->activeSubWindow()->widget(), dynamic_cast<QWidget*>(M.Wnd));
}

TEST_F(FacsimileMarking, MarkingDragScrollsPastTheEdge)
{
    // At zoom 4 the picture measures 1600 x 1200, more than the viewer shows, so there is room to
    // scroll.
    Viewer->SetZoom(4.0);
    Viewer->SetActivity(TFrmGraphics::MarkRectangles);
    const QSize client = Viewer->ScrollBox()->viewport()->size();
    QTest::mousePress(Viewer->PictureBox(), Qt::LeftButton, Qt::NoModifier, {100, 100});
    const QPoint beyond(client.width() + 150, client.height() + 40);
    // The event is built by hand so that it reports the left button as held during the move, which
    // makes it part of the drag.
    QMouseEvent move(QEvent::MouseMove, beyond, Viewer->PictureBox()->mapToGlobal(beyond), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Viewer->PictureBox(), &move);
    // The view scrolls by exactly the distance the mouse is beyond the edge: 150 to the right and
    // 40 down.
    EXPECT_EQ(Viewer->Scroll(), QPoint(150, 40));
    QTest::mouseRelease(Viewer->PictureBox(), Qt::LeftButton, Qt::NoModifier, beyond);
    // The start 100,100 divided by 4 is 25,25. The far corner comes from the point beyond the
    // edge, divided in the same way and rounded with RoundFacsimile, so the rectangle reaches into
    // the part scrolled into view.
    EXPECT_EQ(Viewer->Selection(), TPolygonArray({MarkingRect(25, 25, RoundFacsimile(beyond.x() / 4.0),
                                                              RoundFacsimile(beyond.y() / 4.0))}));
}
