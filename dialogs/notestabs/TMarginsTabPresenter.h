#pragma once

#include <QString>
#include <cstdint>

class TDateiFormat;
class TMarginsTab;
struct TLineNumbers;

// What the "Margins" tab shows of the working copy and writes back on OK:
// the line numbers of both margins, line numbers in notes and their style,
// the separator of margin entries and the overlap control.
class TMarginsTabPresenter {
public:
    TMarginsTabPresenter(TMarginsTab& tab, TDateiFormat& Frm);

    void Fill();
    void Read();
    // The shift as stored: the box's number (0 when none), held to
    // 0 .. n - 1 where n is the interval (5 when that is no number).
    static int32_t ShiftLimited(const QString& every, const QString& shift);
    // The separator shows in the font of the main text's inner margin.
    void ShowDocumentFonts();

private:
    TMarginsTab& FTab;
    TDateiFormat& FFrm;
};
