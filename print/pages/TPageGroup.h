#pragma once

#include <cstdint>

class TPrintDevice;

// What a document's page layout reads of the page layout of its group of
// associated documents: the group's page counter, how many pages carry
// consolidated line counts, the page width, the zoom at which lines are
// measured, the device that pages go to, and whether the main window is
// busy with background work, and how its documents
// keep level. The group implements it.
class TPageGroup {
public:
    virtual ~TPageGroup() = default;

    // The page of the group being laid out or last stored, from 1.
    virtual int32_t nSeite() const = 0;
    // Leading pages of the group whose line counts are fixed.
    virtual int32_t ConsolidatedPages() const = 0;
    virtual int32_t SeitenBreite() const = 0;  // tmm
    virtual double Zoom() const = 0;
    // Null while no device is chosen.
    virtual TPrintDevice* PrintDevice() const = 0;
    // Questions wait while the main window works in the background.
    virtual bool BackgroundActivity() const = 0;
    // How the group keeps its documents level, the first document's
    // setting: 0 not at all, 1 by paragraphs, 2 by chapters, 3 by "s"
    // commands.
    virtual uint8_t FileSync() const = 0;
};
