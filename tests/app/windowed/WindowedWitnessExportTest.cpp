// Exporting the text of a witness from a document being edited, in the
// windowed program: the export reads the document and leaves its undo
// history as it was.
#include "core/TPreferences.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TExportMssChoice.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/window/TDChild.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/TWindowedStart.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Collects the step IDs from index 0 until GetUndoID turns negative, so two results are equal only
// when number, order and IDs of the steps agree.
std::vector<int32_t> WitnessExportUndoSteps(TDatei& D)
{
    std::vector<int32_t> steps;
    for (int32_t i = 0; D.GetUndoID(i) >= 0; ++i)
        steps.push_back(D.GetUndoID(i));
    return steps;
}

}  // namespace

// An export only reads the document: the undo list keeps its steps, by the
// call and by the menu item with its dialogs, and no step that undoes
// nothing is added.
TEST(WindowedWitnessExport, TheExportLeavesTheUndoStepsAsTheyWere)
{
    TWindowedStart start;
    const QString copy = start.Context().TempFolder() + QStringLiteral("/edition.qrx");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/witnesses/critical-edition.qrx"), copy));
    // QFile::copy carries the source's permissions over, so a read-only test file would otherwise
    // give a read-only copy.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    TDatei* D = Dateien().Get(copy, true, nullptr);
    ASSERT_NE(D, nullptr);
    auto* W = dynamic_cast<TDChild*>(D->Format->TxtFile->Wnd);
    ASSERT_NE(W, nullptr);
    W->SetCaretMark(1, -1);
    QTest::keyClicks(W->Client(), QStringLiteral("Vier "));
    QApplication::processEvents();
    Preferences().OpenExportedFile = false;
    std::vector<TBlockMs> witness;
    // The first siglum's manuscripts supply the witness; witness[0] is read in the loop below, so
    // an empty list must stop the test here.
    UniteBlockMss(witness, D->Format->Sigla.at(0).Mss);
    ASSERT_FALSE(witness.empty());
    const std::vector<int32_t> before = WitnessExportUndoSteps(*D);
    // With no step on the list, the comparisons below could not show that existing steps survive
    // an export.
    ASSERT_FALSE(before.empty()) << "the typing is a step";
    struct {
        const char* name;
        int32_t filter;
        const char* file;
    } kinds[] = {
        {"document", TExportMssChoice::Document, "/A.qrx"},
        {"Unicode text", TExportMssChoice::UnicodeText, "/A.txt"},
        {"TEI", TExportMssChoice::TEI, "/A.xml"},
    };
    // Each format is compared with the same list from before the first export, after pending
    // events have run, so a step added late is caught too.
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        EXPECT_TRUE(D->ExportMss(kind.filter, start.Context().TempFolder() + QLatin1String(kind.file), witness[0]));
        QApplication::processEvents();
        EXPECT_EQ(WitnessExportUndoSteps(*D), before);
    }

    SCOPED_TRACE("File > Export > Manuscripts... with its dialogs");
    const QString chosen = start.Context().TempFolder() + QStringLiteral("/B.qrx");
    // Queued before the menu item is triggered, because the modal dialog holds up the test's own
    // code; the timer fires inside the dialog's event loop and fills it in from there.
    QTimer::singleShot(0, [&chosen] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->objectName(), QStringLiteral("ExportMssDlg"));
        dialog->findChild<QPlainTextEdit*>(QStringLiteral("EMss"))->setPlainText(QStringLiteral("B"));
        // Queued before OK is clicked for the same reason: the click leads to the file dialog,
        // whose event loop then runs this inner step.
        QTimer::singleShot(0, [&chosen] {
            auto* save = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(save, nullptr);
            save->selectFile(chosen);
            // accept is protected in QFileDialog, so it is invoked by name through the
            // meta-object.
            QMetaObject::invokeMethod(save, "accept");
        });
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text().contains(QStringLiteral("OK")))
                button->click();
    });
    TriggerMenuItem(start.Form(), "FileExportManuscript");
    QApplication::processEvents();
    EXPECT_TRUE(QFile::exists(chosen));
    // The list from before the three direct calls still has to match, so the dialog route may not
    // add a step either.
    EXPECT_EQ(WitnessExportUndoSteps(*D), before);
    Preferences().OpenExportedFile = true;
}
