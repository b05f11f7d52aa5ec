/*
 * Puts pictures into a document through paste and through the insert command, then compares the
 * code in the text with the object in the document's list. Clipboard, Shift key and file dialog
 * are replaced by test data and hooks, so nothing waits for a user. The fixture and the object
 * classes are set up before a window is made.
 */
#include "tests/editor/clipboard/ClipboardTestSupport.h"

#include "core/format/TSchrift.h"
#include "document/objects/TQRXObjects.h"
#include "editor/clipboard/ClipboardFormats.h"
#include "editor/clipboard/TDChildPaste.h"
#include "editor/objects/EditorObjectClasses.h"
#include "editor/objects/InsertObjectCommand.h"
#include "editor/objects/TQRXImageObject.h"
#include "support/Fakes.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Encodes in memory; the same bytes are later compared with what the object returns, so a picture
// must not be encoded anew on its way in.
QByteArray PngBytes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The cast result is dereferenced unchecked, so the window's document must own a TQRXObjects list.
TQRXObjects& ListOf(TClipboardWindow& w)
{
    return *dynamic_cast<TQRXObjects*>(w.D->Objects());
}

bool Paste(TClipboardWindow& w)
{
    TSchrift none;
    none.Undefine();
    return TDChildPaste(w.W).EditPaste(-1, -1, none);
}

}  // namespace

// A picture on the clipboard without any text goes in as an object; a file
// list goes in linked, or embedded with Shift.
TEST(PictureInsert, PasteFromTheClipboard)
{
    TDChildFixture fx;
    InstallEditorObjectClasses();
    QTemporaryDir dir;
    const QByteArray png = PngBytes(QSize(96, 48));
    const QString file = dir.filePath(QStringLiteral("map.png"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png);
    }
    // A bare picture is embedded even without Shift, as it names no file to link to. The two file
    // rows also differ in their ending, with and without a line break, and both must be read.
    struct {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> offered;
        bool shift;
        bool embedded;
    } rows[] = {
        {"picture", {{QStringLiteral("image/png"), png}}, false, true},
        {"file list", {{ClipboardFormats::FileListFormat, QUrl::fromLocalFile(file).toEncoded() + "\r\n"}}, false, false},
        {"file list with Shift", {{ClipboardFormats::FileListFormat, QUrl::fromLocalFile(file).toEncoded()}}, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TClipboardWindow w(fx, "one two\r\n");
        // The hook is static and shared by all image objects, so each row sets it again before
        // pasting.
        TQRXImageObject::ShiftDown() = [&row] { return row.shift; };
        OfferForeign(w.Clip, row.offered);
        w.CaretAfter("one ");
        ASSERT_TRUE(Paste(w));
        // 96 pixels come to 100000 units, which is 10 mm, and 48 pixels to 50000. The scale
        // factors stay at 1 because a fresh picture is shown at its natural size.
        EXPECT_EQ(w.Body(), "one {L1|X100000|Y50000|RX1|RY1\\x\\L}two\r\n");
        TQRXObjects& L = ListOf(w);
        ASSERT_EQ(L.Count(), 1);
        auto& O = static_cast<TQRXImageObject&>(L.Object(0));
        EXPECT_EQ(O.IsLinked(), !row.embedded);
        // Holds for the linked rows too: there the bytes come from the file, which must still
        // exist in the temporary folder.
        EXPECT_EQ(O.PictureBytes(), png);
    }
}

// Insert > Object > Embedded graphic: the chosen file at the caret; a file
// that is no picture is reported and leaves the text alone.
TEST(PictureInsert, InsertCommand)
{
    TDChildFixture fx;
    InstallEditorObjectClasses();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("seal.png"));
    ASSERT_TRUE(QImage::fromData(PngBytes(QSize(48, 48)), "PNG").save(file));
    const QString junk = dir.filePath(QStringLiteral("junk.png"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    TClipboardWindow w(fx, "one two\r\n");
    w.CaretAfter("one ");
    QString chosen = file;
    // The lambda captures chosen by reference, so assigning to that variable changes what the next
    // dialog returns.
    TQRXImageObject::OpenPictureDialog() = [&chosen] { return chosen; };
    ASSERT_TRUE(InsertPictureCommand(w.W, true));
    EXPECT_EQ(w.Body(), "one {L1|X50000|Y50000|RX1|RY1\\x\\L}two\r\n");

    chosen = junk;
    EXPECT_FALSE(InsertPictureCommand(w.W, true));
    // Still the one picture from the first call; the refused file has left no object in the list.
    EXPECT_EQ(ListOf(w).Count(), 1);
    ASSERT_FALSE(fx.Context().UI().FBoxes.empty());
    EXPECT_EQ(fx.Context().UI().FBoxes.back().text, QStringLiteral("Unable to establish the requested object - sorry."));
    // An empty path stands for a cancelled dialog, and the command then returns false.
    chosen.clear();
    EXPECT_FALSE(InsertPictureCommand(w.W, false));
}

// "Paste as" lists the picture formats on offer, metafile, GIF, bitmap.
TEST(PictureInsert, PasteAsListsThePictureFormats)
{
    TDChildFixture fx;
    InstallEditorObjectClasses();
    TClipboardWindow w(fx, "one\r\n");
    // Offered as PNG, GIF, EMF but expected back in another order, so the list does not follow the
    // clipboard. The GIF and EMF data are mere stubs, so a format is listed without its data being
    // decoded.
    OfferForeign(w.Clip, {{QStringLiteral("image/png"), PngBytes(QSize(2, 2))},
                          {QStringLiteral("image/gif"), "GIF89a"},
                          {QStringLiteral("image/x-emf"), "emf"}});
    QStringList list;
    std::vector<QString> formats;
    ListOf(w).GetPasteList(list, formats);
    EXPECT_EQ(list.join('|'), QStringLiteral("Graphic (Enhanced Metafile)|Graphic (GIF)|Graphic (Bitmap)"));
    // Runs parallel to the list of names: the entry at an index is the format to fetch for the
    // name at that index.
    EXPECT_EQ(formats, (std::vector<QString>{QStringLiteral("image/x-emf"), QStringLiteral("image/gif"),
                                             QStringLiteral("image/png")}));
}
