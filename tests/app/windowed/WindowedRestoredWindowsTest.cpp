#include "app/mainwindow/TMainForm.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "support/TestSupport.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A copy of the sample whose apparatus and notes windows were open, each at
// a place of its own.
void SaveWithPartWindows(const QString& file, const QRect& apparatus, const QRect& notes)
{
    TWindowedStart start;
    ASSERT_TRUE(QFile::copy(SamplePath(), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    TDatei* D = Dateien().Get(file, false, nullptr);
    ASSERT_NE(D, nullptr);
    for (const auto& [part, r] : {std::pair<TDCFile*, QRect>{D->Format->AppFile(1), apparatus},
                                  std::pair<TDCFile*, QRect>{D->Format->NotFile(1), notes}}) {
        ASSERT_NE(part, nullptr);
        part->WndOpen = true;
        part->rectWnd = TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }
    D->IsDirty = true;
    ASSERT_TRUE(D->M_Save());
}

QMdiSubWindow* WindowOf(TMainForm& form, const QString& titleEnd)
{
    for (QMdiSubWindow* sub : form.MdiArea()->subWindowList())
        if (sub->windowTitle().startsWith(QStringLiteral("Sample - ") + titleEnd))
            return sub;
    return nullptr;
}

QRect PlaceOf(TMainForm& form, const QString& titleEnd)
{
    const QMdiSubWindow* sub = WindowOf(form, titleEnd);
    return sub != nullptr ? sub->geometry() : QRect();
}

}  // namespace

// Maximised, the main window gets its size from the window system only
// after its first show, where the documents named at the start open: their
// windows were kept inside the small window of before, squeezed into its
// top left corner one on another, under the main text's window.
TEST(WindowedRestoredWindows, TakeTheirStoredPlacesInTheMaximizedMainWindow)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Sample.qrx"));
    const QRect apparatus(56, 56, 500, 300);
    const QRect notes(28, 28, 500, 300);
    SaveWithPartWindows(file, apparatus, notes);
    TWindowedStart start({file});
    start.Form().show();
    ASSERT_TRUE(start.Form().isMaximized());
    EXPECT_EQ(PlaceOf(start.Form(), QStringLiteral("Apparatus")), apparatus);
    EXPECT_EQ(PlaceOf(start.Form(), QStringLiteral("Notes")), notes);
}

// A window moved out of another's way, not resized, came back where it lay
// before the move, under the other again. Minimised after the move, it
// keeps that place, not its icon's.
TEST(WindowedRestoredWindows, AMovedWindowComesBackWhereItWasMoved)
{
    for (const bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "minimised after the move" : "moved");
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("Sample.qrx"));
        SaveWithPartWindows(file, QRect(56, 56, 500, 300), QRect(28, 28, 500, 300));
        const QRect moved(200, 100, 500, 300);
        {
            TWindowedStart start({file});
            start.Form().show();
            QMdiSubWindow* notes = WindowOf(start.Form(), QStringLiteral("Notes"));
            ASSERT_NE(notes, nullptr);
            notes->move(moved.topLeft());
            if (minimised)
                notes->showMinimized();
            TDatei* D = Dateien().Get(file, false, nullptr);
            ASSERT_NE(D, nullptr);
            D->IsDirty = true;
            ASSERT_TRUE(D->M_Save());
        }
        TWindowedStart start({file});
        start.Form().show();
        EXPECT_EQ(PlaceOf(start.Form(), QStringLiteral("Notes")), moved);
        EXPECT_EQ(PlaceOf(start.Form(), QStringLiteral("Apparatus")), QRect(56, 56, 500, 300));
    }
}
