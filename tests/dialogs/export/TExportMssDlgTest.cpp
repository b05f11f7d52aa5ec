/*
 * Checks the dialog that exports single witnesses of a document to files: which witnesses it
 * gathers, how OK behaves, and which file names and types result. Each test writes a small
 * document, opens it and builds the dialog on it; settings that matter are saved before that,
 * because the dialog takes them over when it is constructed. Pressing OK with a witness chosen
 * opens a modal file dialog, so the tests queue a timer beforehand that answers it from inside its
 * own event loop.
 */
#include "dialogs/export/TExportMssDlg.h"

#include "dialogs/DialogTestSupport.h"
#include "document/TDatei.h"
#include "support/TestSupport.h"
#include "tests/document/DocumentTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int32_t ExportMssDlgAnsiText = 3;  // the third type: 8-bit text

// Opens a document with three sigla: A stands for witness 1, B for witness 2, and C for the two
// witnesses 3 and 7. Three list entries thus make four witnesses. The result can be null, which
// the callers rule out before they use it.
TDatei* ExportMssDlgDocument(TDocumentTest& test)
{
    const QList<std::pair<QByteArray, QByteArray>> parts{
        {"Format", "\\Version=100400\\nNotes=1\\nApparatus=1"},
        {"Sigla", "N|I1|TA|M1|N|I2|TB|M2|N|I3|TC|M3|M7"},
        {"Text", "a b c{S\\\\S}\r\n"},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", "\r\n"},
        {"Apparatus1", "\r\n"},
    };
    return TDatei::Open(test.Write(QStringLiteral("doc.qrx"), TextContainer(parts)), nullptr, false);
}

}  // namespace

TEST(TExportMssDlg, MemoAndSelectedSiglaGiveTheWitnesses)
{
    EnsureApplication();
    TDocumentTest test;
    TDatei* D = ExportMssDlgDocument(test);
    ASSERT_NE(D, nullptr);
    {
        TExportMssDlg all(nullptr, *D);
        EXPECT_EQ(all.LBSigla->count(), 3);
        EXPECT_EQ(all.LBSigla->selectedItems().size(), 3) << "every siglum is selected at first";
        EXPECT_EQ(all.nMss(), 4);
    }
    TExportMssDlg dlg(nullptr, *D);
    dlg.LBSigla->clearSelection();
    // The memo comes first and yields 2 and 5, the letter after the 5 not being part of the
    // number. Siglum B would add 2 again and is dropped, then C adds 3 and 7, so the order is 2,
    // 5, 3, 7.
    dlg.EMss->setPlainText(QStringLiteral("2 5a"));
    dlg.LBSigla->item(1)->setSelected(true);
    dlg.LBSigla->item(2)->setSelected(true);
    ASSERT_EQ(dlg.nMss(), 4);
    std::vector<uint32_t> numbers;
    for (const TBlockMs& ms : dlg.Mss())
        numbers.push_back(ms.Ms);
    EXPECT_EQ(numbers, (std::vector<uint32_t>{2, 5, 3, 7})) << "witness 2 counts once";
    // OK has not been pressed, and neither 0 nor 9 is among the witnesses. Such a lookup gives an
    // empty name or -1 instead of failing.
    EXPECT_EQ(dlg.GetFileName(0), QString());
    EXPECT_EQ(dlg.GetFileFilter(9), -1);
}

TEST(TExportMssDlg, NothingChosenIsNoWitness)
{
    EnsureApplication();
    TDocumentTest test;
    TDatei* D = ExportMssDlgDocument(test);
    ASSERT_NE(D, nullptr);
    TExportMssDlg dlg(nullptr, *D);
    // Needed because a new dialog starts with every siglum selected; the memo is left empty.
    dlg.LBSigla->clearSelection();
    EXPECT_EQ(dlg.nMss(), 0);
}

