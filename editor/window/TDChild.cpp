#include "editor/window/TDChild.h"

#include "core/format/TAbsatz.h"
#include "core/numbers/Units.h"
#include "document/TDatei.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TDateiWindows.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TPartPositions.h"
#include "document/text/store/TUndoActivation.h"
#include "editor/charmap/TCharmapDlg.h"
#include "editor/clipboard/TQXDragAppInterface.h"
#include "editor/clipboard/TQXDropAppInterface.h"
#include "editor/search/TLocationHistory.h"
#include "editor/window/KeyCodes.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/TAppContext.h"
#include "platform/TTimer.h"
#include "layout/PrintLine.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QTimer>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QGridLayout>
#include <QMdiArea>
#include <QInputMethodEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <climits>
#include <cmath>

// The client area: shows the screen image and hands its events to the window.
class TDChild::TClient : public QWidget {
public:
    explicit TClient(TDChild& owner) : QWidget(&owner), FOwner(owner)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_InputMethodEnabled);
        setCursor(Qt::IBeamCursor);
        // Moves without a button reach the window too: links and marks
        // show their cursor and preview while the mouse rests on them.
        setMouseTracking(true);
    }

protected:
    bool event(QEvent* e) override
    {
        if (IsInput(e->type()))
            FOwner.FIdleLineFill.Poke();
        return QWidget::event(e);
    }
    void paintEvent(QPaintEvent*) override { FOwner.ClientPaint(); }
    void resizeEvent(QResizeEvent*) override { FOwner.ClientResized(); }
    void focusInEvent(QFocusEvent*) override
    {
        if (FOwner.FDestroying)
            return;
        FOwner.Caret->SetActive(true);
        // Back from a tool window the window takes the commands again, as
        // the main window's activation does not activate its child anew.
        if (FOwner.FHost.CommandTarget() != &FOwner)
            FOwner.FHost.SetCommandTarget(&FOwner);
        // An activation without focus left the format display behind.
        if (FOwner.FAbsatzChanged)
            FOwner.UpdateAbsatz();
    }
    // The window's destruction takes the focus from its client after the
    // caret has gone.
    void focusOutEvent(QFocusEvent*) override
    {
        if (FOwner.Caret && !FOwner.HasHighlight())
            FOwner.Caret->SetActive(false);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            FOwner.FButtonHeld = true;
        FOwner.MouseDown(e->button(), e->modifiers(), e->position().toPoint());
    }
    // A selection is made with the button held only: a move without it,
    // after a release the window never saw, does not extend one.
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (e->buttons() == Qt::NoButton && MouseSelectionMode() != 0)
            return;
        FOwner.MouseMove(e->modifiers(), e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            FOwner.FButtonHeld = false;
        FOwner.MouseUp(e->button(), e->modifiers(), e->position().toPoint());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        FOwner.FButtonHeld = true;
        FOwner.DblClick(e->modifiers(), e->position().toPoint());
    }
    void wheelEvent(QWheelEvent* e) override
    {
        const QPoint delta = e->angleDelta();
        FOwner.MouseWheel(delta.y() != 0 ? delta.y() : delta.x(), e->modifiers());
        e->accept();
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        const bool keyboard = e->reason() == QContextMenuEvent::Keyboard;
        if (FOwner.FormContextPopup(keyboard ? QPoint(-1, -1) : e->pos()))
            e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (FOwner.IsMinimized())
            return;
        const int32_t key = VirtualKeyOf(e->key());
        const uint32_t shift = ShiftStateOf(e->modifiers());
        FOwner.FHost.StoreShiftState(shift);
        const bool handled = key != 0 && FOwner.KeyDown(key, shift) != 0;
        if (!FOwner.TypeKeyEvent(*e, shift, handled))
            QWidget::keyPressEvent(e);
    }
    // Committed text of input methods, dead keys and compose sequences
    // types through the same road as plain keys.
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        const QString text = e->commitString();
        for (const char32_t c : text.toUcs4())
            FOwner.WMChar(c, 0);
        e->accept();
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        const int32_t key = VirtualKeyOf(e->key());
        if (key == VK_SHIFT || key == VK_CONTROL) {
            FOwner.FHost.StoreShiftState(ShiftStateOf(e->modifiers()));
            FOwner.MouseMove(e->modifiers(), mapFromGlobal(QCursor::pos()));
        }
        QWidget::keyReleaseEvent(e);
    }
    // Tab and every other key reach the window, not the focus chain.
    bool focusNextPrevChild(bool) override { return false; }

