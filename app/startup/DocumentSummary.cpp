#include "app/startup/DocumentSummary.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"

#include <QList>
#include <algorithm>

namespace {

// Paragraph ends and entries in the part's text, counted in one pass: a
// match of either pair cannot begin inside a match of the other, so this
// counts what two separate passes would.
struct TPairCounts {
    int32_t Paragraphs = 0;
    int32_t Entries = 0;
};

TPairCounts CountPairs(TDCFile& part)
{
    static const QList<QByteArray> pairs{"\r\n", "{W"};
    TPairCounts counts;
    // Counted while the part was read, when it did not change since.
    const auto paragraphs = part.KnownPairCount(TPairTally::ParagraphEnd);
    const auto entries = part.KnownPairCount(TPairTally::EntryOpening);
    if (paragraphs && entries)
        return {*paragraphs, *entries};
    int32_t which = 0;
    for (int32_t p = part.Search(1, pairs, &which); p >= 0; p = part.Search(p + 2, pairs, &which))
        ++(which == 0 ? counts.Paragraphs : counts.Entries);
    return counts;
}

QString PartLine(const QString& name, TDCFile& part)
{
    const int32_t length = std::max(part.PosLast() - 4, 0);  // without the framing
    const TPairCounts counts = CountPairs(part);
    return QString::asprintf("  %-14s %8d bytes %5d paragraphs %5d entries\n", qPrintable(name), length,
                             counts.Paragraphs, counts.Entries);
}

}  // namespace

QString DocumentSummary(TDatei& D)
{
    TDateiFormat& format = *D.Format;
    QString out = D.PathName() + u'\n';
    out += QString::asprintf("  version %u, %d notes part(s), %d apparatus part(s), %d sigla%s\n", format.Version,
                             format.nNot(), format.nApp(), format.nSigla(), D.IsReadOnly() ? ", read-only" : "");
    if (!D.Beschreibung.isEmpty())
        out += QStringLiteral("  description: ") + D.Beschreibung + u'\n';
    out += PartLine(QStringLiteral("Text"), *format.TxtFile);
    out += PartLine(QStringLiteral("HeaderFooter"), *format.HdlFile());
    for (int32_t n = 1; n <= format.nNot(); ++n)
        out += PartLine(QStringLiteral("Notes%1").arg(n), *format.NotFile(n));
    for (int32_t n = 1; n <= format.nApp(); ++n)
        out += PartLine(QStringLiteral("Apparatus%1").arg(n), *format.AppFile(n));
    return out;
}
