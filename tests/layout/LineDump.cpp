/*
 * Lays out a text part line by line with PrintLine and returns the outcome as dumps, texts,
 * carets, states, elements or drawn items. The part comes from given bytes or from a stored
 * document, and this also affects which format is used. Every query that needs lines goes through
 * Layout, which carries one TTextStatus from line to line and starts afresh at each call. Fonts,
 * paragraph values and preferences therefore have to be set before the query that should show
 * them.
 */
#include "LineDump.h"

#include "core/format/TFontList.h"
#include "core/markup/TTextStatus.h"
#include "document/TDatei.h"
#include "document/text/maintext/TTxtFile.h"
#include "layout/PrintLine.h"
#include "platform/draw/TDeviceContext.h"
#include "platform/draw/TDiscardingTarget.h"
#include "platform/draw/TRecordingTarget.h"
#include "platform/fonts/TFontStore.h"
#include "support/KeptApplication.h"
#include "support/TestSupport.h"

#include <QFile>
#include <cmath>
#include <stdexcept>

void UseProjectFonts()
{
    // Fontconfig reads this variable when it loads its configuration, so both constructors set it
    // before they create or open a part.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(TestData("fonts/fonts.conf")));
}

void SetUpLogicalUnits(TDeviceContext& dc)
{
    dc.SetMapMode(TMappingMode::Isotropic);
    dc.SetWindowExt(32766, 32766);
    // The extents make one logical unit a hundredth of a millimetre: 32766 units are 327.66 mm,
    // which at 254 dpi is 3276.6 and rounds to 3277 pixels.
    dc.SetViewportExt(int32_t(std::lround(dc.DpiX() * 32766 / 25.4 / 100)),
                      int32_t(std::lround(dc.DpiY() * 32766 / 25.4 / 100)));
}

TLayoutFixture::TLayoutFixture(const QByteArray& content)
{
    UseProjectFonts();
    // Only a pointer is passed, without a length, so a zero byte inside the content cannot be told
    // from its end.
    FPart = TDCFile::CreateVirtual(nullptr, content.constData());
    FActive = FPart.get();
    SetPlainFormat(Para());
}

void TLayoutFixture::SetPlainFormat(TAbsatzTeil& p)
{
    p.Schrift = DefaultSchrift;
    p.Left = 0;
    p.Right = 1000;
    p.Einzug = 0;
    p.Zeile = -120;
    p.AbstVor = 0;
    p.AbstNach = 0;
    p.Align = 'L';
    p.AutoHyph = 0;
}

TLayoutFixture::TLayoutFixture(const TStored& stored)
{
    UseProjectFonts();
    FDatei = TDatei::Open(stored.Path, nullptr, false);
    if (FDatei == nullptr)
        throw std::runtime_error("cannot open " + stored.Path.toStdString());
    TDateiFormat& format = *FDatei->Format;
    // FActive owns nothing: here it points into the opened document, in the other constructor at
    // FPart.
    FActive = stored.Part ? &stored.Part(format) : format.TxtFile.get();
    // What the part's own default leaves open is filled as for a fixture.
    TAbsatz plain;
    SetPlainFormat(plain.A[0]);
    // The gaps are filled in a copy, so the part's own defaults stay as they were stored. A
    // default that leaves Zeile open is laid out with -120.
    FDefAbsatz = FActive->Ab;
    FDefAbsatz.NoUndefined(plain, false);
}

TLayoutFixture::~TLayoutFixture()
{
    if (FDatei != nullptr)
        FDatei->CloseWithoutSaving();
}

void TLayoutFixture::UseFont(const QString& name, int32_t size)
{
    Para().Schrift.NID = int16_t(FontList().GetID(name));
    Para().Schrift.Size = size;
}

// The engine follows the format's rendering level: a bare format is
// always classic, so the shaping engine lays out with a document's format.
TDateiFormatBasic& TLayoutFixture::LayoutFormat(const TDumpSettings& s)
{
    // A negative Engine in the settings means the fixture's own choice; 0 is a real value and asks
    // for the classic engine.
    const uint8_t engine = uint8_t(s.Engine >= 0 ? s.Engine : FEngine);
    if (FDatei != nullptr) {
        // This replaces the level the stored document came with, so the test and not the file
        // decides which engine runs.
        FDatei->Format->Rendering = engine;
        return *FDatei->Format;
    }
    if (!s.WithDocumentFormat && engine == 0)
        return FFormat;
    DocumentFormat().Rendering = engine;
    return DocumentFormat();
}

