#pragma once

#include "app/TCommandTarget.h"
#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "core/markup/TCaretZeile.h"
#include "core/markup/TTextFlags.h"
#include "core/markup/TTextStatus.h"
#include "document/text/TDChildBas.h"
#include "editor/TCaret.h"

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class QMdiSubWindow;
class QScrollBar;
class QTimer;
class TDatei;
class TDeviceContext;
class TDeviceMapping;
class TWindowHost;
class TDateiFormatBasic;
struct TLineResult;
struct TLaidOutLine;
class THeaderRefs;

using TTextZeilenArray = std::vector<TTextStatus>;

// The MDI child window that shows one part of a document. It lays out its
// visible lines with the line renderer into the visible-line table FZeilen
// (one text state per line start, entry 1 the first line shown, entry
// FnZeilen the state after the last) and paints only the lines that meet
// the invalid area into an off-screen image, whose band it copies into the
// screen image; the client area shows the screen image, and the caret and
// the selection are exclusive-or inversions on it. Lengths: fine units
// (1/10000 mm) in the table and for Breite, logical units (1/100 mm divided
// by the zoom) on the window's device mapping, pixels for the screen.
class TDChild : public QWidget, public TDChildBas, public TCommandTarget, public TCaretParent {
public:
    // The line renderer's signature; tests put a counting one in its place.
    using TLineRenderer = void (*)(TDeviceContext& DC, TDCFile& F, TDateiFormatBasic& Format,
                                   const TAbsatz& DefAbsatz, TTextStatus& TS, int32_t Width,
                                   int32_t AnsichtModus, int32_t XOffset, TCaretZeile* CaretZeile,
                                   uint32_t Flags, THeaderRefs* HeaderRefs, TLineResult& Result,
                                   TLaidOutLine* Laid);

    // Made only by the part (TDCFile::OpenWindow through the environment).
    TDChild(TDCFile& AFile, TWindowHost& host);
    ~TDChild() override;

    // ---- TDChildBasic ----
    uint8_t LocalRendering() const override;
    double Zoomfactor() const override { return FZoomFactor; }
    uint8_t AnsichtModus() const override;
    void SetAnsichtModus(uint8_t mode) override;
    int32_t HScroll() const override;
    uint32_t ColorTxtBk() const override;
    void SetDCAttr(TDeviceMapping& DC) override;

    // ---- TDChildBas ----
    void Insert(int32_t N, int32_t M, const char* PC) override;
    TWindowClass WindowClass() const override;
    void Show() override;
    bool IsMinimized() const override;
    void Restore() override;
    void UpdateAll() override { Update1(-1); }
    void Invalidate() override { Update1(-1); }
    void PlaceAt(const TRect& r) override;
    void Free() override;

    // ---- TCommandTarget ----
    intptr_t PerformCommand(int32_t id, intptr_t lParam) override { return 0; }
    bool IsDocumentWindow() const override { return true; }
    TDatei* Document() const override { return D; }

    // ---- the window's own operations, in their slot order ----
    virtual QObject* GetCoClass() { return nullptr; }
    virtual void FormClose();
    virtual void OverwriteMarked() {}
    virtual void UpdateFormatDisplay(const QString& ParaVorlName, const QString& FontVorlName,
                                     const TAbsatz* Absatz, const TSchrift* Schrift);
    virtual void ExpandTitle();
    virtual int32_t PosFirst() const { return 1; }
    virtual void ShiftReferences(int32_t Delta) {}
    virtual void SetTitle();
    virtual void Update1(int32_t Y);
    virtual int32_t PosLast() const;
    virtual void Synchronize(int32_t Wort1, int32_t Wort2, bool Exp) {}

    // ---- layout and painting ----
    int32_t PrintZeile(TDeviceContext& DC, TTextStatus& St, bool Draw, TCaretZeile* CZ, uint32_t Flags);
    void RepaintZeile(int32_t i, TCaretZeile* CZ, TTextStatus* After);
    // The paint of an invalid area (client pixels): relays and draws the
    // lines that meet it into the screen image.
    void PaintArea(const QRect& updatePx);
    // Runs the pending paint now.
    void PaintPending();
    void UpdateScrollBars(bool WithHScroll);
    bool HScrollToCaret();
    void SetZoom(int32_t Value);
    int32_t Tmm2PixelX(int32_t X);
    bool GetShowAbsatzMarken() const;
    void SetShowAbsatzMarken(bool Value);
    bool HasHighlight() const { return PosMark >= 0; }
    TTextFlags GetFlag(int32_t N);
    TTextFlags TextFlagAtMark();

