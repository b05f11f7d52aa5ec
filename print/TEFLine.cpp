/*
 * Draws the separator line where a notes section begins, and saves and restores the two parts that
 * line depends on. Writing turns each part pointer into its index in its own document's list;
 * reading turns the index back through the document set by the innermost living TReading. Without
 * such a document, both parts read back as null.
 */
#include "print/TEFLine.h"

#include "core/files/TypedStream.h"
#include "core/numbers/NumberParsing.h"
#include "core/sections/TExtraFormatRegistry.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/part/TDateiBasic.h"
#include "platform/TAppContext.h"
#include "print/AppNotLine.h"

namespace {

constexpr int32_t NoPart = -1;

// The document whose parts the forms being read name.
struct TEFLineReadingDocument {
    TDateiBasic* D = nullptr;
};

TDateiBasic*& ReadingDocument()
{
    return TAppContext::Current().Global<TEFLineReadingDocument>().D;
}

int32_t PartIndex(const TAppNotFile* part)
{
    if (part == nullptr || part->D == nullptr)
        return NoPart;
    for (int32_t i = 0; i < part->D->GetDCFileCount(); ++i)
        if (part->D->GetDCFile(i) == part)
            return i;
    return NoPart;
}

// Null for none, an index the document lacks or a part that is no
// apparatus or notes part.
TAppNotFile* PartAt(int32_t index)
{
    TDateiBasic* D = ReadingDocument();
    if (D == nullptr || index < 0 || index >= D->GetDCFileCount())
        return nullptr;
    return dynamic_cast<TAppNotFile*>(D->GetDCFile(index));
}

}  // namespace

TEFLine::TReading::TReading(TDateiBasic* D) : FPrevious(ReadingDocument())
{
    // The constructor has already saved the outer document in FPrevious, so readings can nest, but
    // they must end in reverse order of their start.
    ReadingDocument() = D;
}

TEFLine::TReading::~TReading()
{
    ReadingDocument() = FPrevious;
}

void TEFLine::Assign(const TExtraFormat& e)
{
    TExtraFormat::Assign(e);
    // From another kind of extra format only the base fields are taken; AN and ANLine keep their
    // values.
    if (const auto* line = dynamic_cast<const TEFLine*>(&e)) {
        AN = line->AN;
        ANLine = line->ANLine;
    }
}

QByteArray TEFLine::ToString() const
{
    // With AN at index 2 and no ANLine, the base text is followed by "|A2|L-1".
    return TExtraFormat::ToString() + "|A" + QByteArray::number(PartIndex(AN)) + "|L"
        + QByteArray::number(PartIndex(ANLine));
}

void TEFLine::FromStringParam(QByteArrayView s)
{
    if (s.isEmpty())
        return;
    const char key = s.front();
    if (key != 'A' && key != 'L')
        return;
    // "A2" looks up part 2 for AN; an index that finds no suitable part clears the field.
    TAppNotFile* part = PartAt(StrToIntStrictA(s.sliced(1).toByteArray()));
    (key == 'A' ? AN : ANLine) = part;
}

void TEFLine::ReadFromStream(QIODevice& s)
{
    // Separate statements fix the read order: AN's index comes first, as WriteToStream writes it.
    const int32_t an = StreamReadInteger(s);
    const int32_t anLine = StreamReadInteger(s);
    AN = PartAt(an);
    ANLine = PartAt(anLine);
}

void TEFLine::WriteToStream(QIODevice& s) const
{
    TExtraFormat::WriteToStream(s);
    StreamWriteInteger(s, PartIndex(AN));
    StreamWriteInteger(s, PartIndex(ANLine));
}

void TEFLine::RenderAbschnittBeginn(TDeviceContext& dc, int32_t mirrorY, int32_t, int32_t, int32_t yBas,
                                    const TAbsatz* ab) const
{
    DrawAppNotLine(dc, AN, ANLine, mirrorY, yBas, ab);
}

void RegisterPrintExtraFormats()
{
    ExtraFormatRegistry().RegisterType<TEFLine>();
}
