#pragma once

#include "witnesses/svg/TSVGCanvas.h"

#include <QString>
#include <cstdint>
#include <memory>

class TRoadmapModel;
class TSVGImage;

// The whole road map as an SVG picture: every column and drawn lane in the
// order of painting, in the map's own coordinates (one pixel one
// millimetre), mirrored at the paint width for right-to-left main text and
// never moved by a scroll offset. Witness lines carry "data-wit" with the
// witness's TEI id; the main text is cut into tspans at the "s+" and "s"
// commands, marked "data-sync" "sync1" and "sync2".
class TRoadmapSvgExport {
public:
    // The model must be built to the end of the text; Height is the paint
    // box's, pixels.
    TRoadmapSvgExport(const TRoadmapModel& AModel, bool ARtl, const QString& FontName, int32_t FontHeight,
                      int32_t Height);
    ~TRoadmapSvgExport();
    // The finished picture's text.
    QString Picture();
    // The picture into a file, UTF-8 with a byte-order mark, through the
    // one save routine. Throws EFileError.
    void SaveAsFile(const QString& FN);

private:
    void WriteLane(TSVGImage& svg, size_t c, size_t lane);
    void WriteMainText(TSVGImage& svg, size_t c, int32_t x, int32_t y);
    int32_t MapX(int32_t x) const;  // mirrored for right-to-left text

    const TRoadmapModel& FModel;
    bool FRtl = false;
    int32_t FHeight = 0;
    TSVGCanvas FCanvas;
    std::unique_ptr<TSVGImage> FImage;  // the picture last made
};
