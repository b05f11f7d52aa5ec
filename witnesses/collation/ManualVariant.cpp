/*
 * Turns a keyword choice and typed text into a reading and records it through the collation's
 * reading writer. ManualReading gets its word from ManualKeywordText and yields the pair of plain
 * text and markup that RecordManualVariant passes on.
 */
#include "witnesses/collation/ManualVariant.h"

#include "core/markup/MarkupConversion.h"
#include "document/format/TDateiFormat.h"
#include "witnesses/collation/TCollationReadingWriter.h"

QString ManualKeywordText(const TDateiFormat& format, TManualKeyword keyword)
{
    const TFormatAppComm& comm = format.AppComm;
    QString text;
    switch (keyword) {
    case TManualKeyword::None: break;
    case TManualKeyword::Om: text = comm.om; break;
    case TManualKeyword::Add: text = comm.add; break;
    case TManualKeyword::Praem: text = comm.praem; break;
    case TManualKeyword::Trans: text = comm.tr; break;
    case TManualKeyword::Iter: text = comm.iter; break;
    }
    // A word of blanks alone counts as none; any other word is returned untrimmed, with the blanks
    // the format gives it.
    return text.trimmed().isEmpty() ? QString() : text;
}

TReadingText ManualReading(const TDateiFormat& format, TManualKeyword keyword, const QString& typed)
{
    const QString text = typed.trimmed();
    const TReadingText reading{text, StrToMarkup(text, false)};
    const QString word = ManualKeywordText(format, keyword);
    // A keyword the format leaves blank falls back to the typed text; with nothing typed either,
    // the reading is empty.
    return word.isEmpty() ? reading : ComposeKeywordReading(format, word, reading);
}

void RecordManualVariant(TAppFile& target, const QByteArray& witness, int32_t W1, int32_t W2,
                         const TReadingText& reading)
{
    TCollationReadingWriter writer(target, witness, false);
    writer.SetEveryEqualReading(true);
    constexpr uint16_t DefaultFlag = 0;  // the part's own for new entries
    writer.Write(W1, W2, DefaultFlag, reading.Plain, reading.Markup, {});
}
