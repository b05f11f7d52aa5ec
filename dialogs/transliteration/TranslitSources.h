#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// Where transliteration definitions come from: the "Translit" folder of the
// data folder, and the definition server (setting "Preferences" /
// "TranslitServer"), whose "translit/Index.txt" lists the definitions it
// holds, one name a line.
namespace TranslitSources {

// The names of the "*.txt" files in the folder, without extension, sorted.
QStringList LocalNames();

// A name from the server may become a file name: letters, digits, blanks,
// "-", "_" and ".", no leading dot, at most 100 characters.
bool IsSafeName(const QString& name);
// The names an index lists: LFs removed, split at each CR; blank and unsafe
// names are left out.
QStringList IndexNames(const QString& index);

// The server's address, always with a closing "/".
QString ServerAddress();
QUrl IndexUrl();
// The definition's file on the server, its name percent-encoded whole.
QString DefinitionUrl(const QString& name);

// The index, fetched synchronously; none when the request failed or the
// status was not 200.
std::optional<QString> FetchIndex();

}  // namespace TranslitSources
