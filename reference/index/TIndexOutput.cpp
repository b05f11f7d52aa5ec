/*
 * Holds what the index writers have in common. The helpers pass their piece to the virtual Write,
 * so a derived writer decides where it lands, and ending a paragraph resets the letter and type
 * state for the next one.
 */
#include "reference/index/TIndexOutput.h"

#include "core/markup/MarkupEscapes.h"
#include "document/text/part/TDCFile.h"
#include "reference/index/TIndexBuildFields.h"

namespace {

constexpr int32_t PlainForIndex = 8;

}  // namespace

void TIndexOutput::EndParagraph()
{
    Write(QStringLiteral("\r\n"));
    IsNewLetter = false;
    FParagraphType = 0;
}

void TIndexOutput::WriteFromFile(TDCFile& F, int32_t A1, int32_t A2)
{
    Write(PlainFromFile(F, A1, A2));
}

void TIndexOutput::StartKWICCore()
{
    Write(QStringLiteral("\t"));
}

void TIndexOutput::WriteIndent()
{
    Write(Ind.Indent);
}

void TIndexOutput::WriteAfterLemma()
{
    Write(Ind.AfterLemma);
}

void TIndexOutput::WriteSeparator()
{
    Write(Ind.Separator);
}

QString TIndexOutput::PlainFromFile(TDCFile& F, int32_t A1, int32_t A2)
{
    const QString plain = MarkupCodesToPlain(F.GetPlainWideString(A1, A2, PlainForIndex), false);
    QString s;
    s.reserve(plain.size());
    // CR and LF fall below 0x20 and go; U+0085, a line end above that limit, needs its own test.
    for (const QChar c : plain)
        if ((c.unicode() >= 0x20 || c == u'\t') && c.unicode() != 0x85)
            s += c;
    return s;
}
