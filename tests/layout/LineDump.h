#pragma once

#include "core/TAbsatz.h"
#include "core/TCaretZeile.h"
#include "core/TDateiFormatBasic.h"
#include "document/text/TDCFile.h"
#include "support/TTestContext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class TFontStore;

// How a dump lays a part out.
struct TDumpSettings {
    int32_t Modus = 1;       // view mode
    int32_t Width = 0;       // edit view's width, fine units
    uint32_t Flags = 0;
    int32_t Dpi = 600;       // of the measuring device
    bool WithCaret = false;  // add the caret entries to each line
};

// A test part over marked-up content (the frame is added) with a paragraph
// format the test adjusts, laid out line by line through PrintLine. Set up
// with the project's font configuration.
class TLayoutFixture {
public:
    explicit TLayoutFixture(const QByteArray& content);
    ~TLayoutFixture();

    TAbsatzTeil& Para() { return FDefAbsatz.A[0]; }
    TDCFile& Part() { return *FPart; }
    // Sets the paragraph font by name and size (tenths of a point).
    void UseFont(const QString& name, int32_t size);

    // One line per laid-out line: "[start,end) H=.. D=.. f0=.. mu=../..",
    // then " caret=" and the entries "FA:FX1-FX2" (entry 0 first) when asked.
    QStringList Dump(const TDumpSettings& s);
    // The text of each line, markup as it stands, CR LF shown as "|".
    QStringList LineTexts(const TDumpSettings& s);
    // The caret entries of the first line.
    TCaretZeile FirstLineCaret(const TDumpSettings& s);

private:
    struct TLine {
        int32_t Start, End, H, Descent, Flags, MaxUmbruch, MaxUmbruchWidth;
        TCaretZeile Caret;
    };
    std::vector<TLine> Layout(const TDumpSettings& s);

    class TFormat : public TDateiFormatBasic {
    public:
        int32_t FontToID(const QString&) override { return 0; }
        QString IDToFontStr(int32_t) override { return QString(); }
    };

    TTestContext FContext;
    TFormat FFormat;
    TAbsatz FDefAbsatz;
    std::unique_ptr<TDCFile> FPart;
};
