#pragma once

#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "editor/usedformats/TOccurrenceList.h"

#include <QString>
#include <cstdint>

// One used format: its template and the places where it occurs. AsString
// tells in words how the format differs from its template; empty when it
// is the template's own format.
class TFormatType {
public:
    virtual ~TFormatType() = default;
    virtual QString AsString() const = 0;

    TOccurrenceList Occ;
    int32_t VorlID = -1;
};

// A paragraph format: the attributes of all three paragraph parts that
// differ from the template.
class TFTAbsatz : public TFormatType {
public:
    QString AsString() const override;
    TAbsatz Ab;
};

// A character format: the attributes that differ from the font template.
class TFTSchrift : public TFormatType {
public:
    QString AsString() const override;
    TSchrift Sch;
};
