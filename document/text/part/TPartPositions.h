#pragma once

#include <cstdint>
#include <memory>

class TDCFile;

// Two positions that an outside holder (an automation range) keeps in a
// part: registered with the part's marks, so that every insertion or
// deletion moves them. They belong to the part: they are freed when the
// part goes or when its window lets go of it (Drop). The holder keeps
// only a weak link and looks at it before each use, so the part never
// moves positions of a freed holder and a holder never reaches a part
// that is gone.
class TPartPositions {
public:
    TPartPositions(TDCFile& part, int32_t n, int32_t m) : FPart(&part), N(n), M(m) {}
    TPartPositions(const TPartPositions&) = delete;
    TPartPositions& operator=(const TPartPositions&) = delete;

    TDCFile& Part() const { return *FPart; }

    // Registers N and M with part; the link expires when the part lets go.
    static std::weak_ptr<TPartPositions> Register(TDCFile& part, int32_t n, int32_t m);
    // The holder is done with them; nothing when they have already gone.
    static void Release(const std::weak_ptr<TPartPositions>& positions);
    // Frees every registration of part (the part or its window goes).
    static void Drop(TDCFile& part);
    static int32_t Count(const TDCFile& part);

private:
    TDCFile* FPart;  // the owner

public:
    int32_t N;
    int32_t M;  // negative: no end
};
