#pragma once

#include <QChar>
#include <QString>

// The characters a URL keeps as they are: A-Z a-z 0-9 ! ' ( ) * - . _ ~
bool IsUrlUnreserved(QChar c);
// The UTF-8 bytes of s; unreserved characters stay, a space becomes "+",
// every other byte "%XX".
QString UrlEncode(const QString& s);
// "file:///C:/My%20Files/a.txt" is "C:\My Files\a.txt";
// "file:///home/a%20b" is "/home/a b". Other texts are returned unchanged.
QString FileUrlToPath(const QString& s);
