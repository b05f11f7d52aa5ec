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

// Closing an imported text asked whether to save a file in the temporary
// folder; a document never saved is asked about by the name its windows
// show, a saved one by its path.
TEST(TDateiClose, SaveQuestionNamesTheDocumentAsItsWindowsDo)
{
    TDocumentTest t;
    TDatei* untitled = TDatei::M_New(false);
    ASSERT_NE(untitled, nullptr);
    untitled->IsDirty = true;
    t.UI().FAnswers = {MsgBox::IdCancel};
    EXPECT_FALSE(untitled->CanFileClose(false));
    ASSERT_EQ(t.UI().FBoxes.size(), 1u);
    EXPECT_EQ(t.UI().FBoxes[0].text, QStringLiteral("Do you want to save \n") + untitled->Caption() + QStringLiteral("?"));
    EXPECT_FALSE(t.UI().FBoxes[0].text.contains(u'/'));
    untitled->IsDirty = false;
    EXPECT_TRUE(untitled->M_Close(true));

    TDatei* saved = TDatei::Open(t.Write("Doc.qrx", TextContainer(GoldenParts())), nullptr, false);
    ASSERT_NE(saved, nullptr);
    saved->IsDirty = true;
    t.UI().FAnswers = {MsgBox::IdCancel};
    EXPECT_FALSE(saved->CanFileClose(false));
    ASSERT_EQ(t.UI().FBoxes.size(), 2u);
    EXPECT_EQ(t.UI().FBoxes[1].text, QStringLiteral("Do you want to save \n") + saved->PathName() + QStringLiteral("?"));
    saved->IsDirty = false;
    EXPECT_TRUE(saved->M_Close(true));
}