private:
    static bool IsInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }

    TDChild& FOwner;
};

// ---- module-wide values ----

int32_t& TDChild::MouseSelectionMode()
{
    static int32_t mode = 0;
    return mode;
}

TSchrift& TDChild::TypingSchrift()
{
    static TSchrift typing = TSchrift::UndefinedInstance();
    return typing;
}

int32_t& TDChild::TypingFontVorlage()
{
    static int32_t id = 0;
    return id;
}

int32_t& TDChild::SwallowClicks()
{
    static int32_t n = 0;
    return n;
}

TDCFile*& TDChild::LastUsedPart()
{
    static TDCFile* part = nullptr;
    return part;
}

// ---- creation and destruction ----

TDChild::TDChild(TDCFile& AFile, TWindowHost& host)
    : TDChildBas(&AFile), LineRenderer(&PrintLine), FHost(host)
{
    F = &AFile;
    D = dynamic_cast<TDatei*>(AFile.Datei());
    F->Wnd = this;
    F->WndOpen = true;
    FZoomFactor = std::sqrt(100.0 / std::clamp(F->WndZoom > 0 ? F->WndZoom : 100, 10, 2000));
    MouseSelectionMode() = 0;
    CaretSchrift.Undefine();
    FAbsatzChanged = true;
    LastAbsatzChanged = false;
    nCaretZeile = 0;
    VScrollRest = 0;
    Caret = std::make_unique<TCaret>(*this);
    FnZeilen = 1;
    FZeilen.assign(3, TTextStatus{});
    FZeilen[0].ActPos = INT32_MAX;
    FZeilen[1] = PrepareTextStatus(PosFirst());
    CaretFlg = FZeilen[1].Flg;
    PosCaret = FirstCaretPlace();
    PosMark = -1;
    WheelDeltaSum = 0;
    MakeWidgets();
    FDragApp = std::make_unique<TQXDragAppInterface>(*this);
    FDropApp = std::make_unique<TQXDropAppInterface>(*this);
    FDropApp->DropTarget_Create(*FClient, true);
    if (F->AnsichtModus != 0)
        FHBar->setValue(int32_t(std::lround(F->HScroll / 2000.0 * 32767)));
    SetAnsichtModus(F->AnsichtModus);
    SetTitle();
    FLoading = false;
}

TDChild::~TDChild()
{
    FDestroying = true;
    CoClass.Gone();
    FDropApp.reset();
    FDragApp.reset();
    FZeilen.clear();
    if (F != nullptr && F->Wnd == this) {
        F->Wnd = nullptr;
        F->WndOpen = false;
    }
    FHost.RulerDetach(*this);
    if (FHost.CommandTarget() == this)
        FHost.SetCommandTarget(nullptr);
    Caret.reset();
    // The client goes while this window is whole: left to the base class,
    // its focus-out would reach a window already half destroyed.
    delete FClient;
    FClient = nullptr;
}

