/*
 * Checks the variants of the font dialog for drop capitals and for relative formats, and the spin
 * edit they use. The dialog tests open a dialog on a small record, set the controls directly, call
 * DoOK and look at the record. Values are written together on success, and a single wrong entry
 * leaves the record untouched. The spin edit can be empty, which means not set and is kept apart
 * from any number.
 */
#include "dialogs/fontparagraph/TDropCapDlg.h"

#include "dialogs/DialogTestSupport.h"
#include "dialogs/fontparagraph/TSchriftDlgRelative.h"
#include "dialogs/fontparagraph/TUnderlineCombo.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using FormatAlgebra::NotSetInt;

namespace {

// A style takes two bits in Flags, the lower for on and the upper for off, so 0x4 is bold switched
// on. Tests also call this again to get an unchanged copy for comparison, so it has to return
// equal values each time.
TDropCap SomeDropCap()
{
    TDropCap d;
    d.Lines = 3;
    d.NID = 0;
    d.Flags = 0x4 | 0x100;
    d.OTFlags.SetOTFlag(4, 1);
    d.Wide = 12;
    return d;
}

}  // namespace

TEST(TDropCapDlg, ShowsOnlyWhatADropCapitalCarries)
{
    TDialogTest t;
    TDropCap dropCap = SomeDropCap();
    TDropCapDlg dlg(nullptr, dropCap, 0, 1);
    EXPECT_EQ(dlg.windowTitle(), "Drop Capital");
    for (QWidget* hidden : std::initializer_list<QWidget*>{dlg.CBSize, dlg.CBPosition, dlg.CBLang, dlg.CBUnderline,
                                                           dlg.CBUnderlineOffset, dlg.BColor,
                                                           dlg.AttributeBox(TSchrift::fsHidden),
                                                           dlg.AttributeBox(TSchrift::fsSuperscript),
                                                           dlg.AttributeBox(TSchrift::fsSubscript)})
        EXPECT_FALSE(hidden->isVisibleTo(&dlg)) << hidden->objectName().toStdString();
    for (QWidget* shown : std::initializer_list<QWidget*>{dlg.CBFont, dlg.CBSpacing, dlg.GBOpenType, dlg.SELines,
                                                          dlg.AttributeBox(TSchrift::fsBold),
                                                          dlg.AttributeBox(TSchrift::fsNoDiacritics)})
        EXPECT_TRUE(shown->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.SELines->value(), 3);
    dlg.SELines->setValue(12);
    EXPECT_EQ(dlg.SELines->value(), 8);  // at most 8 lines
}

// Bold goes from on (0x4) to off (0x8) while 0x100 is kept, slot 4 goes from 1 to 2, and a spacing
// of 2 is stored as 20 tenths. An emptied font name gives a negative NID.
TEST(TDropCapDlg, OKCopiesFontAttributesFeaturesLinesAndSpacing)
{
    TDialogTest t;
    TDropCap dropCap = SomeDropCap();
    TDropCapDlg dlg(nullptr, dropCap, 0, 1);
    dlg.CBFont->setEditText(QString());  // the paragraph's font
    dlg.CBSpacing->setEditText(QStringLiteral("2"));
    dlg.AttributeBox(TSchrift::fsBold)->setCheckState(Qt::Unchecked);
    dlg.CLBOpenType->item(1)->setCheckState(Qt::Unchecked);  // slot 4
    dlg.DoOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dropCap.Lines, 3);  // only the font changed: the height stays
    EXPECT_LT(dropCap.NID, 0);
    EXPECT_EQ(dropCap.Wide, 20);
    EXPECT_EQ(dropCap.Flags, 0x8u | 0x100u);
    EXPECT_EQ(dropCap.OTFlags.GetOTFlag(4), 2u);
}

TEST(TDropCapDlg, WrongSpacingWritesNothing)
{
    TDialogTest t;
    TDropCap dropCap = SomeDropCap();
    TDropCapDlg dlg(nullptr, dropCap, 0, 1);
    dlg.CBSpacing->setEditText(QStringLiteral("999"));
    // Five lines are valid, but the refused spacing has to hold back this change too.
    dlg.SELines->setValue(5);
    dlg.DoOK();
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dropCap.Equals(SomeDropCap()));
    EXPECT_EQ(t.Test().UI().FBoxes.size(), 1u);
}

// Sizes are plain percentages here: a record value of 120 shows as 120, not as 12 points. An
// emptied field is stored as NotSetInt.
TEST(TSchriftDlgRelative, PercentagesMayBeEmpty)
{
    TDialogTest t;
    TSchrift record;
    record.Size = 120;
    record.Pos = -30;
    TSchriftDlgRelative dlg(nullptr, record, 2, 1);
    EXPECT_EQ(dlg.windowTitle(), "Font Format");
    EXPECT_FALSE(dlg.CBSize->isVisibleTo(&dlg));
    EXPECT_TRUE(dlg.SESize->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.SESize->text(), "120");
    EXPECT_TRUE(dlg.SESpacing->IsEmpty());
    dlg.SEPosition->Clear();
    dlg.SESpacing->stepBy(1);  // from empty: the default
    // Below the minimum, yet OK accepts it: the number is clamped where the font dialog's number
    // boxes would refuse it.
    dlg.SEUnderlineOffset->SetText(QStringLiteral("-150"));
    dlg.DoOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(record.Size, 120);
    EXPECT_EQ(record.Pos, NotSetInt);
    EXPECT_EQ(record.Wide, 0);
    EXPECT_EQ(record.UnderlineOffset, -100);  // held to the range
}

// The edit runs from 1 to 300 in steps of 10 with the default 100. One step from empty lands on
// 100, not 110, and three more give 130. Fifty steps down would reach -370 and stop at 1; 295 + 10
// stops at 300.
TEST(TZKSpinEdit, SteppingStartsFromTheDefaultAndStaysInRange)
{
    TDialogTest t;
    TZKSpinEdit edit(nullptr, 1, 300, 10, 100);
    int32_t value = 0;
    EXPECT_FALSE(edit.Value(value));
    edit.stepBy(1);
    EXPECT_EQ(edit.text(), "100");
    edit.stepBy(3);
    EXPECT_EQ(edit.text(), "130");
    edit.stepBy(-50);
    EXPECT_EQ(edit.text(), "1");
    edit.SetValue(295);
    edit.stepBy(1);
    EXPECT_EQ(edit.text(), "300");
    // validate takes both arguments by non-const reference, so they have to be variables.
    QString text = QStringLiteral("12a");
    int pos = 0;
    EXPECT_EQ(edit.validate(text, pos), QValidator::Invalid);
    text.clear();
    EXPECT_EQ(edit.validate(text, pos), QValidator::Acceptable);
}
