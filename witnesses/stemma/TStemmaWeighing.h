#pragma once

#include "witnesses/stemma/TStemmaGroup.h"

#include <QByteArray>
#include <cstdint>
#include <unordered_map>
#include <string>
#include <vector>

class TStemmaSource;

// Reads the readings of a variants part and weighs every group of witnesses
// that shares them. Groups are found by their sorted witness set through a
// hash map: an entry of r readings registers up to C(r + 1, 5) unions.
class TStemmaWeighing {
public:
    // Weight of a single reading of the variants.
    static constexpr int32_t VariantWeight = 20;
    // Unions built between two looks at Esc inside an entry.
    static constexpr int32_t CombinationsPerEscapeLook = 256;

    explicit TStemmaWeighing(TGruppenArr& Gr) : FGr(Gr) {}

    struct TResult {
        int32_t Readings = 0;   // witness blocks counted as readings
        bool Escaped = false;
    };
    // Frees all groups, reads the whole part, weighs, and fills the
    // bottom-up weights and the ancestors. TextValidity weighs the reading
    // of the main text (1 to 20).
    TResult Read(TStemmaSource& Source, int32_t TextValidity);

    // One entry: its readings R and the present list P. False when Esc ended it.
    bool CloseEntry(std::vector<std::vector<TMs>> R, const std::vector<TMs>& P, int32_t TextValidity,
                    TStemmaSource* Source);
    // Adds Weight to the group of these witnesses (made when missing); an
    // empty set registers nothing.
    void Register(std::vector<TMs> Mss, int32_t Weight);
    // Value[1], Value[2] and AllAncestors of every group.
    void ComputeAncestors();
    int64_t Registrations() const { return FRegistrations; }

private:
    static std::string Key(const std::vector<TMs>& sorted);
    TGruppenArr& FGr;
    std::unordered_map<std::string, int32_t> FIndex;
    int64_t FRegistrations = 0;
};
