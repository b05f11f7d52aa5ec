#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

class TAppFile;
class TDatei;

// A critical apparatus part as the "Collate" dialog offers it.
struct TCollationTarget {
    QString Caption;
    int32_t Nr = 0;
};

// The parts whose Criticus property is set, in part order.
std::vector<TCollationTarget> CriticalApparatusParts(TDatei& D);

// A siglum that stands for exactly one witness: the dialog's choices.
struct TCollationWitness {
    QString Text;            // the siglum without spaces
    int32_t SiglumIndex = 0; // 0-based in the document's list
};
std::vector<TCollationWitness> SingleWitnessSigla(TDatei& D);

// What the "Collate" dialog shows and keeps: the settings of section
// "Collate" ("Ignore diacritics" is not kept) and the witness chosen.
struct TCollationChoices {
    static constexpr int32_t BySiglum = 0;
    static constexpr int32_t ByNumber = 1;

    int32_t App = 0;             // index into the critical parts
    int32_t Src = BySiglum;
    int32_t Witness = 0;         // index into the single-witness sigla
    QString IdNumber;            // the witness number typed
    bool RegEx = false;
    QString RegExFile;           // empty: none
    bool SelectedText = false;
    bool NormalizedEntries = false;
    bool IgnoreCasing = false;
    bool IgnoreDiacritics = false;
    bool IgnoreWhitespace = false;
    bool Confirm = false;

    // A rules file that no longer exists is forgotten.
    void ReadSettings();
    // Errors while writing are ignored.
    void WriteSettings() const;

    // The witness as the target part writes it: the siglum's witness block
    // or the number typed; empty when there is none.
    QByteArray Identification(TDatei& D, TAppFile& target) const;
};