std::vector<TLayoutFixture::TLine> TLayoutFixture::Layout(const TDumpSettings& s)
{
    TRecordingTarget recording(s.Dpi, s.Dpi);
    TDiscardingTarget discarding(s.Dpi, s.Dpi);
    // A given target wins over Discard, and Discard over recording. In the first two cases the
    // recording stays empty, and so does what Drawn returns.
    TDrawTarget& target = s.Target != nullptr ? *s.Target
                          : s.Discard       ? static_cast<TDrawTarget&>(discarding)
                                            : recording;
    TDeviceContext dc(target, FContext.Context().Global<TFontStore>());
    SetUpLogicalUnits(dc);
    TTextStatus ts;
    ts.ActPos = s.StartPos;
    ts.Flg = s.StartFlg;
    ts.nKZeile = s.StartKZeile;
    ts.DropCap = s.StartDropCap;
    ts.nDropCapLines = s.StartDropCapLines;
    ts.PosLastSchr = -1;
    ts.PosBerSchr = -1;
    ts.Absatz = true;
    ts.YZeile = s.StartY;
    std::vector<TLine> lines;
    // The first line is laid out wherever it starts, so that tests can start
    // at or beyond the part's end.
    for (int guard = 0; (guard == 0 || ts.ActPos <= FActive->PosLast() - 5) && guard < 10000; ++guard) {
        TLine line{ts.ActPos, 0, 0, 0, 0, 0, 0, {}, {}, {}};
        if (s.CountLines) {
            ++ts.nPZeile;
            ++ts.nSZeile;
            ++ts.nKZeile;
        }
        TLineResult r;
        TDateiFormatBasic& format = LayoutFormat(s);
        PrintLine(dc, *FActive, format, FDefAbsatz, ts, s.Width, s.Modus, s.XOffset, &line.Caret, s.Flags, s.HeaderRefs,
                  r, &line.Laid);
        ts.YZeile += r.H;
        // The copy is taken after the line and after its height was added, so State shows where
        // the next line begins.
        line.State = ts;
        line.End = ts.ActPos;
        line.H = r.H;
        line.Descent = r.Descent;
        line.Flags = ts.Flags & 1;
        line.MaxUmbruch = ts.MaxUmbruch;
        line.MaxUmbruchWidth = ts.MaxUmbruchWidth;
        lines.push_back(line);
        if (ts.ActPos <= line.Start)
            break;  // no progress: the dump shows the stuck line
    }
    FDrawn = recording.Items();
    return lines;
}

QStringList TLayoutFixture::Dump(const TDumpSettings& s)
{
    QStringList out;
    for (const TLine& l : Layout(s)) {
        // The range is half-open: a line from 0 up to but not including 12 is shown as [0,12), and
        // the next line's start equals this end.
        QString text = QStringLiteral("[%1,%2) H=%3 D=%4 f0=%5 mu=%6/%7")
                           .arg(l.Start).arg(l.End).arg(l.H).arg(l.Descent).arg(l.Flags)
                           .arg(l.MaxUmbruch).arg(l.MaxUmbruchWidth);
        if (s.WithCaret) {
            text += " caret=";
            // N is the last valid index, not a count: with N = 2 three entries are printed.
            for (int32_t i = 0; i <= l.Caret.N; ++i)
                text += QStringLiteral("%1%2:%3-%4").arg(i == 0 ? "" : ",").arg(l.Caret.Pos[size_t(i)].FA)
                            .arg(l.Caret.Pos[size_t(i)].FX1).arg(l.Caret.Pos[size_t(i)].FX2);
        }
        if (s.WithElements)
            text += " els=" + Elements(l.Laid);
        out << text;
    }
    return out;
}

QStringList TLayoutFixture::LineTexts(const TDumpSettings& s)
{
    QStringList out;
    for (const TLine& l : Layout(s)) {
        // GetAnsiString takes the last position inclusively, hence End - 1. A paragraph end shows
        // as a bar, so "ab" with its line break reads "ab|".
        QByteArray bytes = FActive->GetAnsiString(l.Start, l.End - 1);
        bytes.replace("\r\n", "|");
        out << QString::fromUtf8(bytes);
    }
    return out;
}

