/*
 * Small editions are written to disk and opened for the tests of the format dialogs, whose results
 * can then be read as format text or as the joined message boxes.
 */
#include "FormatDlgTestSupport.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "support/TestSupport.h"

#include <QLocale>
#include <QStringList>

TFormatDlgScene::TFormatDlgScene(const QByteArray& formatItems)
{
    FDoc = &OpenAnother("Edition", formatItems);
}

TDatei& TFormatDlgScene::OpenAnother(const QString& name, const QByteArray& formatItems)
{
    QByteArray bytes = "\xEF\xBB\xBFQRX_10.04\x01\x01";
    // The items follow a backslash and run straight into the closing "Format}", so a caller's
    // items must end with a backslash themselves.
    bytes += "{Format\\\\Version=100400\\" + formatItems + "Format}\r\n";
    bytes += "{Description\\An edition\\Description}\r\n";
    bytes += "{Text\\{S\\\\S}\\Text}\r\n\x01";
    const QString path = FTest.Docs() + "/" + name + ".qrx";
    WriteAll(path, bytes);
    return *TDatei::Open(path, nullptr, true);
}

QByteArray TFormatDlgScene::FormatText()
{
    return FDoc->Format->AsString(3, FDoc->Beschreibung);
}

QString TFormatDlgScene::Boxes() const
{
    QStringList texts;
    for (const auto& box : const_cast<TFormatDlgScene*>(this)->UI().FBoxes)
        texts << box.text;
    return texts.join(u'|');
}

QString Local(const char* text)
{
    // Under a locale with a decimal comma, "9.6" becomes "9,6".
    return QString::fromLatin1(text).replace(u'.', QLocale().decimalPoint());
}