    // ---- scrolling (the messages of the scroll bars) ----
    void VScrollLine(bool down);
    void VScrollPage(bool down);
    void VScrollThumb(int32_t Pos);
    // Horizontal: code -1/+1 line, -2/+2 page, 0 thumb at Pos.
    void HScrollMessage(int32_t code, int32_t Pos);

    // The target position of a thumb dropped at Pos.
    int32_t ThumbTarget(int32_t Pos) const;
    // The table line holding pos: 1 .. FnZeilen - 1, or -1 outside it.
    int32_t LineOf(int32_t pos) const;

    // ---- caret placement: the least the display needs ----
    void SetCaretToActPos(bool EnsureVisible, bool DontPrint);
    void SetMarkToActPos();
    void CaretShow();

    // ---- activation and closing ----
    void DoActivate();
    void DoDeactivate();
    void MdiActivated(bool active);
    // Paints the active-document frame on the sub-window when it is due.
    bool WantsActiveFrame() const;

    // ---- what tests and other windows read ----
    const TTextZeilenArray& Zeilen() const { return FZeilen; }
    int32_t nZeilen() const { return FnZeilen; }
    TCaret& GetCaret() { return *Caret; }
    const TCaretZeile& GetCaretZeile() const { return CaretZeile; }
    int32_t GetnCaretZeile() const { return nCaretZeile; }
    int32_t GetBreite() const { return Breite; }
    const QImage& Screen() const { return FScreen; }
    QWidget* Client() const { return FClient; }
    QScrollBar* VBar() const { return FVBar; }
    QScrollBar* HBar() const { return FHBar; }
    QMdiSubWindow* SubWindow() const;
    TDCFile& Part() const { return *F; }
    // The window's device mapping: SetDCAttr on the screen's resolution.
    TDeviceMapping Mapping();
    TTextStatus PrepareTextStatus(int32_t pos);

    TLineRenderer LineRenderer;  // PrintLine unless a test puts another

    // Module-wide values shared by every document window.
    static int32_t& MouseSelectionMode();
    static TSchrift& TypingSchrift();
    static int32_t& SwallowClicks();
    static TDCFile*& LastUsedPart();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class TClient;
    friend class TClient;

    // ---- TCaretParent ----
    QImage& ScreenImage() override { return FScreen; }
    void ScreenChanged(const QRect& r) override;
    bool HasCaretFocus() const override;
    int32_t CaretWidth() const override;
    bool ShowInactiveCarets() const override;
    bool Overwrite() const override;
    int32_t FarRightPx() const override;

    void MakeWidgets();
    void ClientResized();
    void ClientPaint();
    void SetBreite();
    void FillBackground(TDeviceContext& dc);
    void CopyBand(const QImage& from, int32_t topLu, int32_t bottomLu);
    int32_t LuToPx(int32_t lu);
    int32_t ClientHeightFine();
    bool WindowTopInsideClient() const;
    bool WindowBottomBelowClientRest() const;
    void TrimTable(int32_t i);
    void ReestablishAt(int32_t pos);
    // Where a text position shows: x of its caret place, top and height of
    // its line (client pixels), the line's caret blocks.
    struct TScreenPlace {
        int32_t X = INT32_MAX;
        int32_t Y = 32767;
        int32_t H = 10;
        bool Inside = false;
        TCaretPosData CPD;
    };
    TScreenPlace PlaceOf(int32_t pos);
    TTextStatus LineBefore(int32_t pos);
    int32_t LineHeightOf(const TTextStatus& line);
    void AddActivationUndo(bool entering);
    void RecordActivation();
    void RepaintAllFrames();
    int32_t FirstCaretPlace();

    TWindowHost& FHost;
    QWidget* FClient = nullptr;       // child: the client area
    QScrollBar* FVBar = nullptr;
    QScrollBar* FHBar = nullptr;
    QImage FScreen;                   // what the client area shows
    QRegion FPending;                 // client pixels awaiting a paint
    bool FDestroying = false;
    bool FLoading = true;             // until the constructor ends
    bool FClosing = false;            // the close runs; no second one

    // Fields of the window, in the order of their meaning.
    QTimer* Timer = nullptr;          // hover timer, owned by the widget
    TTextZeilenArray FZeilen;
    TTextFlags CaretFlg;
    bool LastAbsatzChanged = false;
    TSchrift CaretSchrift;
    QPoint ClickPoint{-100, -100};
    uint32_t ClickTime = 0;
    int32_t FnZeilen = 0;
    int32_t nCaretZeile = 0;
    double FZoomFactor = 1.0;
    TCaretZeile CaretZeile;
    int32_t Breite = 0;               // fine units
    int32_t VScrollRest = 0;
    int32_t WheelDeltaSum = 0;
    TDatei* D = nullptr;              // not owned
    TDCFile* F = nullptr;             // not owned
    std::unique_ptr<TCaret> Caret;
};
