#pragma once

#include "core/witnesses/TBlockMs.h"
#include "core/witnesses/TSiglum.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

class TAppFile;
class TDCFile;
class TDateiBasic;

// What the apparatus and notes parts need of the document format's sigla:
// the sigla list, two sigla options, the apparatus parts, and writing a
// witness list as sigla text. The document format implements it; a part
// reaches it through its document (SiglaFormatOf), and has none without a
// document. A witness list is a span of blocks whose Done marks the writers
// use; a present-witness list is absent (nullptr) or a list, possibly empty.
class TSiglaFormatBasic {
public:
    virtual ~TSiglaFormatBasic() = default;

    virtual const std::vector<TSiglum>& SiglaRecords() const = 0;
    virtual uint8_t SiglaSecurityOption() const = 0;
    virtual uint8_t SiglumWantPresentOption() const = 0;
    virtual int32_t ApparatusCount() const = 0;
    virtual TAppFile* Apparatus(int32_t i) const = 0;  // 1-based; nullptr beyond

    // The sigla text of an entry's witnesses (DoSigla 0 numbers only, 1
    // single-witness sigla, 2 groups too), as marked-up text.
    virtual QByteArray MssBlockToString(std::span<TBlockMs> Mss, int32_t DoSigla, bool Ausnahmen, int32_t Realm,
                                        TAppFile& F, int32_t A, TAppFile* FileK,
                                        const std::vector<TBlockMs>* HPresentMss) = 0;
    // A witness list grouped by sigla, brackets from Parentheses by Level.
    virtual QByteArray MssBlockToMssList(std::span<TBlockMs> Mss, int32_t Realm, TAppFile& F, int32_t A,
                                         const std::vector<TBlockMs>* HPresentMss, const QString& Parentheses,
                                         int32_t Level, int32_t FromSig) = 0;
    virtual QByteArray MsToString(const TBlockMs& Ms, TAppFile& F, int32_t A) = 0;
};

// The format of the part's document, or of the document; nullptr without one.
TSiglaFormatBasic* SiglaFormatOf(TDCFile& part);
TSiglaFormatBasic* SiglaFormatOf(TDateiBasic& document);