void TDChild::MakeWidgets()
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    FClient = new TClient(*this);
    setFocusProxy(FClient);
    FVBar = new QScrollBar(Qt::Vertical, this);
    FHBar = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* bar : {FVBar, FHBar}) {
        bar->setRange(0, 32767);
        bar->setTracking(false);
    }
    QObject::connect(FVBar, &QScrollBar::actionTriggered, FVBar, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: VScrollLine(true); break;
        case QAbstractSlider::SliderSingleStepSub: VScrollLine(false); break;
        case QAbstractSlider::SliderPageStepAdd: VScrollPage(true); break;
        case QAbstractSlider::SliderPageStepSub: VScrollPage(false); break;
        default: break;
        }
    });
    QObject::connect(FVBar, &QScrollBar::sliderReleased, FVBar, [this] { VScrollThumb(FVBar->sliderPosition()); });
    QObject::connect(FHBar, &QScrollBar::actionTriggered, FHBar, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: HScrollMessage(1, 0); break;
        case QAbstractSlider::SliderSingleStepSub: HScrollMessage(-1, 0); break;
        case QAbstractSlider::SliderPageStepAdd: HScrollMessage(2, 0); break;
        case QAbstractSlider::SliderPageStepSub: HScrollMessage(-2, 0); break;
        default: break;
        }
    });
    QObject::connect(FHBar, &QScrollBar::sliderReleased, FHBar, [this] { HScrollMessage(0, FHBar->sliderPosition()); });
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(FClient, 0, 0);
    grid->addWidget(FVBar, 0, 1);
    grid->addWidget(FHBar, 1, 0);
    Timer = new QTimer(this);
    Timer->setInterval(300);
    QObject::connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    resize(400, 300);
}

// ---- TDChildBasic and TDChildBas ----

uint8_t TDChild::LocalRendering() const
{
    return D != nullptr && D->Format ? D->Format->LocalRendering() : 0;
}

uint8_t TDChild::AnsichtModus() const
{
    return F != nullptr ? F->AnsichtModus : 0;
}

void TDChild::SetAnsichtModus(uint8_t mode)
{
    if (F == nullptr)
        return;
    F->AnsichtModus = mode;
    FHBar->setVisible(mode != 0);
}

int32_t TDChild::HScroll() const
{
    return F != nullptr ? F->HScroll : 0;
}

uint32_t TDChild::ColorTxtBk() const
{
    return F != nullptr ? F->ColorTxtBk() : 0xFFFFFF;
}

TWindowClass TDChild::WindowClass() const
{
    return F != nullptr ? F->WindowClass() : TWindowClass::None;
}

// Shown means in front as well: asking for an open part's window activates it.
void TDChild::Show()
{
    QWidget* frame = SubWindow() != nullptr ? static_cast<QWidget*>(SubWindow()) : this;
    frame->show();
    FHost.ActivateMDIChild(this);
}

bool TDChild::IsMinimized() const
{
    const QWidget* frame = SubWindow() != nullptr ? static_cast<const QWidget*>(SubWindow()) : this;
    return frame->isMinimized();
}

void TDChild::Restore()
{
    QWidget* frame = SubWindow() != nullptr ? static_cast<QWidget*>(SubWindow()) : this;
    frame->showNormal();
}

void TDChild::PlaceAt(const TRect& r)
{
    FHost.AccomodateChildPosition(this, QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)));
}

// Lets go of the part at once (the part may be going), then goes itself
// when the event loop comes back; a window already closing only lets go.
void TDChild::Free()
{
    CoClass.Gone();  // the window has no part from here on
    if (F != nullptr)
        TPartPositions::Drop(*F);  // no automation range of this window uses them again
    if (F != nullptr && F->Wnd == this) {
        F->Wnd = nullptr;
        F->WndOpen = false;
    }
    F = nullptr;
    D = nullptr;
    if (FClosing)
        return;
    FClosing = true;
    QWidget* frame = SubWindow() != nullptr ? static_cast<QWidget*>(SubWindow()) : this;
    frame->hide();
    frame->deleteLater();
}

QMdiSubWindow* TDChild::SubWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

// ---- title ----

// The title is built whole before it shows: a failure on the way leaves
// the one before.
void TDChild::SetTitle()
{
    const QString before = windowTitle();
    try {
        if (D == nullptr)
            return;
        setWindowTitle(D->Caption());
        ExpandTitle();
    } catch (...) {
        setWindowTitle(before);
    }
}

