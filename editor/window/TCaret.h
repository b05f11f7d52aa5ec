#pragma once

#include "core/markup/TCaretPosData.h"

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <memory>

class QImage;
class QTimer;

// What the caret needs of its window: the screen image it inverts on, the
// focus, the caret preferences and the overwrite mode.
class TCaretParent {
public:
    virtual ~TCaretParent() = default;
    virtual QImage& ScreenImage() = 0;      // what the window's client area shows
    virtual void ScreenChanged(const QRect& r) = 0;  // pixels of the image to show anew
    virtual bool HasCaretFocus() const = 0;
    virtual int32_t CaretWidth() const = 0;  // pixels
    virtual bool ShowInactiveCarets() const = 0;
    virtual bool Overwrite() const = 0;
    virtual int32_t FarRightPx() const = 0;  // x of the far right of a selected line end
    // The caret came into view at r (client pixels): tool windows may move away.
    virtual void CaretShown(const QRect& r) {}
};

enum class TCaretState : uint8_t { csNone, csBlink, csSolid, csRegion };

// The caret and the selection of one document window, on the window's
// screen image. It knows nothing of the text: the window hands over the
// caret's and the mark's pixel positions, line heights and block data.
// Everything it shows is an exclusive-or on the screen image, so showing
// twice restores the image exactly, and a growing selection costs only
// the difference of the old and the new region. Positions are client
// pixels: x MaxInt unknown; y 32767 below the window, -32768 above it.
class TCaret {
public:
    explicit TCaret(TCaretParent& AParent);
    ~TCaret();
    TCaret(const TCaret&) = delete;
    TCaret& operator=(const TCaret&) = delete;

    void SetPos(int32_t A, QPoint P, int32_t S, const TCaretPosData* ACPD);
    void SetMPos(int32_t A, int32_t X, int32_t Y, int32_t S, const TCaretPosData* ACPD);
    void GetPos(QPoint* P, int32_t* S) const;
    void BeginMark();
    void EndMark();
    void InsertBefore(int32_t N, int32_t Diff);
    void Invalidate() { FValid = false; }
    void Refresh();
    void Suspend();
    void Release();
    void SetSuspended(bool Value);
    void SetActive(bool Value);
    void SetVisible(bool Value);
    void Scroll(int32_t S);
    // Inverts the shown region and drop rectangle into an off-screen image
    // that is about to be copied onto the screen image.
    void ToBitMap(QImage& image);
    bool HitTest(QPoint P);
    void EmptyDropRect() { FDropRect = QRect(0, 0, 0, 0); }
    void InvertDropRect();

    bool Visible() const { return FVisible; }
    bool Active() const { return FActive || FForce; }
    bool IsValid() const { return FValid && FPos.y() < 32767; }
    bool Suspended() const { return FSuspended; }
    bool InsideFrame() const { return FInsideFrame; }
    void SetInsideFrame(bool on) { FInsideFrame = on; }
    bool Force() const { return FForce; }
    void SetForce(bool on) { FForce = on; }
    int32_t Size() const { return FSize; }
    TCaretState State() const { return FState; }
    int32_t PosA() const { return FPosA; }
    int32_t MPosA() const { return FMPosA; }
    QPoint MarkPos() const { return FMPos; }
    QRect DropRect() const { return FDropRect; }
    void SetDropRect(const QRect& r) { FDropRect = r; }
    // The blinking caret as drawn now; empty while it is not on the screen.
    QRect BlinkRect() const { return FSysOn ? FSysRect : QRect(); }
    bool BlinkIsOverwrite() const { return FSysOverwrite; }
    // One blink: the blinking caret goes off or on.
    void Blink();

private:
    bool HasMark() const { return FMPos.x() != -1; }
    QRegion BuildRegion() const;
    QRegion SelectionRegion() const;
    void InvertOnScreen(const QRegion& r);
    void ShowSystemCaret();
    void ShowInverted();
    void HideShown();

    // The blinking caret, counted: shown while created and not hidden.
    void CreateSysCaret(const QRect& r, bool overwrite);
    void DestroySysCaret();
    void ShowSysCaret();
    void HideSysCaret();
    void DrawSys(bool on);

    TCaretParent& FParent;
    TCaretState FState = TCaretState::csNone;
    QRegion FRgnInv;                 // inverted on the screen now, pixels
    std::unique_ptr<QRegion> FRgnDP; // cached for hit tests, pixels
    QPoint FPos{INT32_MAX, 0};
    QPoint FMPos{-1, 0};
    int32_t FPosA = 0;
    int32_t FMPosA = -1;
    int32_t FSize = 10;              // pixels
    int32_t FMSize = 10;
    TCaretPosData FCPD;
    TCaretPosData FMCPD;
    bool FSuspended = false;
    bool FVisible = false;
    bool FActive = false;
    bool FForce = false;
    bool FInsideFrame = false;
    bool FValid = false;
    int32_t FnSuspend = 0;
    QRect FDropRect{0, 0, 0, 0};     // empty: none

    bool FSysCreated = false;
    int32_t FSysHidden = 0;          // hide count; the caret shows at 0
    bool FSysOn = false;             // drawn on the screen image now
    bool FSysPhase = true;           // blink phase
    bool FSysOverwrite = false;
    QRect FSysRect;
    std::unique_ptr<QTimer> FBlinkTimer;
};
