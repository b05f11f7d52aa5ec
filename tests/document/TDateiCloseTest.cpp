#include "document/TDatei.h"

#include "DocumentTestSupport.h"
#include "document/TDateien.h"
#include "platform/ModalCounts.h"

#include <gtest/gtest.h>

// A long operation may be working on the document behind its progress
// dialog: an unforced close waits for it, without asking anything; a forced
// one goes ahead.
TEST(TDateiClose, RefusedWhileProgressDialogOpenUnlessForced)
{
    TDocumentTest t;
    TDatei* D = TDatei::Open(t.Write("Doc.qrx", TextContainer(GoldenParts())), nullptr, false);
    ASSERT_NE(D, nullptr);
    D->IsDirty = true;
    RaiseProcDlgCount();
    EXPECT_FALSE(D->CanFileClose(false));
    EXPECT_FALSE(D->M_Close(false));
    EXPECT_TRUE(t.UI().FBoxes.empty());
    LowerProcDlgCount();
    t.UI().FAnswers = {MsgBox::IdCancel};
    EXPECT_FALSE(D->CanFileClose(false));  // now the save question comes
    EXPECT_EQ(t.UI().FBoxes.size(), 1u);
    RaiseProcDlgCount();
    D->IsDirty = false;
    EXPECT_TRUE(D->M_Close(true));
    LowerProcDlgCount();
}
