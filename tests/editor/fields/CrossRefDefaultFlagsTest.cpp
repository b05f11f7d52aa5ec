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
    // Whether the block made for pasting holds the reference's opening with the flags.
    const auto holds = [](const TClipboardHandle& block, uint16_t flags) {
        return block != nullptr && block->contains("{R" + TDCFile::FlagToStr(flags) + "1-2\\");
    };
    EXPECT_TRUE(holds(t.CreateCrossRefHandle(M, N), 0x00));

    MakeDefaultFrom(0x00);
    EXPECT_TRUE(holds(t.CreateCrossRefHandle(M, N), 0x26));
    EXPECT_TRUE(holds(t.CreatePageRefHandle(N, M), 0x10));

    MakeDefaultFrom(0x10);
    EXPECT_TRUE(holds(t.CreatePageRefHandle(N, M), 0x32));
    EXPECT_TRUE(holds(t.CreateCrossRefHandle(M, N), 0x26));
}
