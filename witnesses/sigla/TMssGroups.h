#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct TMs;
struct TSiglum;

// The consecutive subgroups of a siglum's witnesses from which simple rules
// are written: one want byte per witness, 0 where no group ends there, else
// the group's percentage 1 to 100. The witnesses are the siglum's own list,
// so moving one changes the siglum at once. Rows count from 0.
class TMssGroups {
public:
    explicit TMssGroups(TSiglum& sig);

    int32_t Count() const { return int32_t(FWants.size()); }
    int32_t Current() const { return FCurrent; }
    void SetCurrent(int32_t row);
    uint8_t Want(int32_t row) const { return FWants[size_t(row)]; }
    bool SpinEnabled() const;

    // Row r (r >= 1) ends the group before it at 100 %, and the last row
    // ends one too; nothing when the row before already ends one.
    void NewGroup();
    // The current row's group end goes, joining the group to the next.
    void DeleteGroup();
    // Up or down by one within 0 to 100; 0 removes the group end.
    void Spin(int32_t delta);
    void MoveUp();
    void MoveDown();

    // The simple rules text of the groups.
    QByteArray RulesText() const;

    // A group of rows, first to last; Want 0 when the group stays open.
    struct TGroup {
        int32_t First;
        int32_t Last;
        uint8_t Want;
    };
    std::vector<TGroup> Groups() const;
    // A row's witness: its number and, when it is not plain, a blank and
    // the abbreviation of each attribute it has ("12 ac. ic.").
    static QString RowText(const TMs& ms);

private:
    int32_t GroupEndFrom(int32_t row) const;  // -1 none
    void Swap(int32_t a, int32_t b);

    TSiglum& FSig;
    std::vector<uint8_t> FWants;
    int32_t FCurrent = 0;
};
