#pragma once

#include <QVariantMap>
#include <cstdint>
#include <optional>

class TQRXPrintDialog;

// What a client's Print asks of the print settings, each optional: an
// absent key leaves the print dialog's value. Keys: "Range" (0 all
// pages, 1 page numbers, 2 selection), "FromPage", "ToPage", "Pages"
// (0 both faces, 1 odd, 2 even) and "Reverse"; a Range or Pages value
// outside its list leaves the setting as it was.
struct TAutoPrintOptions {
    std::optional<int32_t> Range;
    std::optional<int32_t> FromPage;
    std::optional<int32_t> ToPage;
    std::optional<int32_t> Pages;
    std::optional<bool> Reverse;

    // Raises EQrxError, naming the key, for an unknown key or a value
    // that is no number (Reverse: no truth value).
    static TAutoPrintOptions FromMap(const QVariantMap& map);

    // The values go into the dialog, where they stay for the next print
    // command. Page numbers are kept within the dialog's limits; a first
    // page after the last one raises EQrxError and changes nothing.
    void ApplyTo(TQRXPrintDialog& D) const;
};
