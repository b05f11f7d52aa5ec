#pragma once

#include "core/sections/TExtraFormat.h"

class TAppNotFile;
class TDateiBasic;

// The extra format that a notes or apparatus section carries so that the
// separator line above it is drawn where the section begins. The two parts
// belong to the document; the forms name them by their index in the
// document's part list (-1 for none), so that nothing in them depends on
// where the parts lie in memory, and a form read back is resolved through
// the document being read (TEFLine::TReading).
//
// Text form: the base text, then "|A" + index of AN and "|L" + index of
// ANLine. Stream form: the base form, then the two indexes as int32.
class TEFLine : public TExtraFormat {
public:
    static constexpr int32_t ClassTypeID() { return 1; }

    // While one lives, forms read back name the parts of D.
    class TReading {
    public:
        explicit TReading(TDateiBasic* D);
        ~TReading();
        TReading(const TReading&) = delete;
        TReading& operator=(const TReading&) = delete;

    private:
        TDateiBasic* FPrevious;
    };

    TEFLine() = default;
    TEFLine(TAppNotFile* AAN, TAppNotFile* AANLine) : AN(AAN), ANLine(AANLine) {}

    int32_t TypeID() const override { return ClassTypeID(); }
    void Assign(const TExtraFormat& e) override;
    QByteArray ToString() const override;
    void FromStringParam(QByteArrayView s) override;
    void ReadFromStream(QIODevice& s) override;
    void WriteToStream(QIODevice& s) const override;
    void RenderAbschnittBeginn(TDeviceContext& dc, int32_t mirrorY, int32_t vonRand, int32_t breite, int32_t yBas,
                               const TAbsatz* ab) const override;

    TAppNotFile* AN = nullptr;      // not owned: the part whose section begins here
    TAppNotFile* ANLine = nullptr;  // not owned: the part whose line competes with AN's; may be null

protected:
    std::unique_ptr<TExtraFormat> NewOfSameClass() const override { return std::make_unique<TEFLine>(); }
};

// Makes the extra formats of the page layout known (at program start).
void RegisterPrintExtraFormats();
