/*
 * Checks the dialog that asks for the name of a new template. It lists the template files of a
 * folder by name without extension, and the name typed or picked there ends up in the model.
 */
#include "dialogs/templates/TSaveTemplateDlg.h"

#include "dialogs/DialogTestSupport.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(TSaveTemplateDlg, ListsTheTemplatesWithTheirDates)
{
    TDialogTest t;
    WriteAll(t.Templates() + "Letters.qrx", "x");
    WriteAll(t.Templates() + "Edition.qrx", "x");
    // The extension is matched in exact case, so this file is left out just like the text file.
    WriteAll(t.Templates() + "Upper.QRX", "x");
    WriteAll(t.Templates() + "notes.txt", "x");
    TSaveTemplateDlg dlg(nullptr, t.Templates());
    dlg.show();
    EXPECT_EQ(Captions(*dlg.LV), QStringList({"Edition", "Letters"}));
    // Only the presence of the tool tip is checked, as the file dates differ from run to run.
    EXPECT_FALSE(dlg.LV->item(0)->toolTip().isEmpty());
    EXPECT_EQ(dlg.windowTitle(), "Save As Document Template");
}

// A folder that does not exist gives an empty list and no failure.
TEST(TSaveTemplateDlg, MissingFolderListsNothing)
{
    TDialogTest t;
    TSaveTemplateDlg dlg(nullptr, t.Test().TempFolder() + "/nowhere/");
    dlg.show();
    EXPECT_EQ(dlg.LV->count(), 0);
}

TEST(TSaveTemplateDlg, ChosenOrTypedNameIsTheResult)
{
    TDialogTest t;
    WriteAll(t.Templates() + "Edition.qrx", "x");
    {
        TSaveTemplateDlg dlg(nullptr, t.Templates());
        dlg.show();
        // A click copies the caption into the name field, where typing can still replace it.
        QTest::mouseClick(dlg.LV->viewport(), Qt::LeftButton, {}, dlg.LV->visualItemRect(dlg.LV->item(0)).center());
        EXPECT_EQ(dlg.EName->text(), "Edition");
        dlg.EName->clear();
        QTest::keyClicks(dlg.EName, "New one");
        QTest::mouseClick(dlg.BOK, Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.Model().Name, "New one");
    }
    {
        TSaveTemplateDlg dlg(nullptr, t.Templates());
        dlg.show();
        const QPoint at = dlg.LV->visualItemRect(dlg.LV->item(0)).center();
        QTest::mouseClick(dlg.LV->viewport(), Qt::LeftButton, {}, at);
        // The double click accepts the dialog by itself, with the clicked template as the name and
        // without the OK button.
        QTest::mouseDClick(dlg.LV->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.Model().Name, "Edition");
    }
    {
        TSaveTemplateDlg dlg(nullptr, t.Templates());
        dlg.show();
        QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
}
