#include "dialogs/export/TExportMssDlg.h"

#include "dialogs/DialogTestSupport.h"
#include "document/TDatei.h"
#include "support/TestSupport.h"
#include "tests/document/DocumentTestSupport.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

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
    dlg.EMss->setPlainText(QStringLiteral("2 5a"));
    dlg.LBSigla->item(1)->setSelected(true);
    dlg.LBSigla->item(2)->setSelected(true);
    ASSERT_EQ(dlg.nMss(), 4);
    std::vector<uint32_t> numbers;
    for (const TBlockMs& ms : dlg.Mss())
        numbers.push_back(ms.Ms);
    EXPECT_EQ(numbers, (std::vector<uint32_t>{2, 5, 3, 7})) << "witness 2 counts once";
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
    dlg.LBSigla->clearSelection();
    EXPECT_EQ(dlg.nMss(), 0);
}

TEST(TExportMssDlg, CheckBoxesComeFromTheSettings)
{
    EnsureApplication();
    TDocumentTest test;
    TDatei* D = ExportMssDlgDocument(test);
    ASSERT_NE(D, nullptr);
    TExportMssSettings settings;
    settings.AutoFilenames = false;
    settings.Save();
    TExportMssDlg dlg(nullptr, *D);
    EXPECT_FALSE(dlg.BAutoFilenames->isChecked());
    EXPECT_TRUE(dlg.BNoOverwritePrompt->isChecked());
}
