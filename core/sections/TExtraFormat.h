#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <memory>

class QIODevice;
class TDeviceContext;
struct TAbsatz;

// An extra format of a section, one element of a chain that the section
// owns (Next owns the rest). Descendants are registered by their type id
// (ExtraFormatRegistry) so that both text and stream forms can create them.
//
// Text form: the decimal type id, "|@" + the fully escaped text of Next
// when there is one, then the descendant's own "|"-separated fields.
// Stream form (little-endian): each element's type id in chain order, a
// 4-byte 0, then the elements' data from the last to the first.
class TExtraFormat {
public:
    // Type ids that end a chain in a stream; no class may take them.
    static constexpr int32_t EndOfChain = 0;
    static constexpr int32_t NoChain = -1;
    // Longest chain read back; the elements beyond are dropped from a text
    // and make a stream unreadable.
    static constexpr int32_t MaxChainLength = 256;

    virtual ~TExtraFormat();

    virtual int32_t TypeID() const = 0;
    std::unique_ptr<TExtraFormat> Clone() const;
    // Takes e's data and a copy of e's chain; descendants add their data.
    virtual void Assign(const TExtraFormat& e);
    virtual QByteArray ToString() const;
    virtual void FromStringParam(QByteArrayView s);
    virtual void ReadFromStream(QIODevice& s);
    // Descendants call this first, then write their data.
    virtual void WriteToStream(QIODevice& s) const;
    // Drawn where a section carrying the format begins on a page: mirrorY
    // the width the page is mirrored across (1/100 mm, 0 or less: not
    // mirrored), yBas in 1/10000 mm, ab the paragraph format there or null.
    virtual void RenderAbschnittBeginn(TDeviceContext& dc, int32_t mirrorY, int32_t vonRand, int32_t breite,
                                       int32_t yBas, const TAbsatz* ab) const;

    // The chain written by ToString; nullptr for an unregistered id. Throws
    // EConvertError when the id is not a number.
    static std::unique_ptr<TExtraFormat> GetFromString(QByteArrayView s);
    // The chain written by WriteToStream; nullptr at an unregistered id.
    // Throws EStreamReadError on a short stream or a chain too long.
    static std::unique_ptr<TExtraFormat> GetFromStream(QIODevice& s);

    std::unique_ptr<TExtraFormat> Next;  // owned

protected:
    // A new, empty object of the same class.
    virtual std::unique_ptr<TExtraFormat> NewOfSameClass() const = 0;

private:
    static std::unique_ptr<TExtraFormat> ChainFromString(QByteArrayView s, int32_t length);
    static std::unique_ptr<TExtraFormat> ChainFromStream(QIODevice& s, int32_t length);
};
