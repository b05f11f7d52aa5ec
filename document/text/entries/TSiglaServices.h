#pragma once

#include "core/witnesses/TBlockMs.h"

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <vector>

class TAppFile;

// The witnesses present at main-text words, for one walk forwards.
class TPresentMss {
public:
    virtual ~TPresentMss() = default;
    // The witnesses present at word W; W never decreases from call to call.
    virtual const std::vector<TBlockMs>& At(int32_t W) = 0;
};

// What an apparatus part asks of its document when it writes witness
// blocks as sigla: the format's sigla options, the sigla text of a witness
// list, and the witnesses present at a word. A part whose document has
// none writes no sigla.
class TSiglaServices {
public:
    virtual ~TSiglaServices() = default;

    virtual uint8_t SiglaSecurity() const = 0;
    virtual uint8_t SiglumWantPresent() const = 0;
    // The sigla text of Mss for a block at A of F (DoSigla 0 numbers, 1
    // single sigla, 2 groups; Ausnahmen: groups with exceptions), comments
    // read from FileK (none: F); HPresentMss none: no presence list.
    virtual QByteArray MssBlockToString(std::vector<TBlockMs>& Mss, int32_t DoSigla, bool Ausnahmen, int32_t Realm,
                                        TAppFile& F, int32_t A, TAppFile* FileK,
                                        const std::vector<TBlockMs>* HPresentMss) = 0;
    // A fresh walk over the document's present witnesses.
    virtual std::unique_ptr<TPresentMss> PresentMss() = 0;
};
