/*
 * Runs each link dialog over the active window and turns its outcome into a bool. The three modal
 * dialogs live on the stack and edit the caller's object by reference; the hint outlives its call.
 */
#include "dialogs/links/TWindowedLinkDialogs.h"

#include "dialogs/links/TCreateCrossDocRefDlg.h"
#include "dialogs/links/TGraphicsHint.h"
#include "dialogs/links/THyperlinkDlg.h"
#include "dialogs/links/TTableOfContentsDlg.h"

#include <QApplication>

bool TWindowedLinkDialogs::CrossDocReference(TCrossDocLineReference& R)
{
    TCreateCrossDocRefDlg dialog(QApplication::activeWindow(), R);
    return dialog.exec() == QDialog::Accepted;
}

bool TWindowedLinkDialogs::Hyperlink(THyperLink& HL, QString* Content)
{
    bool result = false;
    // The dialog resets result itself and sets it on a valid OK.
    THyperlinkDlg dialog(QApplication::activeWindow(), HL, Content, &result);
    return dialog.exec() == QDialog::Accepted && result;
}

bool TWindowedLinkDialogs::TableOfContents(TTableOfContents& T)
{
    TTableOfContentsDlg dialog(QApplication::activeWindow(), T);
    return dialog.exec() == QDialog::Accepted;
}

bool TWindowedLinkDialogs::GraphicsHint(const TGraphicLink& GL, QPoint GlobalPos)
{
    TGraphicsHint* hint = TGraphicsHint::Create(QApplication::activeWindow(), GL, GlobalPos);
    if (hint == nullptr)
        return false;
    // Returns at once, so true means the hint was shown; it frees itself on closing.
    hint->ShowHint();
    return true;
}
