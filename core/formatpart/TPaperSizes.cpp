/*
 * Holds the table of paper sizes and answers size, name and position for a paper id. The
 * constructor fixes the default paper, either the table row that matches the locale's size or A4,
 * and GetWidth and GetHeight fall back to it for ids without a row. PaperSizes() builds the shared
 * instance on first use from AskLocalePaper's answer. The table itself is constant and common to
 * every instance.
 */
#include "core/formatpart/TPaperSizes.h"

#include "resources/StringTable.h"

#include <array>
#include <clocale>
#include <cstdint>
#include <langinfo.h>
#include <locale.h>

namespace {

constexpr int32_t DefaultCaptionId = 343;      // "- Default -"
constexpr int32_t UserDefinedCaptionId = 344;  // "- User-defined -"

// Row order counts: searches stop at the first match, and FillList shows the rows as they stand.
// The array length must equal the number of rows, since a larger one would add rows with id 0 and
// a null name.
constexpr std::array<TPaperSize, 64> PaperSizeTable{{
    {1, "US Letter", 2159, 2794},
    {5, "US Legal", 2159, 3556},
    {9, "A4", 2100, 2970},
    {8, "A3", 2970, 4200},
    {11, "A5", 1480, 2100},
    {14, "Folio", 2159, 3302},
    {15, "Quarto", 2150, 2750},
    {44, "9 x 11 in", 2286, 2794},
    {45, "10 x 11 in", 2540, 2794},
    {16, "10 x 14 in", 2540, 3556},
    {17, "11 x 17 in", 2794, 4318},
    {90, "12 x 11 in", 3048, 2794},
    {46, "15 x 11 in", 3810, 2794},
    {66, "A2", 4200, 5940},
    {63, "A3 Extra", 3220, 4450},
    {67, "A3 Transverse", 2970, 4200},
    {68, "A3 Extra Transverse", 3220, 4450},
    {76, "A3 Rotated", 4200, 2970},
    {10, "A4 Small", 2100, 2970},
    {53, "A4 Extra", 2355, 3223},
    {55, "A4 Transverse", 2100, 2970},
    {60, "A4 Plus", 2100, 3300},
    {77, "A4 Rotated", 2970, 2100},
    {64, "A5 Extra", 1740, 2350},
    {61, "A5 Transverse", 1480, 2100},
    {78, "A5 Rotated", 2100, 1480},
    {70, "A6", 1050, 1480},
    {83, "A6 Rotated", 1480, 1050},
    {42, "B4 (ISO)", 2500, 3530},
    {12, "B4 (JIS)", 2500, 3540},
    {79, "B4 (JIS) Rotated", 3640, 2570},
    {65, "B5 (ISO) Extra", 2010, 2760},
    {13, "B5 (JIS)", 1820, 2570},
    {62, "B5 (JIS) Transverse", 1820, 2570},
    {80, "B5 (JIS) Rotated", 2570, 1820},
    {88, "B6 (JIS)", 1280, 1820},
    {89, "B6 (JIS) Rotated", 1820, 1280},
    {2, "US Letter Small", 2159, 2794},
    {50, "US Letter Extra", 2413, 3048},
    {59, "US Letter Plus", 2159, 3223},
    {3, "US Tabloid", 2794, 4318},
    {4, "US Ledger", 4318, 2794},
    {6, "US Statement", 1397, 2159},
    {7, "US Executive", 1842, 2667},
    {18, "US Note", 2159, 2794},
    {39, "US Std Fanfold", 3778, 2794},
    {51, "US Legal Extra", 2413, 3810},
    {52, "US Tabloid Extra", 2969, 4572},
    {75, "Letter Rotated", 2794, 2159},
    {54, "Letter Transverse", 2159, 2794},
    {56, "Letter Extra Transverse", 2413, 3048},
    {40, "German Std Fanfold", 2159, 3048},
    {41, "German Legal Fanfold", 2159, 3302},
    {93, "PRC 16K", 1460, 2150},
    {94, "PRC 32K", 970, 1510},
    {95, "PRC 32K (Big)", 970, 1510},
    {106, "PRC 16K Rotated", 2150, 1460},
    {107, "PRC 32K Rotated", 1510, 970},
    {108, "PRC 32K (Big) Rotated", 1510, 970},
    {57, "SuperA/A4", 2270, 3560},
    {58, "SuperB/A3", 3050, 4870},
    {24, "C size sheet", 4318, 5588},
    {25, "D size sheet", 5588, 8636},
    {26, "E size sheet", 8636, 11176},
}};

int32_t WholeMm(int32_t tenthsMm)
{
    // Rounds halves up for the positive sizes used here: 2159 gives 216 and 2794 gives 279.
    return (tenthsMm + 5) / 10;
}

// The locale gives whole millimetres (US Letter is 216 x 279), so the
// table is compared rounded; the first row in table order wins, which puts
// the plain papers before their variants of the same size.
const TPaperSize* RowOfSize(const TLocalePaper& paper)
{
    // For 210 x 297 this stops at "A4", ahead of "A4 Small" and "A4 Transverse". Width and height
    // are not exchanged, so 297 x 210 finds "A4 Rotated".
    for (const TPaperSize& row : PaperSizeTable)
        if (WholeMm(row.Width) == paper.WidthMm && WholeMm(row.Height) == paper.HeightMm)
            return &row;
    return nullptr;
}

const TPaperSize* RowOfID(int32_t id)
{
    const int32_t index = TPaperSizes::IndexOfID(id);
    return index < 0 ? nullptr : &PaperSizeTable[size_t(index)];
}

}  // namespace

