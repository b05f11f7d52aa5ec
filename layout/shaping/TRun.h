#pragma once

#include "core/format/TSchrift.h"
#include "core/format/TTab.h"
#include "layout/shaping/TChangingParameters.h"
#include "layout/shapingreuse/TFontMachinePool.h"

#include <QString>
#include <cstdint>
#include <memory>

class TFontMachine;
class TRunText;
struct TCommonLineSettings;

enum class TRunTypus : uint8_t { rt_Text, rt_Sonderzeichen, rt_OLE, rt_Field };

// One piece of a line of the shaping engine: a stretch of text in one
// character format, one special character, one embedded object or one
// graphic field. Owns its font machine (taken from the machine pool, given
// back when the run goes) and up to three run texts: the text as built,
// its line-end form and the end form before the last extension.
// Metrics are fine units; Left, YPos, LeftMrg and RightMrg logical units.
class TRun {
public:
    TRun(TCommonLineSettings& ALS, const TChangingParameters& ACP);
    ~TRun();
    TRun(const TRun&) = delete;
    TRun& operator=(const TRun&) = delete;
    // Runs come and go by the dozen per line: their memory is recycled.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    TRunText& RunText() const;  // the end form when there is one
    TRunText& Mitte() const { return *RTMitte; }
    TRunText* Ende() const { return RTEnde.get(); }
    TRunText* LastEnde() const { return RTLastEnde.get(); }
    TFontMachine& Machine() const { return *FontMachine; }
    TCommonLineSettings& Settings() const { return LS; }

    void UpdateMetrics();
    int32_t GetBreite(bool AmEnde) const;
    double ExternalJustification() const;
    double InternalJustification() const;
    void Weiterversuchen();
    bool ReturnToLast();
    void NichtAmEnde();
    void DontPrintLastCharOnEOL();
    void MakeDropCap(int32_t Y, int32_t DY);
    QString GetHyphenString() const;
    // The character format of area kind area at position basePos (the
    // paragraph's or margin's, complete) with the span whose letter is at
    // span (none below 0) over it, read through the line's reader.
    static TSchrift FormatAt(TCommonLineSettings& LS, uint8_t area, int32_t basePos, int32_t span);

    bool IsFirst() const { return FIsFirst; }
    void SetFirst(bool value) { FIsFirst = value; }
    bool Abgeschlossen() const { return FAbgeschlossen; }
    void Close() { FAbgeschlossen = true; }
    bool Umbruch() const { return FUmbruch; }
    void SetUmbruch(bool value) { FUmbruch = value; }
    bool HasUmbruch() const;
    bool RTL() const;
    int32_t Oben() const { return FOben; }
    int32_t Unten() const;
    int32_t Ascent() const { return FAscent; }
    int32_t Descent() const { return FDescent; }
    int32_t InternalLeading() const { return FInternalLeading; }
    int32_t SonderZeichenTyp() const { return FCode; }
    bool IsHiddenCommand() const;
    bool IsCapital() const;
    bool IsDropCap() const;
    bool Drop() const { return FDrop; }
    void SetDrop(bool value) { FDrop = value; }
    // The paragraph part the run's area is laid out in.
    bool AreaRTL() const;

    TRun* Previous = nullptr;  // not owned
    TSchrift Schrift;          // the machine points at it
    TTextFlags BerFlg;         // areas at the run's start
    TRunTypus Typus = TRunTypus::rt_Text;
    uint32_t HyphenationChar = 45;  // 0: no visible hyphen
    int32_t FCode = 0;         // special character code, or the tag position of an object or field
    int32_t FFixedWidth = -1;  // special characters: fine units, -1 measure; objects: their width
    TTab FTab;                 // a tab run's stop
    int32_t FObjHeight = 0, FObjBaseline = 0;  // objects and fields, fine units
    int32_t Left = 0, YPos = 0, LeftMrg = 0, RightMrg = 0;  // logical units
    double SpaceExtSpaces = 0, SpaceJust = 0, SpaceArabJust = 0, SpaceChars = 0;
    bool DoArabJust = false;
    int32_t FOben = 0, FUnten = 0, FAscent = 0, FDescent = 0, FInternalLeading = 0;
    bool FReducedCaps = false;  // the small-capitals size is in force

private:
    std::unique_ptr<TRunText> NewEndForm() const;

    TCommonLineSettings& LS;
    TFontMachinePool::TMachine FontMachine;
    std::unique_ptr<TRunText> RTMitte, RTEnde, RTLastEnde;
    bool FAbgeschlossen = false;
    bool FIsFirst = false;
    bool FUmbruch = false;
    bool FDrop = false;
};
