#pragma once

#include "core/format/TAbsatz.h"
#include "core/markup/TCaretZeile.h"
#include "core/TDateiFormatBasic.h"
#include "core/markup/TTextStatus.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "layout/TLaidOutLine.h"
#include "layout/TLayoutPreferences.h"
#include "platform/draw/TRecordingTarget.h"
#include "support/TTestContext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDatei;
class TDeviceContext;
class TFontStore;
class THeaderRefs;

// How a dump lays a part out.
struct TDumpSettings {
    int32_t Modus = 1;       // view mode
    int32_t Width = 0;       // edit view's width, fine units
    uint32_t Flags = 0;
    int32_t Dpi = 600;       // of the measuring device
    bool WithCaret = false;  // add the caret entries to each line
    bool WithElements = false;  // add the element list to each line
    int32_t XOffset = 0;     // tenths of a millimetre; negative: mirrored page
    int32_t StartPos = 1;    // where the first line starts
    TTextFlags StartFlg{};   // the areas open there
    int32_t StartKZeile = 0; // the chapter line counter there
    QPoint StartDropCap{};   // an active drop capital there
    int32_t StartDropCapLines = 0;
    bool WithDocumentFormat = false;  // a document's format rather than a bare one
    bool Discard = false;    // draw on a target that drops everything
    bool CountLines = false; // count each line in the page, section and chapter counters first
    int32_t StartY = 0;      // TS.YZeile of the first line
    TDrawTarget* Target = nullptr;  // draw here rather than on the recording device
    THeaderRefs* HeaderRefs = nullptr;  // nullptr: the global one
    // 0 the classic engine, 1 and 2 the shaping engine at that rendering
    // level; -1 the fixture's engine (UseEngine, classic by default).
    int32_t Engine = -1;
};

// A document format with no fonts of its own.
class TBareFormat : public TDateiFormatBasic {
public:
    int32_t FontToID(const QString&) override { return 0; }
    QString IDToFontStr(int32_t) override { return QString(); }
};

// Layout tests measure with the project's font configuration, on a device
// set up in the layout's logical units (1/100 mm).
void UseProjectFonts();
void SetUpLogicalUnits(TDeviceContext& dc);

// A test part over marked-up content (the frame is added) with a paragraph
// format the test adjusts, laid out line by line through PrintLine. Set up
// with the project's font configuration.
class TLayoutFixture {
public:
    explicit TLayoutFixture(const QByteArray& content);
    // A part of a stored document, with its format and its default paragraph
    // format (which Para() then adjusts): the main text unless part picks
    // another. Throws when the document cannot be opened.
    struct TStored {
        QString Path;
        std::function<TDCFile&(TDateiFormat&)> Part;
    };
    explicit TLayoutFixture(const TStored& stored);
    ~TLayoutFixture();

    TAbsatzTeil& Para() { return FDefAbsatz.A[0]; }
    TAbsatzTeil& Margin(int k) { return FDefAbsatz.A[k]; }  // 1 inner, 2 outer
    TDCFile& Part() { return *FActive; }
    // Lays out this part instead (a header part, say).
    void UsePart(std::unique_ptr<TDCFile> part)
    {
        FPart = std::move(part);
        FActive = FPart.get();
    }
    // The engine of every layout whose settings leave it to the fixture.
    void UseEngine(int32_t engine) { FEngine = engine; }
    int32_t Engine() const { return FEngine; }
    // Sets the paragraph font by name and size (tenths of a point).
    void UseFont(const QString& name, int32_t size);

    TLayoutPreferences& Prefs();
    // A plain left-aligned paragraph 100 mm wide in the default font, 12 pt
    // lines, no spacing or hyphenation.
    static void SetPlainFormat(TAbsatzTeil& p);
    // The free-standing document format laid out with WithDocumentFormat.
    TDateiFormat& DocumentFormat();

    // One line per laid-out line: "[start,end) H=.. D=.. f0=.. mu=../..",
    // then " caret=" and the entries "FA:FX1-FX2" (entry 0 first) when asked,
    // then " els=" and the elements "x:item" (a character, or "<code>" with
    // ",F" for an element code) when asked.
    QStringList Dump(const TDumpSettings& s);
    // The laid-out elements of each line.
    std::vector<TLaidOutLine> Lines(const TDumpSettings& s);
    // The state after each line.
    std::vector<TTextStatus> States(const TDumpSettings& s);
    // The element list of a laid-out line as the dump writes it; codes in
    // skip are left out.
    static QString Elements(const TLaidOutLine& line, const QList<int>& skip = {});
    // The text of each line, markup as it stands, CR LF shown as "|".
    QStringList LineTexts(const TDumpSettings& s);
    // The caret entries of the first line.
    TCaretZeile FirstLineCaret(const TDumpSettings& s);
    // What the layout drew, in order, on the recording device.
    std::vector<TRecordingTarget::TItem> Drawn(const TDumpSettings& s);
    // The text runs among them.
    std::vector<TTextRun> DrawnText(const TDumpSettings& s);
    // The same one character at a time, each at its own x.
    std::vector<TTextRun> DrawnCharacters(const TDumpSettings& s);

private:
    struct TLine {
        int32_t Start, End, H, Descent, Flags, MaxUmbruch, MaxUmbruchWidth;
        TCaretZeile Caret;
        TLaidOutLine Laid;
        TTextStatus State;
    };
    std::vector<TLine> Layout(const TDumpSettings& s);
    TDateiFormatBasic& LayoutFormat(const TDumpSettings& s);
    std::vector<TRecordingTarget::TItem> FDrawn;

    TTestContext FContext;
    TBareFormat FFormat;
    std::unique_ptr<TDateiFormat> FDocumentFormat;
    TAbsatz FDefAbsatz;
    std::unique_ptr<TDCFile> FPart;
    TDatei* FDatei = nullptr;      // the stored document laid out, if any
    int32_t FEngine = 0;
    TDCFile* FActive = nullptr;    // the part laid out
};

// Each text run taken apart into runs of one character, each at its own x
// (its origin plus the advances before it); glyph runs stay whole.
std::vector<TTextRun> SplitIntoCharacters(const std::vector<TTextRun>& runs);

// Makes the application object that painting on Qt devices needs, once.
void StartGui();