TPaperSizes::TPaperSizes(std::optional<TLocalePaper> localePaper)
{
    const TPaperSize* row = localePaper ? RowOfSize(*localePaper) : nullptr;
    // The row is used below without a further test, so the table must keep a row for A4ID.
    if (row == nullptr)
        row = RowOfID(A4ID);
    FDefWidth = row->Width;
    FDefHeight = row->Height;
}

std::span<const TPaperSize> TPaperSizes::Table()
{
    return PaperSizeTable;
}

// Asked through a locale object of its own, so the program's locale is not
// touched; an environment naming a locale that is not installed cannot be
// asked.
std::optional<TLocalePaper> TPaperSizes::AskLocalePaper()
{
    // The empty name makes newlocale take the paper category from the environment (LC_ALL,
    // LC_PAPER, LANG).
    const locale_t paper = newlocale(LC_PAPER_MASK, "", locale_t(nullptr));
    if (paper == locale_t(nullptr))
        return std::nullopt;
    // These items carry their number in the pointer value.
    const auto widthMm = int32_t(intptr_t(nl_langinfo_l(_NL_PAPER_WIDTH, paper)));
    const auto heightMm = int32_t(intptr_t(nl_langinfo_l(_NL_PAPER_HEIGHT, paper)));
    // Both numbers are already copied out as integers, so neither refers to the locale object any
    // more.
    freelocale(paper);
    if (widthMm <= 0 || heightMm <= 0)
        return std::nullopt;
    return TLocalePaper{widthMm, heightMm};
}

int32_t TPaperSizes::GetWidth(int32_t id) const
{
    // A user-defined id has no row either and gets the default width, which is why TPageFormat
    // uses its own size for negative ids.
    const TPaperSize* row = id == DefaultPaperID ? nullptr : RowOfID(id);
    return row ? row->Width : FDefWidth;
}

int32_t TPaperSizes::GetHeight(int32_t id) const
{
    const TPaperSize* row = id == DefaultPaperID ? nullptr : RowOfID(id);
    return row ? row->Height : FDefHeight;
}

QString TPaperSizes::GetName(int32_t id) const
{
    if (id == UserDefinedID)
        return LoadStr(UserDefinedCaptionId);
    if (id == DefaultPaperID)
        return LoadStr(DefaultCaptionId);
    const TPaperSize* row = RowOfID(id);
    return row ? QString::fromLatin1(row->Name) : QString();
}

int32_t TPaperSizes::IndexOfID(int32_t id)
{
    for (size_t i = 0; i < PaperSizeTable.size(); ++i)
        if (PaperSizeTable[i].ID == id)
            return int32_t(i);
    return -1;
}

void TPaperSizes::FillList(std::vector<TPaperListEntry>& list)
{
    // The list is not cleared first, so a second call on the same list repeats the entries. In a
    // list that was empty, table row 0 sits at place 2.
    list.push_back({LoadStr(UserDefinedCaptionId), UserDefinedID});
    list.push_back({LoadStr(DefaultCaptionId), DefaultPaperID});
    for (const TPaperSize& row : PaperSizeTable)
        list.push_back({QString::fromLatin1(row.Name), row.ID});
}

const TPaperSizes& PaperSizes()
{
    // A function-local static is built once, even when several threads make the first call
    // together; later changes to the environment have no effect.
    static const TPaperSizes sizes(TPaperSizes::AskLocalePaper());
    return sizes;
}
