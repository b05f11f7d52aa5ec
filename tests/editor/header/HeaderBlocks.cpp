/*
 * Locates the paragraphs of a header block by searching the header part for CR LF, then reads them
 * or overwrites them in place.
 */
#include "tests/editor/header/HeaderBlocks.h"

#include "document/text/maintext/THdlFile.h"

#include <vector>

namespace {

struct TRange {
    int32_t Start, End;  // End: the paragraph's CR
};

// The block ends with the paragraph holding the section tag. If the block or its tag is not found,
// "last" is -1 and the list stays empty.
std::vector<TRange> BlockParagraphs(THdlFile& H, int32_t k)
{
    std::vector<TRange> result;
    const int32_t start = H.nAbschnitt2Pos(k);
    const int32_t tag = start < 0 ? -1 : H.Search(start, "{S\\");
    const int32_t last = tag < 0 ? -1 : H.Search(tag, "\r\n");
    for (int32_t p = start; last >= 0 && p <= last;) {
        const int32_t end = H.Search(p, "\r\n");
        result.push_back({p, end});
        p = end + 2;
    }
    return result;
}

}  // namespace

QList<QByteArray> HeaderBlock(THdlFile& H, int32_t k)
{
    QList<QByteArray> texts;
    for (const TRange& r : BlockParagraphs(H, k))
        texts << (r.End > r.Start ? H.GetAnsiString(r.Start, r.End - 1) : QByteArray());
    return texts;
}

void SetHeaderBlock(THdlFile& H, int32_t k, const QList<QByteArray>& Texts)
{
    const std::vector<TRange> paragraphs = BlockParagraphs(H, k);
    // Works from the last paragraph to the first, because a replacement shifts the positions
    // behind it.
    for (qsizetype i = std::min<qsizetype>(Texts.size(), qsizetype(paragraphs.size())) - 1; i >= 0; --i)
        H.Insert(paragraphs[size_t(i)].Start - 1, paragraphs[size_t(i)].End, Texts[i].constData());
}
