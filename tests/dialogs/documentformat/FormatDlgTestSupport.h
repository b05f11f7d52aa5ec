#pragma once

#include "dialogs/DialogTestSupport.h"

#include <QByteArray>
#include <QString>

class TDatei;

// A shown document (with its undo store) whose Format part holds the items
// given, in a dialog test context that owns it.
class TFormatDlgScene {
public:
    explicit TFormatDlgScene(const QByteArray& formatItems = QByteArray());
    TDatei& Doc() { return *FDoc; }
    // A further shown document of the name, with the Format part items.
    TDatei& OpenAnother(const QString& name, const QByteArray& formatItems = QByteArray());
    TDialogTest& Test() { return FTest; }
    TRecordingInteraction& UI() { return FTest.Test().UI(); }
    // The format as the document file would hold it.
    QByteArray FormatText();
    // The texts of the message boxes shown so far, joined by "|".
    QString Boxes() const;

private:
    TDialogTest FTest;
    TDatei* FDoc = nullptr;
};

// A number written with "." as the user's locale writes it.
QString Local(const char* text);
