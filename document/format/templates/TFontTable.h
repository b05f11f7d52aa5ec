#pragma once

#include <QHash>
#include <QString>
#include <cstdint>

class TQRXMainFile;

// A document's font table: the document's own small font numbers and the
// font names behind them, as one text "|" + ID + "|" + name + "|" ...
// (IDs decimal, 1 or more; a blank of a name stored as U+0002). The empty
// table is "|". The text is the stored form, so it stays public; every
// operation copes with a table damaged from outside. Look-ups go through an
// index of the text, so reading a table of thousands of fonts, or sigla
// naming thousands of fonts, takes linear time.
class TFontTable {
public:
    QString Fonts = QStringLiteral("|");

    // The number of a font name, added with the smallest free number when
    // new; -1 for an empty name or one holding "|", which the table could
    // not keep apart from its separators.
    int32_t FontToID(const QString& fontName);
    // Sets f to the name of font id (empty for a negative or unknown id) and
    // answers its length.
    int32_t IDToFont(int32_t id, QString& f) const;
    QString IDToFontStr(int32_t id) const;

    // Replaces the table by the part "Fonts" of f (UTF-8), repaired for a
    // document of the given version; junk before the first entry is dropped.
    void ReadFonts(TQRXMainFile& f, uint32_t version);
    void WriteFonts(TQRXMainFile& f) const;
    // The repairs of names written by older versions (dots and blanks as
    // U+0002). Harmless to repeat, so a reader that learns the document's
    // version only after the table can apply them again.
    void RepairLegacyFonts(uint32_t version);

private:
    // The entries of the text it shares, read once: entries are the texts
    // between bars; a whole entry has a bar on either side.
    struct TIndex {
        void Scan();

        QString Table;                    // shares the indexed text
        qsizetype Scanned = 0;            // entries before it are read; 0: not even the leading one
        int32_t PreviousNumber = 0;       // the last whole entry as a number of 1 or more, else 0
        QHash<QString, int32_t> Ids;      // stored name -> number of its first entry behind a number
        QHash<int32_t, qsizetype> Names;  // number -> start of the entry after its first whole entry
        int32_t NextFree = 1;             // no smaller number is free
    };
    // The index of Fonts, rebuilt when the text was replaced or changed.
    TIndex& Index() const;

    mutable TIndex FIndex;
};