// The subclasses of the part kinds append their part; until they exist
// this window stands for all of them.
void TDChild::ExpandTitle()
{
    if (F == nullptr)
        return;
    QString part;
    switch (WindowClass()) {
    case TWindowClass::TxtWnd: part = LoadStr(1); break;
    case TWindowClass::HdlWnd: part = LoadStr(4); break;
    case TWindowClass::None: break;
    default:
        if (auto* appNot = dynamic_cast<TAppNotFile*>(F)) {
            const QString kind = PartKindCaption();
            part = appNot->Bezeichnung.isEmpty() ? kind + u' ' + QString::number(appNot->Nr)
                                                 : kind.left(1) + QString::number(appNot->Nr) + ": " + appNot->Bezeichnung;
        }
        break;
    }
    if (!part.isEmpty())
        setWindowTitle(windowTitle() + " - " + part);
}

QString TDChild::PartKindCaption() const
{
    switch (WindowClass()) {
    case TWindowClass::AppWnd: return LoadStr(3);
    case TWindowClass::NotWnd:
    case TWindowClass::NotWndXML: return LoadStr(2);
    default: return QStringLiteral("?");
    }
}

int32_t TDChild::PosLast() const
{
    return F != nullptr ? F->PosLast() - 5 : 0;
}

// The step left over the closing tags before the end enters a field that
// ends the text; text typed there would be field content, replaced at its
// next update, so the caret stays after the field's closing.
int32_t TDChild::LastCaretPos()
{
    if (F == nullptr)
        return 0;
    const int32_t left = F->Pos2LeftPos(PosLast());
    if (left >= PosLast())
        return left;
    const qsizetype closing = F->GetAnsiString(left, PosLast() - 1).lastIndexOf("\\E}");
    return closing < 0 ? left : left + int32_t(closing) + 3;
}

void TDChild::UpdateFormatDisplay(const QString& ParaVorlName, const QString& FontVorlName, const TAbsatz* Absatz,
                                  const TSchrift* Schrift)
{
    FHost.UpdateToolbarFormat(ParaVorlName, FontVorlName, Absatz, Schrift, this);
    if (Schrift != nullptr)
        CharmapSetSchrift(*Schrift);
}

int32_t TDChild::Tmm2PixelX(int32_t X)
{
    return TmmToPixelX(Mapping(), X);
}

bool TDChild::GetShowAbsatzMarken() const
{
    return F != nullptr && F->ShowAbsatzmarken;
}

void TDChild::SetShowAbsatzMarken(bool Value)
{
    if (F == nullptr)
        return;
    F->ShowAbsatzmarken = Value;
    FHost.UpdateToolbar(D, false);
    Update1(-1);
}

TTextFlags TDChild::GetFlag(int32_t N)
{
    return N == PosCaret || F == nullptr ? CaretFlg : F->Pos2Flag(N);
}

TTextFlags TDChild::TextFlagAtMark()
{
    return PosMark >= 0 && F != nullptr ? F->Pos2Flag(PosMark) : CaretFlg;
}

// ---- caret parent ----

void TDChild::ScreenChanged(const QRect& r)
{
    FClient->update(r);
}

bool TDChild::HasCaretFocus() const
{
    return FClient->hasFocus();
}

int32_t TDChild::CaretWidth() const
{
    return FHost.CaretWidth();
}

bool TDChild::ShowInactiveCarets() const
{
    return FHost.ShowInactiveCarets();
}

bool TDChild::Overwrite() const
{
    return FHost.Overwrite();
}

int32_t TDChild::FarRightPx() const
{
    return std::max(FClient->width(), 1) + 1;
}

// ---- closing ----

void TDChild::FormClose()
{
    DateiShell().NavigatorUpdate();
}

// Closing the last window of a document closes the document, which asks
// to save and closes the windows; any other window closes alone.
void TDChild::closeEvent(QCloseEvent* event)
{
    if (FClosing || D == nullptr) {
        event->accept();
        return;
    }
    if (D->nOpenChildren(false) < 2) {
        FClosing = true;
        TDatei* document = D;
        if (!document->M_Close(false)) {
            FClosing = false;
            event->ignore();
            return;
        }
        event->accept();
        return;
    }
    FClosing = true;
    FormClose();
    CoClass.Gone();
    if (F != nullptr)
        TPartPositions::Drop(*F);
    if (F != nullptr && F->Wnd == this) {
        F->Wnd = nullptr;
        F->WndOpen = false;
    }
    F = nullptr;
    D = nullptr;
    event->accept();
    QWidget* frame = SubWindow() != nullptr ? static_cast<QWidget*>(SubWindow()) : this;
    frame->deleteLater();
}

