#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// One standard paper: its paper id (the numbering documents store), its
// name and its size in tenths of a millimetre, portrait.
struct TPaperSize {
    int32_t ID;
    const char* Name;
    int32_t Width;
    int32_t Height;
};

// One entry of the paper list: its caption and the paper id it stands for.
struct TPaperListEntry {
    QString Caption;
    int32_t ID;

    bool operator==(const TPaperListEntry&) const = default;
};

// The locale's paper in whole millimetres, portrait.
struct TLocalePaper {
    int32_t WidthMm = 0;
    int32_t HeightMm = 0;
};

// The table of standard paper sizes with the user's default paper. Id 0
// stands for the default paper, -1 for a user-defined size. Sizes in
// tenths of a millimetre.
class TPaperSizes {
public:
    static constexpr int32_t DefaultPaperID = 0;
    static constexpr int32_t UserDefinedID = -1;
    static constexpr int32_t A4ID = 9;

    // Default paper A4, or the table row of the locale's paper when one
    // has the same size in whole millimetres.
    explicit TPaperSizes(std::optional<TLocalePaper> localePaper);

    // The rows in table order.
    static std::span<const TPaperSize> Table();
    // The paper of the user's locale (LC_PAPER); none when it cannot be asked.
    static std::optional<TLocalePaper> AskLocalePaper();

    int32_t DefWidth() const { return FDefWidth; }
    int32_t DefHeight() const { return FDefHeight; }

    // Id 0 and ids not in the table give the default paper.
    int32_t GetWidth(int32_t id) const;
    int32_t GetHeight(int32_t id) const;
    // -1 and 0 give the list captions, a table id its name, others nothing.
    QString GetName(int32_t id) const;
    // The first row with id; -1 when there is none.
    static int32_t IndexOfID(int32_t id);
    // Appends "- User-defined -" (-1), "- Default -" (0) and the table's
    // names in table order, each with its id.
    static void FillList(std::vector<TPaperListEntry>& list);

private:
    int32_t FDefWidth;
    int32_t FDefHeight;
};

// The program's table, its default paper asked of the locale once.
const TPaperSizes& PaperSizes();
