#include "tests/editor/DChildTestSupport.h"
#include "tests/editor/ModalDialogSupport.h"

#include "dialogs/launchers/DialogLaunchers.h"
#include "dialogs/referenceflags/TLineReferenceFlgDlg.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/fields/TEditorFieldServices.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// "Make Default" on a reference of the kind, with its three boxes checked.
void MakeDefaultFrom(uint16_t flags)
{
    uint16_t raster = 0xFFFF;
    WhenOpen<TLineReferenceFlgDlg>([](TLineReferenceFlgDlg& dlg) {
        dlg.BForceShow->setChecked(true);
        dlg.BWithLines->setChecked(true);
        dlg.BNoChapter->setChecked(true);
        dlg.BMakeDefault->setChecked(true);
        dlg.OKBtn->click();
    });
    EXPECT_EQ(ExecuteLineReferenceFlgDlg(nullptr, flags, raster), QDialog::Accepted);
}

}  // namespace

// The default words "Make Default" stores are what the next copied cross
// reference (and page reference) carries; bit 4 never reaches a page one.
TEST(CrossRefDefaultFlags, MakeDefaultReachesTheNextCopiedReference)
{
    TDChildFixture fx;
    TFieldServices::Install(std::make_unique<TEditorFieldServices>());
    TDatei* D = fx.MakeDocument("zero one two three\r\n");
    TTxtFile& t = *D->Format->TxtFile;
    t.ChapterAndLine = 0;
    const int32_t N = t.Wort2Pos(1), M = t.Wort2Pos(2) + 1;
    const auto tagOf = [](const TClipboardHandle& block) {
        return block ? block->left(block->indexOf('\\')) : QByteArray();
    };
    EXPECT_EQ(tagOf(t.CreateCrossRefHandle(M, N)), "{R" + TDCFile::FlagToStr(0x00) + "1-2");

    MakeDefaultFrom(0x00);
    EXPECT_EQ(tagOf(t.CreateCrossRefHandle(M, N)), "{R" + TDCFile::FlagToStr(0x26) + "1-2");
    EXPECT_EQ(tagOf(t.CreatePageRefHandle(N, M)), "{R" + TDCFile::FlagToStr(0x10) + "1-2");

    MakeDefaultFrom(0x10);
    EXPECT_EQ(tagOf(t.CreatePageRefHandle(N, M)), "{R" + TDCFile::FlagToStr(0x32) + "1-2");
    EXPECT_EQ(tagOf(t.CreateCrossRefHandle(M, N)), "{R" + TDCFile::FlagToStr(0x26) + "1-2");
}
