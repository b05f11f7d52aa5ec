#pragma once

#include "core/format/TSchrift.h"
#include "layout/shaping/TOpenTypeString.h"

#include <QPoint>
#include <cstdint>

class TCaretZeile;
class TDeviceContext;

// A, B and C widths of a character.
struct TLongABC {
    int32_t abcA = 0, abcB = 0, abcC = 0;
};

// Measures and draws text of one character format for the shaping line
// engine; every run owns one. Lengths returned are fine units (1/10000 mm);
// positions given to Print and GetCaretPoss and the caret x values written
// are logical units (1/100 mm); sizes and shifts in the format are tenths of
// a point. Calling order: SetSchrift (again, with doFreeAll, whenever the
// format changes), the metric getters, then any number of measurements of
// the same or other text, SetJust followed by Print, GetCaretPoss once the
// line's positions are final. The format belongs to the run and outlives the
// machine.
class TFontMachine {
public:
    TFontMachine() = default;
    virtual ~TFontMachine() = default;
    TFontMachine(const TFontMachine&) = delete;
    TFontMachine& operator=(const TFontMachine&) = delete;

    // The text runs against its paragraph.
    bool EmbeddedDirectionality() { return IsRTL() != AbsatzRTL; }
    bool InvertDirection() const { return FInvertDirection; }

    virtual int32_t GetAscent() = 0;
    virtual int32_t GetDescent() = 0;
    virtual int32_t GetExternalLeading() = 0;
    virtual int32_t GetInternalLeading() = 0;
    virtual int32_t GetSuperPos() = 0;  // per cent of the size
    virtual int32_t GetSubPos() = 0;
    virtual int32_t GetMinKashidaWidth() { return -1; }  // logical units; negative: no kashida
    virtual uint16_t GetKashidaGlyph() { return 1; }
    virtual void SetInvertDirection(bool value) { FInvertDirection = value; }
    virtual bool GetCanSmallCaps() { return false; }
    virtual bool GetCanCaps() { return false; }
    virtual void SetSchrift(TSchrift& schr, bool absRTL, int32_t aFlags, bool doFreeAll);
    virtual int32_t GetnJust(const TOpenTypeString& s);
    virtual int32_t GetnArabJust(const TOpenTypeString& s) { return 0; }
    virtual int32_t GetnChar(const TOpenTypeString& s) { return s.Len(); }
    // Flg 0 all of s, 1 s without its trailing white space, 2 only that.
    virtual int32_t TextBreite(const TOpenTypeString& s, int32_t flg) = 0;
    virtual void GetBlackBox(const TOpenTypeString& s, int32_t& y, int32_t& descent) = 0;
    virtual void SetJust(double j, double a, double c);
    virtual void Print(TDeviceContext& dc, QPoint pt, int32_t* yOben, const TOpenTypeString& s) = 0;
    virtual void GetCaretPoss(TDeviceContext& dc, TCaretZeile& cz, int32_t xinc, const TOpenTypeString& s,
                              bool withFirst) = 0;
    virtual int32_t GetCharacterWidth(char32_t w) = 0;
    virtual void GetABC(char32_t w, TLongABC& abc) = 0;
    virtual int32_t ABCA(const TOpenTypeString& s) = 0;
    virtual int32_t ABCC(const TOpenTypeString& s) = 0;
    virtual int32_t EMWidth() = 0;
    // Whether s (the run's text plus one more character) is still one run.
    virtual bool Accept(const QString& s) { return true; }
    // Accept for the run's text with next appended.
    virtual bool AcceptNext(const QString& text, char32_t next) { return Accept(text + QString::fromUcs4(&next, 1)); }
    virtual bool IsRTL();
    // IsRTL after the machine has analysed s.
    virtual bool TextIsRTL(const TOpenTypeString& s)
    {
        GetnChar(s);
        return IsRTL();
    }
    virtual void InvertPostBoundDir() {}
    virtual void InvertPreBoundDir() {}

    double GetSpaceJust() const { return SpaceJust; }
    double GetSpaceArabJust() const { return SpaceArabJust; }
    double GetSpaceChars() const { return SpaceChars; }

protected:
    // Back to the state before the first SetSchrift: nothing of the run
    // the machine served stays.
    void ForgetRun();

    TSchrift* FSchrift = nullptr;  // the run's; not owned
    double SpaceJust = 0;          // per blank, fine units
    double SpaceArabJust = 0;      // per kashida opportunity, fine units
    double SpaceChars = 0;         // between characters, fine units
    bool AbsatzRTL = false;
    int32_t Flags = 0;             // the line's PrintLine flags
    bool FInvertDirection = false;
};

// Classes of the justification point a glyph offers (see
// platform/shaping/JustificationClasses.h).
bool IsBlankJustify(uint8_t justifyClass);   // 1 or 4
bool IsJustifyPoint(uint8_t justifyClass);   // 1, 4, 7, 8, 10 to 14
bool IsKashidaPoint(uint8_t justifyClass);   // 7, 8, 10 to 14
