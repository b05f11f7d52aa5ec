/*
 * Opens an edition from text-container parts, exports its main text to RTF in memory, and reads
 * results back for checking, by counting braces in the RTF and by summarising a part's entries.
 * The field services are installed before the document is opened and removed after it is closed.
 * The edition closes its document without saving.
 */
#include "tests/convert/rtfwriter/RtfWriterTestSupport.h"

#include "convert/rtfwriter/TRtfWriter.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/references/TFieldServices.h"
#include "editor/fields/TEditorFieldServices.h"

#include <QBuffer>

TRtfEdition::TRtfEdition(const QList<std::pair<QByteArray, QByteArray>>& parts)
{
    TFieldServices::Install(std::make_unique<TEditorFieldServices>());
    FD = TDatei::Open(FTest.Write(QStringLiteral("edition.qrx"), TextContainer(parts)), nullptr, false);
}

TRtfEdition::~TRtfEdition()
{
    if (FD != nullptr)
        FD->CloseWithoutSaving();
    TFieldServices::Install(nullptr);
}

QByteArray TRtfEdition::Export(bool* ok)
{
    TTxtFile& text = *FD->Format->TxtFile;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const bool written = ExportRTF(text, 1, text.PosLast() - 4, false, out);
    if (ok != nullptr)
        *ok = written;
    return out.data();
}

bool RtfBracesBalance(const QByteArray& rtf)
{
    int32_t depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;  // an escaped character or the first letter of a word
        } else if (rtf[i] == '{') {
            ++depth;
        } else if (rtf[i] == '}' && --depth < 0) {
            // A closing brace with none open fails at once, so "}{" is rejected although its count
            // would end at 0.
            return false;
        }
    }
    return depth == 0;
}

QByteArray EntryWordsAndFlags(TDCFile& part)
{
    QByteArray all;
    for (int32_t p = part.Search(0, "{W"); p >= 0; p = part.Search(p + 2, "{W")) {
        TAppEintrag e;
        // An entry that cannot be read is left out of the summary, and the search goes on behind
        // its "{W".
        if (!part.ReadEintrag(p, e, nullptr))
            continue;
        all += (all.isEmpty() ? "" : " ") + QByteArray::number(e.W1);
        if (e.W2 > e.W1)
            all += '-' + QByteArray::number(e.W2);
        all += '/' + QByteArray::number(e.Flag);
    }
    return all;
}
