/*
 * Copies, writes and reads back a section's chain of extra formats, recursing along Next. Reading
 * takes the type id first, has the registry create the element and then fills it, so a class must
 * be registered before its texts or streams are read.
 */
#include "core/sections/TExtraFormat.h"

#include "core/format/FormatFields.h"
#include "core/numbers/NumberParsing.h"
#include "core/sections/TExtraFormatRegistry.h"
#include "core/files/TypedStream.h"

TExtraFormat::~TExtraFormat() = default;

std::unique_ptr<TExtraFormat> TExtraFormat::Clone() const
{
    std::unique_ptr<TExtraFormat> copy = NewOfSameClass();
    copy->Assign(*this);
    return copy;
}

void TExtraFormat::Assign(const TExtraFormat& e)
{
    if (&e == this)
        return;
    // The clone of the whole rest is finished before the old chain is released.
    Next = e.Next ? e.Next->Clone() : nullptr;
}

QByteArray TExtraFormat::ToString() const
{
    QByteArray text = QByteArray::number(TypeID());
    // Escaping hides the inner bars from the split in ChainFromString: ids 5, 7 and 9 give "5|@"
    // plus the escaped form of "7|@9".
    if (Next)
        text += "|@" + EscapeFormatStr(Next->ToString(), true);
    return text;
}

void TExtraFormat::FromStringParam(QByteArrayView) {}

void TExtraFormat::ReadFromStream(QIODevice&) {}

void TExtraFormat::WriteToStream(QIODevice& s) const
{
    StreamWriteInteger(s, TypeID());
    // Next writes everything of its own before a descendant adds this element's data: for A
    // followed by B the stream holds id A, id B, 0, data B, data A.
    if (Next)
        Next->WriteToStream(s);
    else
        StreamWriteInteger(s, EndOfChain);
}

void TExtraFormat::RenderAbschnittBeginn(TDeviceContext&, int32_t, int32_t, int32_t, int32_t, const TAbsatz*) const {}

std::unique_ptr<TExtraFormat> TExtraFormat::GetFromString(QByteArrayView s)
{
    return ChainFromString(s, 1);
}

std::unique_ptr<TExtraFormat> TExtraFormat::GetFromStream(QIODevice& s)
{
    return ChainFromStream(s, 1);
}

// Each element's text holds the rest of the chain escaped once more, so the
// depth costs length; the bound still keeps a hostile text from the stack.
std::unique_ptr<TExtraFormat> TExtraFormat::ChainFromString(QByteArrayView s, int32_t length)
{
    const qsizetype bar = s.indexOf('|');
    const QByteArrayView id = bar < 0 ? s : s.first(bar);
    std::unique_ptr<TExtraFormat> element = ExtraFormatRegistry().Create(StrToIntStrictA(id.toByteArray()));
    if (!element || bar < 0)
        return element;
    qsizetype p = bar + 1;
    // With <= a text that ends in a bar still delivers its empty last field.
    while (p <= s.size()) {
        const qsizetype next = s.indexOf('|', p);
        const QByteArrayView field = s.sliced(p, (next < 0 ? s.size() : next) - p);
        if (field.startsWith('@')) {
            if (length < MaxChainLength)
                element->Next = ChainFromString(UnescapeFormatStr(field.sliced(1).toByteArray()), length + 1);
        } else {
            element->FromStringParam(field);
        }
        if (next < 0)
            break;
        p = next + 1;
    }
    return element;
}

std::unique_ptr<TExtraFormat> TExtraFormat::ChainFromStream(QIODevice& s, int32_t length)
{
    std::unique_ptr<TExtraFormat> element = ExtraFormatRegistry().Create(StreamReadInteger(s));
    if (!element)
        return nullptr;
    // Tested after the lookup, so the end mark behind the 256th element, read with length 257,
    // still ends the chain normally; a 257th element throws.
    if (length > MaxChainLength)
        throw EStreamReadError();
    element->Next = ChainFromStream(s, length + 1);
    element->ReadFromStream(s);
    return element;
}
