// Transliterating the selection from the window's command: the dialog
// offers the table in use, the chosen name is recorded with the replay
// command and the part transliterates the selection in one undo step.
#include "tests/editor/DChildTestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include "core/TQRXMainBasic.h"
#include "dialogs/transliteration/TTransliterationDlg.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/text/find/TTextSearchServices.h"
#include "document/text/find/TTransliteration.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndoSteps.h"
#include "editor/commands/TEditorCommandOps.h"
#include "editor/window/TDChild.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {


// The stored bytes of the part's first paragraph.
QByteArray FirstParagraph(TDCFile& part)
{
    QByteArray bytes(part.PosLast() + 2, '\0');
    bytes.truncate(part.GetString(1, part.PosLast() - 4, bytes.data()));
    return bytes.left(bytes.indexOf("\r\n"));
}

class TransliterateSelectionCommand : public testing::Test {
protected:
    void SetUp() override
    {
        TDChildCommandOps::Install(std::make_unique<TEditorCommandOps>());
        TextSearchServices().LoadTransliterationFn = LoadGlobalTransliteration;
        F.Context().Context().SetDataFolder(F.Context().TempFolder());
        const QString folder = F.Context().TempFolder() + QStringLiteral("/Translit/");
        QDir().mkpath(folder);
        WriteAll(folder + "Greek.txt", "\xEF\xBB\xBF" "a\t\xCE\xB1\r\nb\t\xCE\xB2\r\n");
        WriteAll(folder + "Upper.txt", "a\tA\r\n");
    }
    void TearDown() override
    {
        for (TDatei* D : Dateien().GetAll())
            D->CloseWithoutSaving();
        TDChildCommandOps::Install(nullptr);
        TextSearchServices().LoadTransliterationFn = nullptr;
    }
    TDChildFixture F;
};

}  // namespace

TEST_F(TransliterateSelectionCommand, OffersTheTableInUseAndRecordsTheChoice)
{
    TDatei* D = F.MakeDocument("abc abc\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    TPerformingMain main(F.Host(), W);
    F.Host().Main = &main;
    TDCFile& part = *W.File();
    Transliteration().SetTableName("Upper");
    const int32_t start = part.Search(0, "abc");
    W.SetCaretMark(start + 3, start);  // the first word
    QString offered;
    WhenOpen<TTransliterationDlg>([&offered](TTransliterationDlg& dlg) {
        offered = dlg.CBTrans->currentText();
        dlg.CBTrans->setCurrentIndex(dlg.CBTrans->findText("Greek"));
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    });
    W.WMCommand(41282, 0);
    EXPECT_EQ(offered, "Upper");
    EXPECT_EQ(FirstParagraph(part), "\xCE\xB1\xCE\xB2" "c abc");
    EXPECT_EQ(F.Host().Recorded, QStringList{"repeatable 41283 kind 7"});
    ASSERT_FALSE(F.Host().Macro.empty());
    EXPECT_EQ(ArgString(F.Host().Macro.back().data), "Greek");
    EXPECT_EQ(D->GetUndoID(0), TUndoSteps::Transliterate);
    F.Host().Main = nullptr;
}

// Without a selection no dialog opens; Cancel changes nothing; the replay
// command takes its name from the argument.
TEST_F(TransliterateSelectionCommand, NothingWithoutSelectionOrOnCancel)
{
    TDatei* D = F.MakeDocument("abc\r\n");
    TDChild& W = TDChildFixture::Window(*D);
    TDCFile& part = *W.File();
    const int32_t start = part.Search(0, "abc");
    W.SetCaretMark(start, -1);
    W.WMCommand(41282, 0);  // a dialog would block here
    W.SetCaretMark(start + 3, start);
    WhenOpen<TTransliterationDlg>([](TTransliterationDlg& dlg) { dlg.reject(); });
    W.WMCommand(41282, 0);
    EXPECT_EQ(FirstParagraph(part), "abc");
    EXPECT_TRUE(F.Host().Recorded.isEmpty());
    W.WMCommand(41283, QString("Upper"));
    EXPECT_EQ(FirstParagraph(part), "Abc");
}