// Regression: OK with no witness chosen closed the dialog and exported
// nothing without a word. It says so and stays open; a witness chosen then
// is exported.
TEST(TExportMssDlg, OkWithoutAWitnessSaysSoAndStaysOpen)
{
    EnsureApplication();
    TDocumentTest test;
    TDatei* D = ExportMssDlgDocument(test);
    ASSERT_NE(D, nullptr);
    TExportMssDlg dlg(nullptr, *D);
    // Automatic names mean that a single file dialog is expected once a witness is chosen.
    dlg.BAutoFilenames->setChecked(true);
    dlg.LBSigla->clearSelection();
    dlg.show();
    dlg.OKButton->click();
    ASSERT_EQ(test.UI().FBoxes.size(), 1u);
    EXPECT_TRUE(test.UI().FBoxes[0].text.startsWith(QStringLiteral("No witness is chosen.")))
        << test.UI().FBoxes[0].text.toStdString();
    EXPECT_TRUE(dlg.isVisible());
    // Rejected is also the result of a dialog that has not been finished, so it shows that OK was
    // not accepted; the visibility check above shows that the dialog is still open.
    EXPECT_EQ(dlg.result(), int(QDialog::Rejected));
    EXPECT_TRUE(dlg.Choices().empty());

    dlg.LBSigla->item(0)->setSelected(true);
    // Has to be queued before the click, which does not return while the file dialog is open. The
    // accept slot is called by name because QFileDialog makes it protected.
    QTimer::singleShot(0, [] {
        if (auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            QMetaObject::invokeMethod(files, "accept");
    });
    dlg.OKButton->click();
    ASSERT_EQ(dlg.Choices().size(), 1u);
    // Compares just the six characters up to the dot, since the extension depends on the file
    // type, which this test does not set.
    EXPECT_EQ(QFileInfo(dlg.GetFileName(1)).fileName().left(6), QStringLiteral("doc_A."));
}

TEST(TExportMssDlg, CheckBoxesComeFromTheSettings)
{
    EnsureApplication();
    TDocumentTest test;
    TDatei* D = ExportMssDlgDocument(test);
    ASSERT_NE(D, nullptr);
    TExportMssSettings settings;
    // Just this setting is changed. The overwrite box keeps its default and must come up checked,
    // so the two boxes cannot be mixed up unnoticed.
    settings.AutoFilenames = false;
    settings.Save();
    TExportMssDlg dlg(nullptr, *D);
    EXPECT_FALSE(dlg.BAutoFilenames->isChecked());
    EXPECT_TRUE(dlg.BNoOverwritePrompt->isChecked());
}

// The save dialog of a witness proposed and wrote "doc_A.qrx" whatever type
// was chosen, kept from the last time or changed in the dialog: the
// extension follows the type, for the automatic names after it too. The
// type with two blanks in its name came back as a document.
TEST(TExportMssDlg, TheFileExtensionFollowsTheChosenType)
{
    EnsureApplication();
    TDocumentTest test;
    TDatei* D = ExportMssDlgDocument(test);
    ASSERT_NE(D, nullptr);
    // The first four cases keep each stored type as it is, the others switch away from it in the
    // file dialog. Both text types end in txt, so the extension alone cannot tell them apart and
    // the file type is compared as well.
    const struct {
        int32_t kept;        // the type the settings kept
        const char* chosen;  // the type chosen in the dialog; none: the kept one
        const char* extension;
        int32_t fileType;    // TExportMssChoice
    } cases[] = {
        {0, nullptr, "qrx", TExportMssChoice::Document},
        {1, nullptr, "txt", TExportMssChoice::UnicodeText},
        {2, nullptr, "txt", ExportMssDlgAnsiText},
        {3, nullptr, "xml", TExportMssChoice::TEI},
        {0, "Unicode Text (*.txt)", "txt", TExportMssChoice::UnicodeText},
        {0, "Ansi Text (*.txt)", "txt", ExportMssDlgAnsiText},
        {1, "XML (*.xml)", "xml", TExportMssChoice::TEI},
        {3, "Lectiora (*.qrx)", "qrx", TExportMssChoice::Document},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kept) + " " + (c.chosen != nullptr ? c.chosen : "kept"));
        TExportMssSettings settings;
        settings.FileType = c.kept;
        settings.Save();
        TExportMssDlg dlg(nullptr, *D);
        dlg.BAutoFilenames->setChecked(true);
        dlg.LBSigla->clearSelection();
        dlg.LBSigla->item(0)->setSelected(true);
        // The second witness tests the automatic name: the file dialog is answered once, for A,
        // and B must take over its extension and type. The timer fires a single time, so a second
        // file dialog would stay open and block the test.
        dlg.LBSigla->item(1)->setSelected(true);
        const char* chosen = c.chosen;
        QTimer::singleShot(0, [chosen] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // A failure here leaves just the lambda; the test itself goes on after the click.
            ASSERT_NE(files, nullptr);
            if (chosen != nullptr) {  // as the user's choice in the list of types
                files->selectNameFilter(QLatin1String(chosen));
                // Selecting a filter from code does not send this signal, which a choice by the
                // user does, so it is sent by hand.
                emit files->filterSelected(QLatin1String(chosen));
            }
            QMetaObject::invokeMethod(files, "accept");
        });
        dlg.OKButton->click();
        const QString extension = QLatin1String(c.extension);
        EXPECT_EQ(QFileInfo(dlg.GetFileName(1)).fileName(), QStringLiteral("doc_A.") + extension);
        EXPECT_EQ(QFileInfo(dlg.GetFileName(2)).fileName(), QStringLiteral("doc_B.") + extension);
        EXPECT_EQ(dlg.GetFileFilter(1), c.fileType);
        EXPECT_EQ(dlg.GetFileFilter(2), c.fileType);
    }
}
