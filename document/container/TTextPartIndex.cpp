#include "document/container/TTextPartIndex.h"

#include "document/container/TKeptBlocks.h"
#include "document/text/store/TFile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t BlockBytes = 65536;
constexpr int32_t MaxVersionLength = 64;  // "10.04" and the like
constexpr int32_t MaxStampLength = 1024;  // the update stamp, a date or short text

// Reads a store front to back in blocks; a search that fails in one block
// goes on in the next, which overlaps it by the pattern's length less one,
// so no byte is read more than a few times.
class TForwardReader {
public:
    TForwardReader(TFile& store, TKeptBlocks* keep) : FStore(store), FKeep(keep) {}

    int32_t Length() const { return FStore.PosLast(); }

    int Byte(int32_t pos)  // -1 past the end
    {
        if (pos < 0 || pos >= Length())
            return -1;
        Load(pos, 1);
        return uint8_t(FBlock[pos - FStart]);
    }

    // The first start at or after from of pattern that ends before limit
    // (exclusive), or -1.
    int32_t Find(int32_t from, const QByteArray& pattern, int32_t limit = INT32_MAX)
    {
        const int32_t length = int32_t(pattern.size());
        limit = std::min(limit, Length());
        while (from >= 0 && limit - from >= length) {
            Load(from, length);
            const int32_t end = std::min<int32_t>(limit, FStart + int32_t(FBlock.size()));
            const char* base = FBlock.constData() + (from - FStart);
            const void* at = memmem(base, size_t(end - from), pattern.constData(), size_t(length));
            if (at)
                return from + int32_t(static_cast<const char*>(at) - base);
            if (end >= limit)
                return -1;
            from = end - (length - 1);
        }
        return -1;
    }

    bool BytesAt(int32_t pos, const QByteArray& bytes)
    {
        return Find(pos, bytes, pos + int32_t(bytes.size())) == pos;
    }

private:
    // Makes the block hold pos..pos+need-1 (or up to the end).
    void Load(int32_t pos, int32_t need)
    {
        const int32_t last = std::min(pos + need, Length());
        if (pos >= FStart && last <= FStart + int32_t(FBlock.size()))
            return;
        FStart = pos;
        FBlock = FStore.GetAnsiString(pos, std::min(pos + BlockBytes, Length()) - 1);
        if (FKeep != nullptr)
            FKeep->Keep(FStart, FBlock);
    }

    TFile& FStore;
    TKeptBlocks* FKeep;
    QByteArray FBlock;
    int32_t FStart = 0;
};

bool IsNameByte(int byte)
{
    return byte >= 0x20 && byte != '{' && byte != '}' && byte != '\\';
}

// The header is BOM, "QRX_", version, 01, stamp, 01; older files lack the
// BOM or the whole header. A header cut short ends where its marker does.
// complete tells whether both separators were found.
int32_t FindHeaderEnd(TForwardReader& reader, bool& complete)
{
    complete = false;
    int32_t pos = reader.BytesAt(0, "\xEF\xBB\xBF") ? 3 : 0;
    if (!reader.BytesAt(pos, "QRX_"))
        return pos;
    pos += 4;
    const int32_t versionEnd = reader.Find(pos, "\x01", pos + MaxVersionLength);
    if (versionEnd < 0)
        return pos;
    const int32_t stampEnd = reader.Find(versionEnd + 1, "\x01", versionEnd + 1 + MaxStampLength);
    complete = stampEnd >= 0;
    return stampEnd < 0 ? versionEnd + 1 : stampEnd + 1;
}

// The name bytes after the brace; `stop` receives the first byte that is
// no name byte.
QByteArray NameAfter(TForwardReader& reader, int32_t brace, int32_t& stop)
{
    QByteArray name;
    stop = brace + 1;
    while (name.size() <= TTextPartIndex::MaxNameLength && IsNameByte(reader.Byte(stop)))
        name += char(reader.Byte(stop++));
    return name;
}

}  // namespace

void TTextPartIndex::Build(TFile& store, TKeptBlocks* keep)
{
    FParts.clear();
    FDamaged = false;
    FObjectTag = -1;
    FObjectIsZip = false;
    TForwardReader reader(store, keep);
    FHeaderEnd = FindHeaderEnd(reader, FHeaderComplete);
    for (int32_t pos = FHeaderEnd;;) {
        const int32_t brace = reader.Find(pos, "{");
        if (brace < 0)
            return;
        int32_t stop;
        const QByteArray name = NameAfter(reader, brace, stop);
        if (name.isEmpty() || name.size() > MaxNameLength || reader.Byte(stop) != '\\') {
            pos = stop;  // no brace among the bytes passed over
            continue;
        }
        if (name == "ZIP" || name == "BIN") {
            FObjectTag = brace;
            FObjectIsZip = name == "ZIP";
            return;
        }
        if (FParts.size() >= MaxParts) {
            FDamaged = true;
            return;
        }
        const int32_t contentStart = stop + 1;
        const int32_t closing = reader.Find(contentStart, "\\" + name + "}");
        if (!FParts.contains(name))
            FParts.insert(name, TPlace{contentStart, closing});
        if (closing < 0) {
            FDamaged = true;
            return;
        }
        pos = closing + int32_t(name.size()) + 2;
    }
}

std::optional<TTextPartIndex::TPlace> TTextPartIndex::Find(const QByteArray& name) const
{
    const auto found = FParts.constFind(name);
    if (found == FParts.constEnd())
        return std::nullopt;
    return *found;
}
