#pragma once

#include "core/witnesses/TMs.h"
#include "editor/roadmap/TPaintHint.h"

#include <cstdint>

class TDateiFormat;

// The hint of one road-map witness: a frame in the witness's colour around
// the witness's siglum (else its number), sized to fit it.
class TMsHint : public TPaintHint {
public:
    TMsHint(QWidget* owner, TDateiFormat& AFrm, const TMs& AMs, uint32_t AColor);

    const TMs& Ms() const { return FMs; }
    QString Label() const;

protected:
    void PaintContent(QPainter& painter, const QRect& panel) override;

private:
    TDateiFormat& FFrm;
    TMs FMs;
    uint32_t FColor = 0;    // Windows colour value
    int32_t FFontHeight = 29;
    int32_t FContentWidth = 0;
};
