#pragma once

#include "document/text/find/TTextSearchServices.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// One loaded transliteration definition: the rows of the file
// "<data>/Translit/<name>.txt" and, filled on first use, the marked-up forms
// of their sources and targets. The one global instance is shared by every
// user: loading a table for one purpose replaces it for all.
class TTransliteration {
public:
    const QString& TableName() const { return FTableName; }
    // Loads the definition of that name unless it is the one already set
    // (letter case counts); a missing file is reported and leaves an empty
    // table under the new name, so it is not tried again. The empty name
    // is no table.
    void SetTableName(const QString& Value);
    const TTranslitTable& Table() const { return FTable; }
    int32_t MaxL() const { return FMaxL; }  // longest source, UTF-16 units

    // Marked-up forms of row i's source and target; empty beyond the last row.
    const QByteArray& SrcQRX(qsizetype i);
    const QByteArray& DestQRX(qsizetype i);

    // Loads ATableName and transliterates in place the NUL-terminated
    // marked-up text in PC, a buffer of lPC bytes. A replacement that would
    // not leave room for the terminator is skipped.
    void TranslitStr(const QString& ATableName, char* PC, int32_t lPC);
    // S transliterated with the table loaded now.
    QString TranslitString(const QString& S) const;

private:
    void Load();
    const QByteArray& Cached(std::vector<std::optional<QByteArray>>& cache, qsizetype i, bool source);

    QString FTableName;
    TTranslitTable FTable;
    std::vector<std::optional<QByteArray>> FSrcQRX;
    std::vector<std::optional<QByteArray>> FDestQRX;
    int32_t FMaxL = 0;
};

TTransliteration& Transliteration();

// The row one line of a definition file gives: characters below 33 other
// than TAB and the byte-order marks vanish, the line splits at its first
// TAB, and a further TAB starts a comment. None for a line without a TAB
// or one that starts with it.
std::optional<std::pair<QString, QString>> TranslitRowOfLine(QStringView line);

// The file of a definition: its name with the extension replaced by ".txt",
// in the "Translit" folder of the data folder.
QString TranslitFileName(const QString& name);

// The loader the part's transliteration reaches through its seam: the
// global table, loaded under that name.
TTranslitTable LoadGlobalTransliteration(const QString& name);
