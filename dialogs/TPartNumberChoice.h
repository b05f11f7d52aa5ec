#pragma once

#include <cstdint>
#include <functional>

// Which notes or apparatus part to show. Each kind remembers the number last
// chosen for the rest of the run and offers it again while it is not above
// the count. With fewer than two parts the offer stands without asking.
class TPartNumberChoice {
public:
    static constexpr int32_t NotesKind = 2;
    static constexpr int32_t ApparatusKind = 3;

    // Ask(offered, count, kind): the number the user picked, 0 on Cancel.
    using TAsk = std::function<int32_t(int32_t offered, int32_t count, int32_t kind)>;

    // The chosen part number, 0 for none.
    int32_t Choose(int32_t count, int32_t kind, const TAsk& ask);

private:
    int32_t& Last(int32_t kind) { return kind == NotesKind ? FLastNotes : FLastApparatus; }

    int32_t FLastNotes = 1;
    int32_t FLastApparatus = 1;
};
