#pragma once

#include <QByteArray>
#include <QHash>
#include <cstdint>
#include <optional>

class TFile;
class TKeptBlocks;

// Where the parts of a text container lie, found in one pass from the end
// of the header: each part "{" name "\" content "\" name "}" is taken
// whole, so an opening tag inside a part's content is never mistaken for a
// part, and the object data ("{ZIP\" or "{BIN\") is looked for only after
// the last part. Between parts, bytes up to the next "{" are skipped.
// The first part of a name counts. Positions are byte offsets. The pass
// reads the store once, front to back, so crafted files cost linear time.
class TTextPartIndex {
public:
    struct TPlace {
        int32_t ContentStart;  // first content byte
        int32_t ContentEnd;    // the closing tag's "\", or -1 when it is missing
    };
    static constexpr int32_t MaxNameLength = 255;  // longer "{name\" is no part
    // Documents hold a few dozen parts; more is a crafted file, and the
    // index would only grow.
    static constexpr int32_t MaxParts = 65536;

    // The blocks read are handed to keep, when given.
    void Build(TFile& store, TKeptBlocks* keep = nullptr);
    std::optional<TPlace> Find(const QByteArray& name) const;
    // A part without its closing tag, or too many parts, ended the pass
    // early: an absent name may be hidden in what was not indexed.
    bool Damaged() const { return FDamaged; }
    int32_t ObjectTag() const { return FObjectTag; }  // "{" of "{ZIP\" or "{BIN\", or -1
    // The header "QRX_" version 01 stamp 01 is there whole (after the BOM).
    bool HeaderComplete() const { return FHeaderComplete; }
    int32_t HeaderEnd() const { return FHeaderEnd; }  // first byte after the header or what is there of it
    bool ObjectIsZip() const { return FObjectIsZip; }

private:
    QHash<QByteArray, TPlace> FParts;
    bool FDamaged = false;
    int32_t FHeaderEnd = 0;
    bool FHeaderComplete = false;
    int32_t FObjectTag = -1;
    bool FObjectIsZip = false;
};