void TDChild::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    DateiShell().NavigatorUpdate();
}

// ---- activation ----

void TDChild::AddActivationUndo(bool entering)
{
    if (D == nullptr || F == nullptr || D->UndoOperating())
        return;
    D->AddUndo(entering ? std::make_unique<TUndoActivation>(nullptr, F) : std::make_unique<TUndoActivation>(F, nullptr));
}

void TDChild::DoActivate()
{
    if (FHost.BringingToFront() || F == nullptr)
        return;
    AddActivationUndo(true);
    if (FHost.ForegroundActiveDocument() && D != nullptr) {
        // Held for the whole of it: the window activated last is this one,
        // which must not start again.
        FHost.BeginBringToFront();
        DateiShell().BringToFront(*D);
        FHost.EndBringToFront();
    }
    FHost.SetCommandTarget(this);
    MouseSelectionMode() = 0;
    FHost.UpdateToolbar(D, false);
    FAbsatzChanged = true;
    TypingSchrift().Undefine();
    Caret->SetActive(true);
    CaretShow();
    RepaintAllFrames();
    if (D != nullptr)
        D->NotifyCaretMove(*F, PosCaret, PosMark);
    DateiShell().NavigatorSelect(*F);
}

void TDChild::DoDeactivate()
{
    AddActivationUndo(false);
    FHost.SetMarkierungErweitern(false);
    FHost.ClearStatusClick();
    Caret->SetActive(false);
}

void TDChild::MdiActivated(bool active)
{
    if (active) {
        // Activated by a button press: the press that follows may only activate.
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            LastActivationTime() = TAppContext::Current().Clock().GetTickCount();
        DoActivate();
        if (FHost.MacroRecording() && !FHost.BringingToFront() && !FHost.ActivationRecordingPaused())
            RecordActivation();
        return;
    }
    if (FHost.CommandTarget() == this)
        FHost.SetCommandTarget(nullptr);
    if (!FHost.BringingToFront() && !FDestroying && F != nullptr)
        LastUsedPart() = F;
    DoDeactivate();
}

// How to reach this window again, as the document's window commands.
void TDChild::RecordActivation()
{
    if (F == nullptr)
        return;
    TDCFile* last = LastUsedPart();
    if (last != nullptr && last->Datei() != F->Datei())
        FHost.RecordCommand(40977, 1);
    const QString id = F->IDStr();
    auto* appNot = dynamic_cast<TAppNotFile*>(F);
    if (id.startsWith(u'A') && appNot != nullptr)
        FHost.RecordCommand(40972, appNot->Nr);
    else if (id.startsWith(u'N') && appNot != nullptr)
        FHost.RecordCommand(40971, appNot->Nr);
    else if (id.startsWith(u'H'))
        FHost.RecordCommand(40973, 0);
    else if (id.startsWith(u'T'))
        FHost.RecordCommand(40970, 0);
}

void TDChild::RepaintAllFrames()
{
    if (QMdiArea* area = FHost.MdiArea())
        for (QMdiSubWindow* sub : area->subWindowList())
            sub->update();
}

// Of two or more documents open, the active one's windows are framed.
bool TDChild::WantsActiveFrame() const
{
    if (D == nullptr)
        return false;
    QMdiArea* area = FHost.MdiArea();
    if (area == nullptr)
        return false;
    QSet<TDatei*> documents;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (auto* child = dynamic_cast<TDChild*>(sub->widget()); child != nullptr && child->D != nullptr)
            documents.insert(child->D);
    TDChild* active = FHost.ActiveDChild();
    return documents.size() >= 2 && active != nullptr && active->D == D;
}

void TDChild::HistoryStorePos()
{
    LocationHistory().Store(this, PosCaret, PosMark);
}