TCaretZeile TLayoutFixture::FirstLineCaret(const TDumpSettings& s)
{
    const std::vector<TLine> lines = Layout(s);
    return lines.empty() ? TCaretZeile() : lines.front().Caret;
}

TLayoutPreferences& TLayoutFixture::Prefs()
{
    return FContext.Context().Global<TLayoutPreferences>();
}

std::vector<TLaidOutLine> TLayoutFixture::Lines(const TDumpSettings& s)
{
    std::vector<TLaidOutLine> out;
    for (TLine& l : Layout(s))
        out.push_back(std::move(l.Laid));
    return out;
}

std::vector<TTextStatus> TLayoutFixture::States(const TDumpSettings& s)
{
    std::vector<TTextStatus> out;
    for (const TLine& l : Layout(s))
        out.push_back(l.State);
    return out;
}

QString TLayoutFixture::Elements(const TLaidOutLine& line, const QList<int>& skip)
{
    QStringList items;
    for (const TPrintChar& e : line.Elements) {
        if (skip.contains(int(e.Ch)))
            continue;
        // Codes below 32 are not printable, so they appear as code and F value: at X 100 an A
        // gives "100:A", and code 9 with F 3 gives "100:<9,3>".
        const QString item = e.Ch >= 32 ? QString(QChar(e.Ch)) : QStringLiteral("<%1,%2>").arg(e.Ch).arg(e.F);
        items << QStringLiteral("%1:%2").arg(e.X).arg(item);
    }
    return items.join(' ');
}

TDateiFormat& TLayoutFixture::DocumentFormat()
{
    // Made at the first request and then kept, so settings a test makes through the reference are
    // still there when LayoutFormat picks this format.
    if (!FDocumentFormat)
        FDocumentFormat = std::make_unique<TDateiFormat>(nullptr, false);
    return *FDocumentFormat;
}

std::vector<TRecordingTarget::TItem> TLayoutFixture::Drawn(const TDumpSettings& s)
{
    // The returned lines are not needed; Layout stores the recorded items in FDrawn on its way.
    Layout(s);
    return FDrawn;
}

std::vector<TTextRun> TLayoutFixture::DrawnText(const TDumpSettings& s)
{
    std::vector<TTextRun> out;
    for (const TRecordingTarget::TItem& item : Drawn(s))
        if (const auto* run = std::get_if<TTextRun>(&item))
            out.push_back(*run);
    return out;
}

std::vector<TTextRun> TLayoutFixture::DrawnCharacters(const TDumpSettings& s)
{
    return SplitIntoCharacters(DrawnText(s));
}

// A run's glyph k stands at its origin plus the advances before it; a text
// run has one glyph per code point.
std::vector<TTextRun> SplitIntoCharacters(const std::vector<TTextRun>& runs)
{
    std::vector<TTextRun> out;
    for (const TTextRun& run : runs) {
        const QList<uint> codes = run.Text.toUcs4();
        // A run whose glyphs, advances and code points do not match one to one, such as a ligature
        // of three letters in one glyph, is passed on whole. Counting code points keeps a
        // surrogate pair as one character.
        if (run.Text.isEmpty() || size_t(codes.size()) != run.Glyphs.size() || run.Advances.size() != run.Glyphs.size()) {
            out.push_back(run);
            continue;
        }
        int32_t x = run.Origin.x();
        for (size_t k = 0; k < run.Glyphs.size(); ++k) {
            TTextRun one = run;
            const char32_t code = codes[qsizetype(k)];
            one.Text = QString::fromUcs4(&code, 1);
            one.Glyphs = {run.Glyphs[k]};
            one.Advances = {run.Advances[k]};
            one.Positions = k < run.Positions.size() ? std::vector<QPointF>{run.Positions[k]} : std::vector<QPointF>{};
            one.Origin.setX(x);
            // An origin of 100 with advances 10, 20 and 30 puts the three characters at 100, 110
            // and 130.
            x += run.Advances[k];
            out.push_back(std::move(one));
        }
    }
    return out;
}

void StartGui()
{
    KeepApplication();
}
