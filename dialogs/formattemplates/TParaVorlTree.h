#pragma once

#include <QFont>
#include <QLine>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

class TDateiFormat;
struct TAbsatz;

// The based-on hierarchy of a format's paragraph formats laid out as boxes:
// each entry of the combined list (the parts, then the paragraph
// templates) below its parent, linked by a connector, holding its name and
// what its format adds to its parent's. Pixel coordinates of the paint box.
class TParaVorlTree {
public:
    static constexpr int32_t MaxDescriptionWidth = 200;
    static constexpr int32_t MaxDescriptionHeight = 200;

    struct TBox {
        int32_t Index = -1;  // in the combined list
        QString Name;
        QString Description;
        QRect Rect;
        int32_t NameHeight = 0;
        bool Grey = false;   // a template no text uses
    };

    // used: the ids of the paragraph templates the texts use.
    TParaVorlTree(TDateiFormat& Frm, const std::vector<int32_t>& used, const QFont& nameFont, const QFont& textFont);

    const std::vector<TBox>& Boxes() const { return FBoxes; }
    const std::vector<QLine>& Connectors() const { return FLines; }
    QSize Size() const { return FSize; }
    // The box under a point; -1 when none.
    int32_t IndexAt(const QPoint& p) const;

private:
    int32_t DrawChildren(int32_t parentID, int32_t x, int32_t y, const TAbsatz* parentFormat, int32_t depth);
    void Grow(const QRect& r);

    TDateiFormat& FFrm;
    std::vector<int32_t> FUsed;
    QFont FNameFont;
    QFont FTextFont;
    std::vector<TBox> FBoxes;
    std::vector<QLine> FLines;
    QSize FSize;
};
