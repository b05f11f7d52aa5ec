/*
 * Manages the lines of a block as shared objects, so that copying a block copies pointers and only
 * a changed line is duplicated. Changes must therefore go through Zeile, while reading and writing
 * go through Z.
 */
#include "print/pagestate/TSpBlockInfo.h"

#include "core/files/TypedStream.h"

void TSpBlockInfo::ResizeSpB(int32_t n)
{
    const size_t size = n < 0 ? 0 : size_t(n) + 1;
    const size_t kept = std::min(size, FZeilen.size());
    FZeilen.resize(size);
    for (size_t i = kept; i < size; ++i)
        FZeilen[i] = std::make_shared<TSpZeile>();
}

TSpZeile& TSpBlockInfo::Zeile(int32_t i)
{
    // The reference is good for changes only until the block is copied again: from then on the
    // copy shares the line and would see them.
    std::shared_ptr<TSpZeile>& line = FZeilen[size_t(i)];
    if (line.use_count() > 1)
        line = std::make_shared<TSpZeile>(*line);
    return *line;
}

bool TSpBlockInfo::SharesLine(int32_t i, const TSpBlockInfo& B, int32_t j) const
{
    return FZeilen[size_t(i)] == B.FZeilen[size_t(j)];
}

void TSpBlockInfo::WriteToStream(QIODevice& s) const
{
    StreamWriteInteger(s, Hoehe);
    StreamWriteInteger(s, AbschnittAbstNach);
    StreamWriteInteger(s, ParaVorlID);
    // A block freed with n < 0 has nZ() = -1 and is written as having no lines.
    const int32_t n = std::max(nZ(), 0);
    StreamWriteInteger(s, n);
    for (int32_t i = 1; i <= n; ++i)
        Z(i).WriteToStream(s);
}

void TSpBlockInfo::ReadFromStream(QIODevice& s)
{
    // Starts with an empty working line, so the lines read land at 1 to n. This block is replaced
    // only once all of them are read.
    TSpBlockInfo read;
    read.Hoehe = StreamReadInteger(s);
    read.AbschnittAbstNach = StreamReadInteger(s);
    read.ParaVorlID = StreamReadInteger(s);
    const int32_t n = StreamReadInteger(s);
    if (n < 0 || n > MaxStreamLines)
        throw EStreamReadError();
    for (int32_t i = 1; i <= n; ++i) {
        auto line = std::make_shared<TSpZeile>();
        line->ReadFromStream(s);
        read.FZeilen.push_back(std::move(line));
    }
    *this = std::move(read);
}
