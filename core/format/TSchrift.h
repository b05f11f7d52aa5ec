#pragma once

#include "core/format/FormatAlgebra.h"
#include "core/format/TFontDescription.h"
#include "core/format/TOTFlags.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

class TDateiFormatBasic;
struct TFontVorl;

// The character format of every span, template and dialog: a plain value
// that holds a complete format, a partial one (fields not set say nothing)
// or the common part of a mixed selection. Not set: Integer fields
// 0x80000001, NID negative, attributes 00. Sizes, offsets and spacing in
// tenths of a point.
struct TSchrift {
    // Two-bit attribute masks in Flags; "on" is the lower bit of a mask.
    enum TAttribute : uint32_t {
        fsItalic = 0x3, fsBold = 0xC, fsReserved = 0x30, fsStrikeOut = 0xC0,
        fsCaps = 0x300, fsHidden = 0xC00, fsRTL = 0x3000, fsSmallCaps = 0xC000,
        fsSuperscript = 0x30000, fsSubscript = 0xC0000, fsNoDiacritics = 0x300000,
    };
    static constexpr int32_t AttributeCount = 11;

    uint32_t Flags = 0;
    int16_t NID = -1;  // index in FontList()
    TOTFlags OTFlags;
    int32_t Size = FormatAlgebra::NotSetInt;
    int32_t Pos = FormatAlgebra::NotSetInt;              // positive lowers the text
    int32_t Wide = FormatAlgebra::NotSetInt;             // extra letter spacing
    int32_t Charset = FormatAlgebra::NotSetInt;          // Windows character set; 1 matches any
    int32_t Underline = FormatAlgebra::NotSetInt;        // -1 none, 0 single, 1 double, ... 15 double wave
    int32_t UnderlineOffset = FormatAlgebra::NotSetInt;
    int32_t Lang = FormatAlgebra::NotSetInt;             // language id
    int32_t Color = FormatAlgebra::NotSetInt;            // Windows colour value

    void Undefine();
    static TSchrift UndefinedInstance();
    void Modify(const TSchrift& sm);
    void NoUndefined(const TSchrift& sa);
    void Schnitt(const TSchrift& sb);
    void Subtract(const TSchrift& sb);
    void TransferChanges(const TSchrift& sOrig, const TSchrift& sRef, const TSchrift& sOrigRef);
    void Sanitize();

    bool IsEqualOpenType(const TSchrift& sb) const;  // the OpenType part not compared
    bool IsEqual(const TSchrift& sb) const;
    bool IsDefined() const;
    // Whether every field set here is met by sb (nullptr: nothing set there).
    bool IsCompatibleOpenType(const TSchrift* sb, bool m) const;
    bool IsCompatible(const TSchrift* sb, bool m) const;

    void SetFontStyle(uint32_t fs, bool on);
    int32_t GetFontStyle(uint32_t fs) const;  // 1 on, 0 off, 2 not set
    uint32_t GetSchriftFlag(int32_t n) const;
    void SetSchriftFlag(int32_t n, uint32_t state);
    uint32_t GetSchriftOTFlag(int32_t n) const;
    void SetSchriftOTFlag(int32_t n, uint32_t state);
    bool SchriftIsRTL() const;

    QString SchriftFontName() const;
    void SchriftSetFontName(const QString& name);

    // Appends the attribute entries of flags that differ from sb's.
    static void SchriftFlagsToString(uint32_t flags, const TSchrift* sb, QByteArray& pc);
    // The text form of the fields set and differing from sb; f (may be
    // nullptr) turns font names into document font numbers.
    void ToString(TDateiFormatBasic* f, const TSchrift* sb, int32_t tempId, QByteArray& pc) const;
    QByteArray ToAnsiString(TDateiFormatBasic* f, const TSchrift* sb, int32_t tempId) const;
    // Reads a text form; fields without an entry stay as they are.
    void FromString(QByteArrayView pc, TDateiFormatBasic* format, TFontVorl* fontVorlage,
                    bool isAbsatzFormat);

    TFontDescription ToLogFont() const;
    TFontDescription ToTFont() const;
    void FromLogFont(const TFontDescription& lf);
    void FromTFont(const TFontDescription& font);
    void CorrectCharset();
};

// Completes partial formats before they are shown; its font is entry 0.
extern const TSchrift DefaultSchrift;
