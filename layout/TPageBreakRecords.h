#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class TDCFile;

// What the made-up page mark reads of a document's page-break data: the
// page records 1 to Count() - 1 with the position each page ends at, and
// the formatted number of a page. The page layout provides it; until it
// does, no document has page-break data.
class TPageBreakRecords {
public:
    virtual ~TPageBreakRecords() = default;
    virtual int32_t Count() const = 0;
    virtual int32_t EndPos(int32_t i) const = 0;  // A of record i
    virtual QString FormattedPageNumber(int32_t i) const = 0;
};

// How the drawing finds the page-break data of a part's document: one
// global object of the application context; Lookup gives nullptr (no data)
// unless set.
struct TPageBreakSource {
    std::function<const TPageBreakRecords*(TDCFile&)> Lookup;

    const TPageBreakRecords* For(TDCFile& file) const { return Lookup ? Lookup(file) : nullptr; }
};
