#pragma once

#include "editor/window/TCommandTarget.h"
#include "core/TCoClassLink.h"
#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"
#include "core/markup/TCaretZeile.h"
#include "core/markup/TTextFlags.h"
#include "core/markup/TTextStatus.h"
#include "document/text/part/TDChildBas.h"
#include "editor/window/TCaret.h"
#include "editor/window/TCommandArg.h"
#include "editor/window/TDChildSeams.h"
#include "editor/window/TIdleSlices.h"
#include "editor/window/TLineDrawings.h"
#include "editor/window/TLineStartTable.h"

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QKeyEvent;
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
class TTextObject;
class TTimer;
class TQXDragAppInterface;
class TQXDropAppInterface;
struct TFontVorl;
struct TParaVorl;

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
    // Formats or metrics changed: line starts found before may not hold.
    void UpdateAll() override;
    void Invalidate() override;
    void PlaceAt(const TRect& r) override;
    void Free() override;

    // ---- TCommandTarget ----
    intptr_t PerformCommand(int32_t id, intptr_t lParam) override;
    intptr_t PerformMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) override;
    bool IsDocumentWindow() const override { return true; }
    TDatei* Document() const override { return D; }
    void SetSearchUntil() override;

    // ---- the window's own operations, in their slot order ----
    // The automation object standing for the window, while one exists;
    // told when the window lets go of its part.
    TCoClassLink CoClass;
    virtual void FormClose();
    virtual void OverwriteMarked();
    virtual void UpdateFormatDisplay(const QString& ParaVorlName, const QString& FontVorlName,
                                     const TAbsatz* Absatz, const TSchrift* Schrift);
    virtual void ExpandTitle();
    // The kind of an apparatus or notes part as its title names it.
    virtual QString PartKindCaption() const;
    virtual int32_t PosFirst() const { return 1; }
    virtual void ShiftReferences(int32_t Delta) {}
    virtual void SetTitle();
    virtual void Update1(int32_t Y);
    virtual int32_t PosLast() const;
    // The last place the caret may stand: after a field that ends the text,
    // not inside it.
    int32_t LastCaretPos();
    // Moves to the main-text word range; only the window classes of the
    // parts know where their text of a word stands.
    virtual void Synchronize(int32_t Wort1, int32_t Wort2, bool Exp) {}
    // Refreshes what the references in N..M (M negative: to the end) show;
    // whether the text changed. Only parts with references have any.
    virtual bool ClearReference(int32_t N, int32_t M) { return false; }
    // Pastes one clipboard or drop format in place of N..M-1 (N negative: at
    // the caret); true when the format was taken.
    virtual bool PasteData(const QString& ClipFrm, const QByteArray* Hnd, double DateiID, bool Cut, int32_t N,
                           int32_t M, TSchrift& NeuSchr);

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

    // ---- caret placement and selection (TDChildCaret.cpp) ----
    virtual void SetCaretActPos(int32_t AP);
    void SetCaretToActPos(bool EnsureVisible, bool DontPrint);
    void SetMarkPos(int32_t A);
    void SetMarkToActPos();
    void SetCaretMark(int32_t PC, int32_t PM);
    void CaretMarkToNM(int32_t& N, int32_t& M) const;
    int32_t GotoPos(int32_t A, int32_t M) override;
    // Caret and mark go to the location history, before a jump.
    void HistoryStorePos();
    // A position moved to the legal place GotoPos uses; negative stays.
    int32_t NormalizePos(int32_t X);
    void FindSetCaret(int32_t PC, int32_t PM);
    void EnsureVisible(int32_t A);
    void EndSelection(bool KeepExtended);
    void ResetFound();
    void ReestablishTable(int32_t P);
    // The table line of P: 1 .. FnZeilen - 1 visible, FnZeilen the text's
    // last line just below them, FnZeilen + 1 outside.
    int32_t LineIndexOf(int32_t P);
    // InCharAfter (when given): the point lies on the character after the
    // caret place found.
    int32_t PosFromPoint(QPoint P, QPoint* Q, int32_t* Height, TCaretPosData* CPD, int32_t* ObjN, int32_t* ObjM,
                         bool ForCaret, bool Hover, bool* InCharAfter = nullptr);
    void SetCaretToPoint(QPoint P);
    void CaretMoved(bool EnsureVisible);
    bool LeaveObjects(uint16_t extraCaretKinds = 0);
    void CaretShow();
    void ShowLeftCharInCharmap();

    // ---- caret steps and keys (TDChildSteps.cpp) ----
    void CaretRight();
    void CaretLeft();
    void CaretRightVisible();
    void CaretLeftVisible();
    void VisualCaretRight();
    void VisualCaretLeft();
    void WordLeft();
    void WordRight();
    void WordLeftCaret();
    void WordRightCaret();
    void CaretDown();
    void CaretUp();
    // CharCode: a virtual-key code; ShiftState: bit 1 Shift, bit 4 Ctrl.
    virtual int32_t KeyDown(int32_t CharCode, uint32_t ShiftState);
    void DeleteLeft(bool Retype, bool Undo);
    QString GetSelectedText();
    bool IsWordSelectionDelimiter(int32_t A);  // the byte before A

    // ---- scrolling by lines and pages (TDChildScroll.cpp) ----
    void ScrollDown(bool ByLine);
    bool ScrollUp(bool ByLine);
    void PageDown(bool ByCaret);
    void PageUp(bool ByCaret);
    int32_t SmoothScrollStep();
    void ScrollContents(int32_t dy);
    int32_t GetVScrollRest() const { return VScrollRest; }

    // ---- formats at the caret (TDChildFormats.cpp) ----
    void UpdateAbsatz();
    void GetCaretFont(TSchrift& Schrift, TFontVorl& FontVorl);
    void GetParagraphFormat(int32_t A, uint8_t Kind, TAbsatz& Result, TParaVorl& ParaVorl);
    void GetFontAt(int32_t A, int32_t B, TAbsatz& Result, TParaVorl& ParaVorl);
    void GetAbsatz(int32_t N, int32_t M, TAbsatz& Result, TParaVorl* FV);
    QString GetTemplate(int32_t N, int32_t M);

    // ---- inserting and typing (TDChildInsert.cpp, TDChildTyping.cpp) ----
    virtual void ExInsNoUndo(const QByteArray& Txt);
    virtual void ExIns(const QByteArray& Txt);
    void ExInsAt(int32_t N, int32_t M, const QByteArray& Txt, TSchrift& NeuSchr, bool Undo);
    void ExInsRecord(const QByteArray& PC);
    void InputWideString(const QString& Str) override;
    void InsertWideString(const QString& S);
    void InsertWideString(int32_t N, int32_t M, const QString& S, TSchrift& NeuSchr);
    // One WM_CHAR (and WM_USER+3) code; 0 when handled, 1 when not.
    int32_t WMChar(uint32_t Code, uint32_t ShiftState = 0);
    // The WM_CHAR codes of a Qt key press after KeyDown (Handled: it took
    // the key); true when the event was used.
    bool TypeKeyEvent(const QKeyEvent& E, uint32_t ShiftState, bool Handled);
    int32_t KeyChar(uint32_t Ch, uint32_t ShiftState = 0);
    void TypeChar(char32_t Ch);
    void TypeString(const QString& S);
    void DeleteSelection(bool Undo, bool Cut);
    void DropSelection();
    void DeleteForward();

    // ---- mouse (TDChildMouse.cpp) ----
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint P);
    void MouseMove(Qt::KeyboardModifiers Shift, QPoint P);
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint P);
    void DblClick(Qt::KeyboardModifiers Shift, QPoint P);
    void MouseWheel(int32_t Delta, Qt::KeyboardModifiers Shift);
    bool FormContextPopup(QPoint MousePos);
    void TimerTimer();
    int32_t ObjectClassAt(int32_t X, int32_t Y);
    std::unique_ptr<TTextObject> ObjectAt(int32_t X, int32_t Y);
    // Updates the window near an edge and gives the pause before the next
    // automatic scroll step in ms (0: none); the caller paces on it.
    int32_t AutoScrollDelay(int32_t Y);
    void SelectWord();
    void SelectParagraph();
    void ExpandSelectionToWords();
    void ClampToAnchor();
    static int32_t& SelectAnchorFrom();
    static int32_t& SelectAnchorTo();
    static uint32_t& LastActivationTime();
    static QPoint& LastHoverPoint();
    bool AutoScrolling() const;
    const TTextFlags& TextFlagAtCaret() const { return CaretFlg; }
    int32_t GetPosCaret() const { return PosCaret; }
    int32_t GetPosMark() const { return PosMark; }

    // ---- commands (TDChildCommand*.cpp) ----
    // Performs command id with its argument: the window's WM_COMMAND, also
    // sent by macro playback and automation.
    intptr_t WMCommand(int32_t id, const TCommandArg& arg);
    // Records a command for the macro recorder by its id.
    void RecordCommand(int32_t id, const TCommandArg& arg);
    // Sets one option of the program's find data (WM_USER+1).
    void WMUFindData(uint32_t wParam, const TCommandArg& arg);
    // The keyboard query (WM_USER+256): 2 when the internal keyboard
    // disables the outside one, else 1.
    int32_t WMUNoInverse();
    TWindowHost& Host() const { return FHost; }
    // The window as a drag source and as a drop target.
    TQXDragAppInterface& DragApp() const { return *FDragApp; }
    TQXDropAppInterface& DropApp() const { return *FDropApp; }

    // ---- activation and closing ----
    virtual void DoActivate();
    void DoDeactivate();
    void MdiActivated(bool active);
    // Its frame was moved in the workspace.
    void FrameMoved();
    // Paints the active-document frame on the sub-window when it is due.
    bool WantsActiveFrame() const;

    // ---- what tests and other windows read ----
    const TTextZeilenArray& Zeilen() const { return FZeilen; }
    int32_t nZeilen() const { return FnZeilen; }
    TCaret& GetCaret() { return *Caret; }
    const TCaretZeile& GetCaretZeile() const { return CaretZeile; }
    int32_t GetnCaretZeile() const { return nCaretZeile; }
    int32_t GetBreite() const { return Breite; }
    // The line starts kept for paging back in long paragraphs, and what
    // they hold under.
    TLineStartTable& LineStarts() { return FLineStarts; }
    // The shaped lines the last paints drew, drawn again while unchanged.
    TLineDrawings& LineDrawings() { return FLineDrawings; }
    TLineLayoutKey LineLayoutKey();
    // Lays out lines of the paragraph Page Up will start in from the
    // state it lays out from, keeping their starts, for about budget; true
    // while lines up to where it will look are missing.
    // The window runs it while the user rests (IdleLineFill).
    bool FillLineStarts(std::chrono::milliseconds budget);
    // The resting window's work in one slice: line starts first, then the
    // part's area stacks towards the end of its text.
    bool RestingWork(std::chrono::milliseconds budget);
    // The state the next Page Up lays out from and the place it looks for
    // a line start before (the window shows lines and a part).
    std::pair<TTextStatus, int32_t> NextPageUpStart();
    TIdleSlices& IdleLineFill() { return FIdleLineFill; }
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
    static int32_t& TypingFontVorlage();  // template ID of the pending typing format; 0 none
    static int32_t& SwallowClicks();
    static int32_t& SkipChars();         // WM_CHAR messages still to swallow
    static char32_t& LastChar();         // left of the caret; 1 none
    static char16_t& PendingSurrogate(); // a high surrogate waiting for its pair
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
    void StorePlace();
    void ClientPaint();
    void SetBreite();
    void FillBackground(TDeviceContext& dc);
    void CopyBand(const QImage& from, int32_t topLu, int32_t bottomLu);
    int32_t LuToPx(int32_t lu);
    int32_t ClientHeightFine();
    bool WindowTopInsideClient() const;
    bool WindowBottomBelowClientRest() const;
    void TrimTable(int32_t i);
    // A line of a full paint: drawn again from the last paints when they
    // kept it, else laid out, drawn and kept when it can be.
    int32_t PaintZeile(TDeviceContext& dc, TDrawRecorder& recorder, TTextStatus& St);
    // Whether this paint keeps its lines, and what else than the text and
    // the layout key their layout read (formats, preferences), streamed.
    bool KeepsLineDrawings();
    QByteArray LineDrawingState();
    // Lays out the line of entry i without showing it, filling CaretZeile.
    void LayoutCaretLine(int32_t i);
    int32_t LayoutHeight(const TTextStatus& line);
    int32_t CaretXOf(int32_t P);
    int32_t CaretEntryOf(int32_t P) const;
    TTextStatus TextStateAt(int32_t pos);
    // The state to lay out from towards pos in the layout that begins at
    // start: the latest kept line start at or before pos, or start.
    TTextStatus KnownLineStart(const TTextStatus& start, int32_t pos);
    // A line of that layout was laid out from from to to.
    void LineLaid(const TTextStatus& from, const TTextStatus& to) { FLineStarts.Laid(from, to); }
    int32_t ScrollToLine(int32_t i);
    void NotifyCaretMove();
    void ShowJumpTarget();
    void HideOtherCarets();
    void ObjectRange(const TCaretZeile& cz, int32_t k, int32_t pos, int32_t layoutX, bool belowLine, int32_t& ObjN,
                     int32_t& ObjM);
    static bool PointBeforeStop(const TCaretZeile& cz, int32_t i, int32_t layoutX);
    int32_t PastCommandClosings(int32_t A);
    bool IsHidden(const TTextFlags& Flags, int32_t A) const;
    bool CommandHidden(int32_t A) const;
    int32_t PastCommandsAt(int32_t A);
    bool InHiddenText() const;
    bool AfterHiddenCommand(int32_t A) const;
    bool StopAtCommandTag(int32_t Before, int32_t Own = -1);
    void MoveCaretTo(int32_t A);  // with the area stack read there
    bool KeepHiddenTextAfterChar();
    uint8_t CharBefore(int32_t A);
    int32_t CaretLineIndex();
    void DeleteWordRight();
    void Navigate(int32_t key, bool shift, bool ctrl);
    void HorizontalKey(bool left, bool shift, bool ctrl, int32_t markBefore);
    void ShiftView(int32_t d);
    void PlaceCaretAfterPage(bool ByCaret, QPoint p);
    int32_t PageUpEstimate();
    int32_t PageUpFirstEstimate();
    bool PageUpScrollsALine();
    TTextStatus ScrollUpStart();
    int32_t LayoutHeightInto(TTextStatus& line);
    void MoveEntriesBy(int32_t dyFine);
    void StopAutoScroll();
    void MoveWordStart();
    void MoveWordEnd(int32_t OwnOpening = -1);
    bool InExtendedSelection() const;
    bool ReadOnlyMainText() const;
    void ScheduleAutoScroll(QPoint P, Qt::KeyboardModifiers Shift, int32_t delayMs);
    void DragTo(QPoint P, Qt::KeyboardModifiers Shift);
    void Hover(QPoint P, Qt::KeyboardModifiers Shift);
    int32_t LastWholeLineBottom();
    bool SelectionHasWordGap();
    bool IgnoredAfterActivation();
    void AddActivationUndo(bool entering);
    void RecordActivation();
    void RepaintAllFrames();
    int32_t FirstCaretPlace();
    void TouchedLines(int32_t N, int32_t M, int32_t& First, int32_t& Last);
    int32_t ShiftedPosition(int32_t P, int32_t N, int32_t M, int32_t Diff);
    void ShiftTable(int32_t N, int32_t M, int32_t Diff);
    void RelayoutLines(int32_t N, int32_t M, int32_t first, int32_t last);
    // Lays out and draws lines first .. last in place (TDChildPaint.cpp);
    // the index of the entry after the last line laid out.
    int32_t DrawLinesInPlace(int32_t first, int32_t last, bool& moved);
    void InvalidateFrom(int32_t topFine);
    void EnterKey();
    bool VisualStepsWanted() const;
    bool PrepareVisualStep(int32_t& n, int32_t& x);
    void WalkTo(int32_t Target);
    void TwoStepsOut(bool Right);
    void ReplaceLastChar(const QString& S);
    bool QuoteStillOpen(const QString& Open, const QString& Close);
    int32_t CaretLanguage(bool Opening);
    void TypeQuote(char32_t Ch, int32_t A);
    void OverwriteNext();
    void ApplyTypingFormat(const TSchrift& Typing, int32_t TempID, int32_t Start, int32_t Length);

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
    QString FLastFontName;            // the caret font last passed to the keyboards
    std::unique_ptr<TTimer> FAutoScroll;  // paces scrolling while a drag rests past an edge
    QPoint FAutoScrollPoint;          // client pixels of the resting pointer
    Qt::KeyboardModifiers FAutoScrollShift;
    int32_t FHoverTag = 0;            // mouse moves that leave the hover timer running
    bool FButtonHeld = false;         // the left button went down in this window and is not up
    uint32_t FAutoScrollDue = 0;      // tick count of the next scroll step
    std::unique_ptr<TQXDragAppInterface> FDragApp;
    std::unique_ptr<TQXDropAppInterface> FDropApp;  // its target watches the client area
    TLineStartTable FLineStarts;
    TLineDrawings FLineDrawings;
    TIdleSlices FIdleLineFill{[this](std::chrono::milliseconds budget) { return RestingWork(budget); }};
};
