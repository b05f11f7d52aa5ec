/*
 * Runs the facsimile viewer: a scrolled picture with toolbar, rulers, guide lines and marked
 * areas. LoadAddress stores the old picture's view, resets to the defaults, loads, and applies the
 * view stored for the new address. Box size, line lengths and rulers follow from picture, zoom and
 * client size through ApplyZoomLayout, so changes of these have to end there. Mouse input on the
 * picture is split by activity and modifiers into scrolling, measuring and marking; DragScrollX at
 * -1 means that no scrolling is going on. Rulers and distances need a physical width above 0.
 */
#include "editor/facsimile/TFrmGraphics.h"

#include "dialogs/launchers/DialogLaunchers.h"
#include "editor/TNotifyScrollBox.h"
#include "editor/TSpeedCombobox.h"
#include "editor/facsimile/LoadPicture.h"
#include "editor/facsimile/TFacsimileParts.h"
#include "editor/facsimile/TGraphDrag.h"
#include "editor/links/TGraphicLink.h"
#include "editor/popups/MessageBoxes.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/toolwindows/TWindowSnapper.h"
#include "layout/fonts/TSystemPalette.h"
#include "platform/TUserInteraction.h"
#include "platform/draw/TDrawObjects.h"
#include "resources/StringTable.h"
#include "witnesses/facsimile/FacsimileOverlay.h"
#include "witnesses/facsimile/FacsimileZoom.h"
#include "witnesses/facsimile/PhysicalSize.h"
#include "witnesses/facsimile/RulerScale.h"
#include "witnesses/facsimile/TRecentPictures.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace {

constexpr int GraphicsHelpContext = 401;
constexpr int GraphicsBoxOffset = 5;  // the picture box's distance from the scrolled origin
// Applied once per wheel event, whatever the size of its delta.
constexpr int GraphicsWheelStep = 20;
constexpr int GraphicsInitialWidth = 640;
constexpr int GraphicsInitialHeight = 560;
constexpr int32_t GraphicsButtonFace = -16777201;

const char* const GraphicsZoomItems[] = {"10",  "15",  "25",  "50",  "75",  "100", "125", "150",
                                         "175", "200", "250", "300", "400", "500", "750", "1000"};

}  // namespace

TFrmGraphics::TFrmGraphics(QWidget* owner) : QWidget(owner)
{
    // Closing deletes the viewer, so a pointer to it must not be used after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("HelpContext", GraphicsHelpContext);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    // The order counts: BuildToolBar creates the grid that BuildViewArea fills and the button that
    // BuildMenus gives its menu, and BuildMenus creates the rulers item that SetShowRulers ticks
    // further down.
    BuildToolBar();
    BuildTranscriptionBars();
    BuildViewArea();
    BuildMenus();
    // The link is built when the callback runs, so it carries the selection of that moment;
    // without a link the data is an empty array.
    FDragAppInterface = std::make_unique<TGraphDrag>(this, [this] {
        const std::unique_ptr<TGraphicLink> link = MakeLink(nullptr);
        return link ? link->GetCopyHandle() : QByteArray();
    });
    // The handlers further down reach dialogs, messages and the status line through these function
    // members alone. A cancelled colour dialog returns an invalid colour, which becomes nullopt.
    AskColor = [this](const QColor& start) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(start, this);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };
    AskDistance = [](QString& answer) { return ResInputQuery(546, 547, answer); };
    AskPhysicalSize = [this](int32_t& width, int32_t& height, int32_t orgWidth, int32_t orgHeight) {
        bool isotropic = true;
        return ExecutePhysicalSizeDlg(this, width, height, orgWidth, orgHeight, isotropic);
    };
    ShowMessage = [](int32_t textId) { ResMessageBox(textId, 19, MsgBox::Ok | MsgBox::IconWarning); };
    SetStatusLine = [](const QString& text) {
        if (TWindowHost* host = TWindowHost::Current())
            host->SetStatusLine(text);
    };
    FillAddressBox();
    SetShowRulers(true);
    SetLineColor(GraphicsButtonFace);
    SetCaption();
    UpdateCursor(Qt::NoModifier);
    resize(600, 500);
    // Ending the program frees the windows without asking them to close;
    // the view is kept while they still stand.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TFrmGraphics::RememberCurrentView);
}

// Defaulted here rather than in the class, because destroying the drag object needs TGraphDrag as
// a complete type.
TFrmGraphics::~TFrmGraphics() = default;

// ---- building ----

void TFrmGraphics::BuildToolBar()
{
    CBAddress = new TSpeedCombobox(this);
    CBAddress->setEditable(true);
    // FillAddressBox alone fills the list, from the recent pictures; typed text must not add
    // itself.
    CBAddress->setInsertPolicy(QComboBox::NoInsert);
    CBAddress->setMaxVisibleItems(TRecentPictures::MaxCount);
    CBAddress->setToolTip(tr("Enter URL or local address"));
    CBAddress->setMinimumWidth(220);
    CBAddress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The address box calls LoadAddress directly, not SetFileName, so choosing the address already
    // shown loads it again.
    connect(CBAddress, &TSpeedCombobox::OnSelEndOK, this,
            [this] { LoadAddress(CBAddress->currentText(), TAddressOrigin::AddressBox); });
    connect(CBAddress->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString text = CBAddress->currentText().trimmed();
        if (text.isEmpty())
            return;
        CBAddress->hidePopup();
        LoadAddress(text, TAddressOrigin::AddressBox);
    });

    auto* open = new QToolButton(this);
    open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    open->setToolTip(tr("Open local file"));
    connect(open, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, QString(), QString(), tr("Pictures (%1);;All files (*)").arg(PictureFilterPatterns()));
        if (file.isEmpty())
            return;
        CBAddress->setEditText(file);
        LoadAddress(file, TAddressOrigin::AddressBox);
    });

    TBActivity = new QToolButton(this);
    TBActivity->setToolTip(tr("Select mode"));
    // The button has no action of its own; pressing it opens the menu that BuildMenus attaches.
    TBActivity->setPopupMode(QToolButton::InstantPopup);

    auto* zoomIn = new QToolButton(this);
    zoomIn->setText(QStringLiteral("+"));
    zoomIn->setToolTip(tr("Zoom in"));
    connect(zoomIn, &QToolButton::clicked, this, &TFrmGraphics::ZoomIn);
    auto* zoomOut = new QToolButton(this);
    zoomOut->setText(QStringLiteral("\u2212"));
    zoomOut->setToolTip(tr("Zoom out"));
    connect(zoomOut, &QToolButton::clicked, this, &TFrmGraphics::ZoomOut);

    CBZoom = new TSpeedCombobox(this);
    CBZoom->setEditable(true);
    CBZoom->setInsertPolicy(QComboBox::NoInsert);
    // A typed percentage stands as typed: completing "20" from the list
    // would make Enter apply 200 %.
    CBZoom->setCompleter(nullptr);
    CBZoom->setToolTip(tr("Set zoom"));
    for (const char* item : GraphicsZoomItems)
        CBZoom->addItem(QString::fromLatin1(item));
    CBZoom->setEditText(QStringLiteral("100"));
    CBZoom->setMinimumContentsLength(5);
    // The list holds plain whole numbers, so toInt is enough: "150" gives 1.5. Typed text can hold
    // anything and goes through ZoomFromBoxText.
    connect(CBZoom, &TSpeedCombobox::OnSelEndOK, this,
            [this] { SetZoom(CBZoom->currentText().toInt() / 100.0); });
    connect(CBZoom->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { SetZoom(ZoomFromBoxText(CBZoom->currentText())); });

    TBInvertColors = new QToolButton(this);
    TBInvertColors->setText(QStringLiteral("\u25D1"));
    TBInvertColors->setToolTip(tr("Invert colors"));
    TBInvertColors->setCheckable(true);
    // A checkable button flips its own mark on a click. The new state still comes from
    // FInvertColors, and SetInvertColors then sets the mark to match.
    connect(TBInvertColors, &QToolButton::clicked, this, [this] { SetInvertColors(!FInvertColors); });

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    bar->addWidget(new QLabel(tr("Address"), this));
    bar->addWidget(CBAddress, 1);
    bar->addWidget(open);
    bar->addWidget(TBActivity);
    bar->addWidget(zoomIn);
    bar->addWidget(zoomOut);
    bar->addWidget(CBZoom);
    bar->addWidget(TBInvertColors);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bar spans both columns, since column 0 below it is only as wide as the vertical ruler.
    layout->addLayout(bar, 0, 0, 1, 2);
}

void TFrmGraphics::BuildViewArea()
{
    // The cast relies on BuildToolBar having installed a QGridLayout on this widget.
    auto* layout = static_cast<QGridLayout*>(this->layout());
    RulerHorz = new TFacsimileRuler(Qt::Horizontal, this);
    RulerVert = new TFacsimileRuler(Qt::Vertical, this);
    RulerHorz->OnPaint = [this](QPainter& p) { PaintHorizontalRuler(p); };
    RulerVert->OnPaint = [this](QPainter& p) { PaintVerticalRuler(p); };
    FScrollBox = new TNotifyScrollBox(this);
    FScrollBox->setFocusPolicy(Qt::StrongFocus);
    // ApplyZoomLayout sets the content's size; a resizable one would be stretched to the viewport
    // by the scroll area.
    FScrollBox->setWidgetResizable(false);
    FScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FContent = new QWidget;
    PB = new TFacsimilePictureBox(FContent);
    PB->move(GraphicsBoxOffset, GraphicsBoxOffset);
    PB->OnPaint = [this](QPainter& p, const QRect& r) { PaintPicture(p, r); };
    PB->OnMouseDown = [this](QMouseEvent* e) { MouseDown(e); };
    PB->OnMouseMove = [this](QMouseEvent* e) { MouseMove(e); };
    PB->OnMouseUp = [this](QMouseEvent* e) { MouseUp(e); };
    // The scroll area takes ownership of the content widget here, and with it of the picture box
    // inside.
    FScrollBox->setWidget(FContent);
    // Both objects are watched because wheel, resize and presses beside the picture arrive at the
    // viewport, while keys arrive at the scroll box that holds the focus.
    FScrollBox->viewport()->installEventFilter(this);
    FScrollBox->installEventFilter(this);
    LFileNotFound = new QLabel(tr("File not found."), FScrollBox->viewport());
    LFileNotFound->adjustSize();
    LFileNotFound->hide();
    // The lines are children of the viewport, not of the content, so they stay in place while the
    // picture scrolls. Code that relates them to the picture has to add the scroll position, as
    // ShowLineReading does.
    PHLine = new TFacsimileGuideLine(Qt::Horizontal, FScrollBox->viewport());
    PVLine = new TFacsimileGuideLine(Qt::Vertical, FScrollBox->viewport());
    PHLine->OnMoved = [this] { ShowLineReading(PHLine); };
    PVLine->OnMoved = [this] { ShowLineReading(PVLine); };
    connect(FScrollBox, &TNotifyScrollBox::OnHorzScroll, RulerHorz, qOverload<>(&QWidget::update));
    connect(FScrollBox, &TNotifyScrollBox::OnVertScroll, RulerVert, qOverload<>(&QWidget::update));
    // The scroll bars' own signals also catch scrolling done by code, such as SetScroll, so the
    // rulers follow every change of value.
    connect(FScrollBox->horizontalScrollBar(), &QScrollBar::valueChanged, RulerHorz, qOverload<>(&QWidget::update));
    connect(FScrollBox->verticalScrollBar(), &QScrollBar::valueChanged, RulerVert, qOverload<>(&QWidget::update));
    auto* corner = new QWidget(this);
    corner->setFixedSize(RulerVert->width(), RulerHorz->height());
    // Rows 1 and 2 hold the transcription bars, above the rulers.
    layout->addWidget(corner, 3, 0);
    layout->addWidget(RulerHorz, 3, 1);
    layout->addWidget(RulerVert, 4, 0);
    layout->addWidget(FScrollBox, 4, 1);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(1, 1);
    ApplyZoomLayout();
}

// Adds an item that runs the callback. One with a key is also entered in FKeyActions, where
// KeyAction looks up the keys pressed in the scroll box.
QAction* TFrmGraphics::AddMenuItem(QMenu* menu, const QString& text, const QKeySequence& keys,
                                   std::function<void()> run)
{
    QAction* action = menu->addAction(text);
    if (!keys.isEmpty()) {
        // Shown in the menu, run by the viewer's own key handling: as
        // shortcuts they would clash with the main menu's same keys.
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WidgetShortcut);
        FKeyActions.emplace_back(keys, action);
    }
    connect(action, &QAction::triggered, this, std::move(run));
    return action;
}

void TFrmGraphics::BuildMenus()
{
    PMImage = new QMenu(this);
    AddMenuItem(PMImage, tr("Move"), QKeySequence(Qt::CTRL | Qt::Key_M), [this] { SetActivity(Move); });
    FMarkRectanglesAction = AddMenuItem(PMImage, tr("&Mark areas (rectangles)"), QKeySequence(Qt::CTRL | Qt::Key_R),
                                        [this] { ToggleActivity(MarkRectangles); });
    FMarkPolygonsAction = AddMenuItem(PMImage, tr("Mark areas (polygons)"), QKeySequence(Qt::CTRL | Qt::Key_P),
                                      [this] { ToggleActivity(MarkPolygons); });
    FFindLinkAction =
        AddMenuItem(PMImage, tr("Find link"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { ToggleActivity(FindLink); });
    for (QAction* marking : {FMarkRectanglesAction, FMarkPolygonsAction, FFindLinkAction})
        marking->setCheckable(true);
    FMarkRectanglesAction->setStatusTip(tr("Select regions for linking"));
    FMarkPolygonsAction->setStatusTip(tr("Select regions for linking"));
    FTranscribeAction =
        AddMenuItem(PMImage, tr("Transcribe"), QKeySequence(Qt::CTRL | Qt::Key_T), [this] { ToggleTranscription(); });
    FTranscribeAction->setCheckable(true);
    PMImage->addSeparator();
    AddMenuItem(PMImage, tr("Zoom &in"), QKeySequence(Qt::CTRL | Qt::Key_I), [this] { ZoomIn(); });
    AddMenuItem(PMImage, tr("Zoom &out"), QKeySequence(Qt::CTRL | Qt::Key_O), [this] { ZoomOut(); });
    AddMenuItem(PMImage, tr("Fit &picture in window"), {}, [this] { FitPicture(); });
    AddMenuItem(PMImage, tr("Fit &selection in window"), {}, [this] { FitSelection(); });
    AddMenuItem(PMImage, tr("Resize &window to match picture"), {}, [this] { ResizeWindowToPicture(); });
    PMImage->addSeparator();
    AddMenuItem(PMImage, tr("Set &vertical line"), {}, [this] { SetVerticalLine(); });
    AddMenuItem(PMImage, tr("Set &horizontal line"), {}, [this] { SetHorizontalLine(); });
    AddMenuItem(PMImage, tr("Set &both lines"), {}, [this] {
        SetVerticalLine();
        SetHorizontalLine();
    });
    AddMenuItem(PMImage, tr("&Clear lines"), {}, [this] { ClearLines(); });
    AddMenuItem(PMImage, tr("Line &color"), {}, [this] { ChooseLineColor(); });
    PMImage->addSeparator();
    FRulersAction = AddMenuItem(PMImage, tr("Show &rulers"), {}, [this] { SetShowRulers(!ShowRulers()); });
    FRulersAction->setCheckable(true);
    AddMenuItem(PMImage, tr("Set ph&ysical size"), {}, [this] { SetPhysicalSize(); });
    FWritePhysAction = AddMenuItem(PMImage, tr("Write physical size"), {}, [this] { WritePhysicalSizeToFile(); });
    AddMenuItem(PMImage, tr("Set last measured distance..."), {}, [this] { SetLastMeasuredDistance(); });
    // There is no picture yet; PhysWidthChanged decides about this item from then on.
    FWritePhysAction->setEnabled(false);

    PMActivity = new QMenu(this);
    const std::pair<const char*, int32_t> activities[] = {
        {"Move", Move}, {"Mark (rectangles)", MarkRectangles}, {"Mark (polygons)", MarkPolygons},
        {"Find Text", FindLink}};
    // Matched with the activities by position, so a new activity needs an entry in both arrays;
    // the loop would otherwise read past the end of this one.
    const char* const keys[] = {"Ctrl+M", "Ctrl+R", "Ctrl+P", "Ctrl+F"};
    int key = 0;
    for (const auto& [text, activity] : activities) {
        const int32_t a = activity;
        QAction* item = PMActivity->addAction(GraphicsActivityIcon(a), tr(text), this, [this, a] { SetActivity(a); });
        // Shown only: the picture menu's same keys run in the viewer.
        item->setShortcut(QKeySequence(QString::fromLatin1(keys[key++])));
        item->setShortcutContext(Qt::WidgetShortcut);
    }
    PMActivity->addSeparator();
    FTranscribeActivityAction = PMActivity->addAction(tr("Transcribe"), this, [this] { ToggleTranscription(); });
    FTranscribeActivityAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    FTranscribeActivityAction->setShortcutContext(Qt::WidgetShortcut);
    FTranscribeActivityAction->setCheckable(true);
    TBActivity->setMenu(PMActivity);
    ShowActivity();
}

// ---- loading ----

void TFrmGraphics::SetFileName(const QString& name, TAddressOrigin origin)
{
    if (name != FAddress)
        LoadAddress(name, origin);
}

// Runs on closing and when the program quits. Params() reads live widgets, so the window has to
// stand at that moment.
void TFrmGraphics::RememberCurrentView()
{
    if (!FAddress.isEmpty())
        TRecentPictures::Current().MoveToTop(FAddress, Params());
}

void TFrmGraphics::LoadAddress(const QString& adr, TAddressOrigin origin)
{
    SetShowFileNotFound(false);
    // Has to come before the reset below, as Params() describes the view in force.
    if (!FAddress.isEmpty())
        TRecentPictures::Current().Store(FAddress, Params());
    // A picture without stored parameters is to start from the default view and not inherit the
    // settings of the one before.
    SetParams(QString::fromLatin1(DefaultViewParams));
    PHLine->hide();
    PVLine->hide();
    TLoadedPicture loaded;
    // An exception ends in the log and leaves the default result: Loaded empty and Problem at
    // Missing. It therefore takes the same path as a file that was not found.
    try {
        loaded = LoadPicture(this, adr, origin);
    } catch (const std::exception& e) {
        qWarning("facsimile: %s", e.what());
    }
    if (loaded.Loaded.isEmpty()) {
        FPicture = QImage();
        FPhysWidthTMM = FPhysWidthTMMOrg = 0;
        ApplyZoomLayout();
        ShowPictureProblem(loaded.Problem, false);
        return;
    }
    FPicture = loaded.Image;
    FPictureKind = loaded.Kind;
    // The Org value keeps the width read from the file, while FPhysWidthTMM may change through
    // stored parameters or the user. CanWritePhysicalSize compares the two.
    FPhysWidthTMMOrg = FPhysWidthTMM = loaded.PhysWidthTmm;
    FMarks.SetPictureSize(FPicture.width(), FPicture.height());
    FAddress = adr;
    SetCaption();
    const QString stored = TRecentPictures::Current().ParamsOf(FAddress);
    if (!stored.isEmpty())
        SetParams(stored);
    // Needed even when no view was stored: the zoom stays as it is, but the box has to be laid out
    // for the new picture's size.
    SetZoom(FZoom);
    PhysWidthChanged();
    TRecentPictures::Current().MoveToTop(FAddress, Params());
    FillAddressBox();
    FMarks.ResetTracking();
    // A problem together with a picture means that it loaded with damage, so the message goes over
    // it.
    if (loaded.Problem != TPictureProblem::None)
        ShowPictureProblem(loaded.Problem, true);
    PB->update();
}

void TFrmGraphics::FillAddressBox()
{
    // Rebuilding the list changes index and text several times; the blocker keeps these steps from
    // being reported as changes.
    const QSignalBlocker blocker(CBAddress);
    CBAddress->clear();
    CBAddress->addItems(TRecentPictures::Current().Addresses());
    // An address missing from the list gives index -1, so the text is set separately afterwards.
    CBAddress->setCurrentIndex(CBAddress->findText(FAddress));
    CBAddress->setEditText(FAddress);
}

void TFrmGraphics::SetCaption()
{
    QString caption = LoadStr(544);
    if (!FAddress.isEmpty())
        caption += QStringLiteral(" - ") + AddressFileName(FAddress);
    setWindowTitle(caption);
}

// Why nothing is shown, in the middle of the empty box; over a picture
// shown in part, in its corner, so that the picture stays in view.
void TFrmGraphics::ShowPictureProblem(TPictureProblem problem, bool overPicture)
{
    switch (problem) {
    case TPictureProblem::None: SetShowFileNotFound(false); return;
    case TPictureProblem::Missing: LFileNotFound->setText(tr("File not found.")); break;
    case TPictureProblem::Unreadable: LFileNotFound->setText(tr("The file cannot be read.")); break;
    case TPictureProblem::NotAPicture: LFileNotFound->setText(tr("The file is not a picture.")); break;
    case TPictureProblem::TooLarge: LFileNotFound->setText(tr("The picture is too large to be shown.")); break;
    case TPictureProblem::Damaged:
        LFileNotFound->setText(overPicture ? tr("The picture is damaged: only part of it could be read.")
                                           : tr("The picture is damaged and cannot be shown."));
        break;
    }
    // The label has to take the new text's size first, since centring uses it: a label 100 wide in
    // a client 400 wide goes to 150.
    LFileNotFound->adjustSize();
    // Over a picture the text needs a filled background to be readable.
    LFileNotFound->setAutoFillBackground(overPicture);
    const QSize client = ClientSize();
    if (overPicture)
        LFileNotFound->move(0, 0);
    else
        LFileNotFound->move((client.width() - LFileNotFound->width()) / 2,
                            (client.height() - LFileNotFound->height()) / 2);
    LFileNotFound->raise();
    LFileNotFound->show();
}

void TFrmGraphics::SetShowFileNotFound(bool show)
{
    if (show) {
        ShowPictureProblem(TPictureProblem::Missing, false);
        return;
    }
    LFileNotFound->setAutoFillBackground(false);
    LFileNotFound->hide();
}

// ---- view parameters ----

QWidget* TFrmGraphics::FrameWidget() const
{
    // Inside an MDI area position, size and window state belong to the sub-window, otherwise to
    // the viewer. The const_cast lets the const method Params share this with SetParams, which
    // changes the frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return const_cast<TFrmGraphics*>(this);
}

// The view as it stands within Bounds; the guide lines stay hidden.
TViewParams TFrmGraphics::CurrentView(const QRect& Bounds) const
{
    TViewParams p;
    p.Zoom = FZoom;
    p.Left = Bounds.left();
    p.Top = Bounds.top();
    p.Width = Bounds.width();
    p.Height = Bounds.height();
    p.InvertColors = FInvertColors;
    p.ScrollH = Scroll().x();
    p.ScrollV = Scroll().y();
    p.LineColor = FLineColor;
    p.Rulers = ShowRulers();
    p.PhysWidthTmm = FPhysWidthTMM;
    return p;
}

QString TFrmGraphics::Params() const
{
    const QWidget* frame = FrameWidget();
    // A top-level window reports its normal geometry, so a maximized one is remembered with the
    // size it returns to.
    TViewParams p = CurrentView(frame->isWindow() ? frame->normalGeometry() : frame->geometry());
    p.HLineVisible = !PHLine->isHidden();
    // The positions are written for hidden lines as well, which is why ClearLines sets them to 0.
    p.HLineTop = PHLine->Position();
    p.VLineVisible = !PVLine->isHidden();
    p.VLineLeft = PVLine->Position();
    p.PhysWidthTmmOrg = FPhysWidthTMMOrg;
    return p.Text();
}

void TFrmGraphics::SetParams(const QString& text)
{
    QWidget* frame = FrameWidget();
    const Qt::WindowStates state = frame->windowState();
    // A maximized or minimized frame goes back to normal first, so that the stored bounds apply to
    // its normal size; the last step restores its state.
    if (state & (Qt::WindowMaximized | Qt::WindowMinimized))
        frame->setWindowState(Qt::WindowNoState);
    const QRect bounds = frame->geometry();
    // Starting from the view in force gives every value a sensible setting before the text is
    // applied over it.
    TViewParams p = CurrentView(bounds);
    p.Apply(text);
    // Zoom comes before scroll and lines: SetZoom scales the line positions and changes the scroll
    // ranges, which would distort values set earlier. The frame's size is set before the scroll
    // position for the same reason, as it also affects the ranges.
    SetZoom(p.Zoom);
    // A width or height of 0 or less leaves the window where it is.
    if (QRect(p.Left, p.Top, p.Width, p.Height) != bounds && p.Width > 0 && p.Height > 0)
        frame->setGeometry(p.Left, p.Top, p.Width, p.Height);
    SetInvertColors(p.InvertColors);
    SetScroll({p.ScrollH, p.ScrollV});
    PHLine->setVisible(p.HLineVisible);
    if (p.HLineVisible)
        PHLine->SetPosition(p.HLineTop);
    PVLine->setVisible(p.VLineVisible);
    if (p.VLineVisible)
        PVLine->SetPosition(p.VLineLeft);
    SetLineColor(p.LineColor);
    SetShowRulers(p.Rulers);
    FPhysWidthTMM = p.PhysWidthTmm;
    PhysWidthChanged();
    if (state & (Qt::WindowMaximized | Qt::WindowMinimized))
        frame->setWindowState(state);
}

// ---- zoom and scrolling ----

QSize TFrmGraphics::ClientSize() const
{
    return FScrollBox->viewport()->size();
}

QPoint TFrmGraphics::Scroll() const
{
    return {FScrollBox->horizontalScrollBar()->value(), FScrollBox->verticalScrollBar()->value()};
}

// The scroll bars cut values outside their range, so callers need no limits of their own. The
// layout has to be current, though, or the old range does the cutting.
void TFrmGraphics::SetScroll(QPoint position)
{
    FScrollBox->horizontalScrollBar()->setValue(position.x());
    FScrollBox->verticalScrollBar()->setValue(position.y());
    RepaintRulers();
}

void TFrmGraphics::SetZoom(double zoom)
{
    const double z = ClampZoom(zoom);
    // FZoom is the divisor, so it must not be 0 on entry. Going from 1.0 to 1.5 gives a factor of
    // 1.5 and moves a line from 200 to 300.
    const double factor = z / FZoom;
    PVLine->SetPosition(RoundFacsimile(PVLine->Position() * factor));
    PHLine->SetPosition(RoundFacsimile(PHLine->Position() * factor));
    FZoom = z;
    ApplyZoomLayout();
    // Shows the zoom in force, clamped and rounded, in place of what was typed.
    CBZoom->setEditText(QString::number(RoundFacsimile(z * 100)));
}

// The picture box follows the zoom; the guide lines span the larger of
// the box and the client; the scroll ranges follow the box.
void TFrmGraphics::ApplyZoomLayout()
{
    // A picture of 1000 by 800 at zoom 0.5 gives a box of 500 by 400 and a content of 505 by 405.
    // Without a picture the box shrinks to nothing.
    const QSize box = FPicture.isNull() ? QSize(0, 0)
                                        : QSize(RoundFacsimile(FPicture.width() * FZoom),
                                                RoundFacsimile(FPicture.height() * FZoom));
    PB->resize(box);
    // The box starts 5 pixels in, so the content has to be that much larger, or the picture's last
    // pixels could not be scrolled into view.
    FContent->resize(box + QSize(GraphicsBoxOffset, GraphicsBoxOffset));
    const QSize client = ClientSize();
    PHLine->setGeometry(0, PHLine->Position(), std::max(box.width(), client.width()), 2);
    PVLine->setGeometry(PVLine->Position(), 0, 2, std::max(box.height(), client.height()));
    PB->update();
    RepaintRulers();
}

void TFrmGraphics::ZoomIn()
{
    SetZoom(FZoom * ZoomStepFactor);
}

void TFrmGraphics::ZoomOut()
{
    SetZoom(FZoom / ZoomStepFactor);
}

void TFrmGraphics::FitPicture()
{
    if (FPicture.isNull())
        return;
    SetScroll({0, 0});
    // Twice: the first zoom may make scroll bars appear or vanish.
    for (int pass = 0; pass < 2; ++pass) {
        const QSize client = ClientSize();
        SetZoom(FitPictureZoom(client.width(), client.height(), FPicture.width(), FPicture.height()));
    }
}

void TFrmGraphics::FitSelection()
{
    const QSize client = ClientSize();
    const auto zoom = FitSelectionZoom(client.width(), client.height(), PolygonsBounds(FMarks.Polygons()));
    if (!zoom)
        return;
    // Zoom first, as the scroll distance is worked out from FZoom and the layout that belongs to
    // it.
    SetZoom(*zoom);
    ScrollSelectionIntoView();
}

void TFrmGraphics::ResizeWindowToPicture()
{
    SetScroll({0, 0});
    QWidget* frame = FrameWidget();
    // Each pass adds what the client lacks, or takes off what it has too much: a box of 800 plus 5
    // in a client of 600 widens the frame by 205. The second pass allows for scroll bars that came
    // or went in the first.
    for (int pass = 0; pass < 2; ++pass) {
        const QSize client = ClientSize();
        frame->resize(frame->width() + PB->width() + GraphicsBoxOffset - client.width(),
                      frame->height() + PB->height() + GraphicsBoxOffset - client.height());
    }
}

void TFrmGraphics::ScrollSelectionIntoView()
{
    if (FMarks.IsEmpty())
        return;
    const QSize client = ClientSize();
    const QPoint delta = SelectionScrollDelta(PolygonsBounds(FMarks.Polygons()), FZoom, Scroll(), client.width(), client.height());
    // A zero distance means there is nothing to scroll.
    if (!delta.isNull()) {
        SetScroll(Scroll() + delta);
        FScrollBox->viewport()->update();
    }
}

void TFrmGraphics::SetInvertColors(bool on)
{
    FInvertColors = on;
    TBInvertColors->setChecked(on);
    PB->update();
}

void TFrmGraphics::SetSelection(const TPolygonArray& polygons)
{
    FMarks.Set(polygons);
    PB->update();
}


// ---- painting ----

void TFrmGraphics::PaintPicture(QPainter& painter, const QRect& exposed)
{
    // Composing only the exposed part keeps the cost tied to the visible area, not to the zoomed
    // picture. Without a picture the box is empty, so the method ends before composing.
    const QRect area = exposed.intersected(PB->rect());
    if (area.isEmpty())
        return;
    painter.drawImage(area.topLeft(), ComposeFacsimileView(FPicture, FMarks.Polygons(), FInvertColors, PB->size(), area));
}

void TFrmGraphics::RepaintRulers()
{
    RulerHorz->update();
    RulerVert->update();
}

void TFrmGraphics::PaintHorizontalRuler(QPainter& painter)
{
    if (FPhysWidthTMM <= 0 || PB->width() <= 0)
        return;
    // Zoomed pixels per unit of physical width: a box of 800 pixels for a width of 2000 gives 0.4.
    const auto scale = RulerScaleOf(PB->width() / FPhysWidthTMM);
    if (!scale)
        return;
    // The ruler starts at the window's left; the scroll box beside the
    // vertical ruler.
    const int left = FScrollBox->geometry().left() - RulerHorz->geometry().left();
    const int h = RulerHorz->height();
    const QFontMetrics metrics(painter.font());
    const int scroll = Scroll().x();
    for (const TRulerTick& tick : RulerTicks(*scale, left, scroll, left + FScrollBox->width() + scroll)) {
        const int x = RoundFacsimile(tick.Position);
        // Ticks stand on the edge next to the picture: in a ruler 22 high, a tick of length 5 runs
        // from 21 up to 16.
        painter.drawLine(x, h - 1, x, h - tick.Length - 1);
        if (tick.Labelled) {
            const QString text = QString::number(tick.Number);
            painter.drawText(x - metrics.horizontalAdvance(text) / 2, 1 + metrics.ascent(), text);
        }
    }
    // Only this ruler names the unit; the vertical one shows bare numbers on the same scale.
    painter.drawText(2, 1 + metrics.ascent(), scale->Unit);
}

void TFrmGraphics::PaintVerticalRuler(QPainter& painter)
{
    if (FPhysWidthTMM <= 0 || PB->width() <= 0)
        return;
    const auto scale = RulerScaleOf(PB->width() / FPhysWidthTMM);
    if (!scale)
        return;
    const int w = RulerVert->width();
    const QFontMetrics metrics(painter.font());
    const int scroll = Scroll().y();
    // The offset is 0 here, because this ruler and the scroll box share a grid row and start at
    // the same height.
    for (const TRulerTick& tick : RulerTicks(*scale, 0, scroll, FScrollBox->height() + scroll)) {
        const int y = RoundFacsimile(tick.Position);
        painter.drawLine(w - 1, y, w - tick.Length - 1, y);
        if (tick.Labelled) {
            const QString text = QString::number(tick.Number);
            // Right-aligned, ending 4 pixels before the edge; the shift down by half the point
            // size sets the digits roughly level with the tick.
            painter.drawText(w - 4 - metrics.horizontalAdvance(text), y + painter.font().pointSize() / 2, text);
        }
    }
}

bool TFrmGraphics::ShowRulers() const
{
    // isHidden asks for the ruler's own setting; isVisible would also be false while the viewer is
    // not on screen.
    return !RulerVert->isHidden();
}

void TFrmGraphics::SetShowRulers(bool show)
{
    RulerHorz->setVisible(show);
    RulerVert->setVisible(show);
    FRulersAction->setChecked(show);
}

// ---- mouse and keys ----

void TFrmGraphics::UpdateCursor(Qt::KeyboardModifiers modifiers)
{
    // The arrow for marking and Ctrl takes precedence over both hands. The closed hand needs a
    // scroll start as well as a left button still down; the buttons come from the application,
    // because key events call this too and carry none.
    if (Activity() == MarkRectangles || Activity() == MarkPolygons || (modifiers & Qt::ControlModifier))
        PB->setCursor(Qt::ArrowCursor);
    else if (DragScrollX >= 0 && (QApplication::mouseButtons() & Qt::LeftButton))
        PB->setCursor(Qt::ClosedHandCursor);
    else
        PB->setCursor(Qt::OpenHandCursor);
}

void TFrmGraphics::MouseDown(QMouseEvent* event)
{
    FScrollBox->setFocus();
    // Kept for every button and in viewport coordinates, the ones the guide lines use: the menu
    // items that set lines put them where the menu was opened.
    ClickPoint = PB->mapTo(FScrollBox->viewport(), event->position().toPoint());
    if (event->button() == Qt::RightButton) {
        PMImage->popup(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The scroll position at the press is the base for the whole drag, and a value of 0 or more
    // marks scrolling as active.
    DragScrollX = Scroll().x();
    DragScrollY = Scroll().y();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    // Marking has first claim on the left button: in both marking activities, with Ctrl while
    // finding links, and with Ctrl and Shift in any activity once something is marked.
    if ((!FMarks.IsEmpty() && (mods & Qt::ShiftModifier) && ctrl) || Activity() == MarkRectangles ||
        Activity() == MarkPolygons || (Activity() == FindLink && ctrl)) {
        DragScrollX = -1;
        MarkingMouseDown(event);
        return;
    }
    if (ctrl) {
        DragScrollX = -1;  // measuring, not scrolling
        Measuring = true;
        MeasureStart = event->position().toPoint();
    } else {
        PB->setCursor(Qt::ClosedHandCursor);
    }
    // Global, because the picture box moves under the mouse while it is scrolled.
    DragPt = event->globalPosition().toPoint();
}

void TFrmGraphics::MouseMove(QMouseEvent* event)
{
    // Marking in progress takes every move before scrolling and measuring are considered.
    if (FMarks.IsMarking()) {
        MarkingMouseMove(event);
        return;
    }
    if (DragScrollX >= 0 && (event->buttons() & Qt::LeftButton)) {
        const QPoint now = event->globalPosition().toPoint();
        // Worked out from the press, not from the last move: with a scroll of 100 at the press, a
        // mouse going from 300 to 260 scrolls to 140. Being stopped at an edge thus leaves no
        // drift behind.
        SetScroll({DragScrollX + DragPt.x() - now.x(), DragScrollY + DragPt.y() - now.y()});
        return;
    }
    // Readings need the Move activity, Ctrl and a known physical width.
    if (Activity() != Move || !(event->modifiers() & Qt::ControlModifier) || FPhysWidthTMM <= 0)
        return;
    const QPoint at = event->position().toPoint();
    QString text = Distance(at.x()) + QStringLiteral(" \u00D7 ") + Distance(at.y());
    if (Measuring && (event->buttons() & Qt::LeftButton)) {
        const QPoint d = at - MeasureStart;
        // The straight distance in zoomed pixels: 30 across and 40 down give 50.
        // SetLastMeasuredDistance works from this value.
        LastDistance = std::hypot(double(d.x()), double(d.y()));
        text += LoadStr(545).replace(QStringLiteral("%s"), Distance(RoundFacsimile(LastDistance)));
    }
    if (SetStatusLine)
        SetStatusLine(text);
}

void TFrmGraphics::MouseUp(QMouseEvent* event)
{
    if (FMarks.IsMarking() && event->button() == Qt::LeftButton) {
        FMarks.MouseUp(FacsimilePicturePoint(event->position().toPoint(), FZoom));
        PB->update();
    }
    // Reset for every button and after marking too, and before UpdateCursor, which reads
    // DragScrollX.
    DragScrollX = -1;
    Measuring = false;
    UpdateCursor(event->modifiers());
}

QString TFrmGraphics::Distance(double zoomedPixels) const
{
    return DistanceText(zoomedPixels, PB->width(), FPhysWidthTMM);
}

// Returns true for every wheel event, so that the scroll area does not scroll a second time by
// itself.
bool TFrmGraphics::WheelOverScrollBox(QWheelEvent* event)
{
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    if (delta == 0)
        return true;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & Qt::ControlModifier) {
        // Zoom and scroll position are read before SetZoom, which replaces the one and can cut the
        // other through new scroll ranges.
        const double oldZoom = FZoom;
        // The margin of 5 pixels does not grow with the zoom, so it is taken off before the point
        // is scaled.
        const QPoint anchor = event->position().toPoint() - QPoint(GraphicsBoxOffset, GraphicsBoxOffset);
        const QPoint scroll = Scroll();
        SetZoom(delta > 0 ? FZoom * ZoomStepFactor : FZoom / ZoomStepFactor);
        SetScroll({AnchoredScroll(scroll.x(), anchor.x(), oldZoom, FZoom),
                   AnchoredScroll(scroll.y(), anchor.y(), oldZoom, FZoom)});
        return true;
    }
    // Only the sign of the delta counts. A positive one lowers the scroll value: from 100 to 80,
    // or to 99 with Alt.
    const int step = ((mods & Qt::AltModifier) ? 1 : GraphicsWheelStep) * (delta > 0 ? 1 : -1);
    // Alt turns a vertical wheel into a horizontal one on some platforms.
    if (mods & Qt::ShiftModifier)
        SetScroll(Scroll() - QPoint(step, 0));
    else
        SetScroll(Scroll() - QPoint(0, step));
    return true;
}

// Disabled actions are passed over, so their keys stay free for whatever handles them next.
QAction* TFrmGraphics::KeyAction(const QKeyEvent* event) const
{
    const QKeySequence pressed(event->keyCombination());
    for (const auto& [keys, action] : FKeyActions)
        if (keys == pressed && action->isEnabled())
            return action;
    return nullptr;
}

// The picture keys win over the main window's shortcuts while the scroll
// box has the focus; the address and zoom boxes keep their editing keys.
bool TFrmGraphics::HandleViewerKey(QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    // Qt sends ShortcutOverride before it looks for shortcuts. Accepting it brings the key back as
    // an ordinary KeyPress, which then runs the action below.
    if (event->type() == QEvent::ShortcutOverride && (KeyAction(key) != nullptr || IsMarkingKey(key))) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        if (QAction* action = KeyAction(key)) {
            action->trigger();
            return true;
        }
        if (HandleMarkingKey(key)) {
            UpdateCursor(key->modifiers());
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // When Ctrl itself is the key, the event's modifiers may still show the state before it,
        // so the flag is set by hand: on for a press, off for a release.
        Qt::KeyboardModifiers mods = key->modifiers();
        if (key->key() == Qt::Key_Control)
            mods.setFlag(Qt::ControlModifier, event->type() == QEvent::KeyPress);
        UpdateCursor(mods);
    }
    // The key then goes on to the scroll box, which keeps its own keys for scrolling.
    return false;
}

bool TFrmGraphics::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FScrollBox && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress ||
                                  event->type() == QEvent::KeyRelease))
        return HandleViewerKey(event);
    if (watched == FScrollBox->viewport()) {
        switch (event->type()) {
        case QEvent::Wheel:
            return WheelOverScrollBox(static_cast<QWheelEvent*>(event));
        case QEvent::Resize:
            // A new client size changes how long the guide lines must be. The event is not
            // swallowed, as the scroll area needs it as well.
            ApplyZoomLayout();
            break;
        // Covers the space beside a small picture and does there what MouseDown does on it: takes
        // the focus, keeps the click point and opens the menu.
        case QEvent::MouseButtonPress:
            FScrollBox->setFocus();
            ClickPoint = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
                PMImage->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmGraphics::keyPressEvent(QKeyEvent* event)
{
    UpdateCursor(event->modifiers());
    // The boxes and edits keep their keys, also those they pass on.
    QWidget* focus = focusWidget();
    // The focus is checked because a key that a box leaves unused travels up to the viewer and
    // would otherwise act on the marks.
    const bool editing = qobject_cast<QComboBox*>(focus) != nullptr || qobject_cast<QLineEdit*>(focus) != nullptr;
    if (!editing && HandleMarkingKey(event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();  // swallowed, no beep
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFrmGraphics::keyReleaseEvent(QKeyEvent* event)
{
    UpdateCursor(event->modifiers());
    QWidget::keyReleaseEvent(event);
}

// ---- dropped files ----

void TFrmGraphics::dragEnterEvent(QDragEnterEvent* event)
{
    // Any URLs are let in here; dropEvent then sorts out those that are not local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFrmGraphics::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    event->acceptProposedAction();
    DropFiles(files);
}

// Shows the first existing picture and passes every other existing file on, further pictures
// included: of a.png, b.txt and c.png the viewer shows a.png, and the other two go to
// OpenOtherFile.
void TFrmGraphics::DropFiles(const QStringList& files)
{
    bool shown = false;
    for (const QString& file : files) {
        if (!QFileInfo(file).exists())
            continue;
        if (!shown && IsGraphicFile(file)) {
            shown = true;
            SetFileName(file);
            continue;
        }
        // Caught for each file, so that one that fails does not keep the rest from opening.
        try {
            if (OpenOtherFile)
                OpenOtherFile(file);
        } catch (const std::exception& e) {
            qWarning("facsimile: dropped %s: %s", qPrintable(file), e.what());
        }
    }
}

// ---- guide lines ----

void TFrmGraphics::SetVerticalLine()
{
    PVLine->SetPosition(ClickPoint.x());
    PVLine->show();
    // Later siblings in the viewport lie above earlier ones; raising keeps the line on top of
    // them.
    PVLine->raise();
}

void TFrmGraphics::SetHorizontalLine()
{
    PHLine->SetPosition(ClickPoint.y());
    PHLine->show();
    PHLine->raise();
}

// Zeroing the positions as well matters, because Params stores them for hidden lines too.
void TFrmGraphics::ClearLines()
{
    PHLine->hide();
    PVLine->hide();
    PHLine->SetPosition(0);
    PVLine->SetPosition(0);
}

QColor TFrmGraphics::LineQColor(int32_t color) const
{
    // System colours are negative; the only one the viewer sets is the
    // button face.
    if (color < 0)
        return palette().color(QPalette::Button);
    return ToQColor(TColorRef(color));
}

void TFrmGraphics::SetLineColor(int32_t color)
{
    FLineColor = color;
    for (TFacsimileGuideLine* line : {PHLine, PVLine}) {
        QPalette pal = line->palette();
        pal.setColor(QPalette::Window, LineQColor(color));
        line->setPalette(pal);
        // The system colour is drawn as a raised panel with a frame of 1 pixel; a chosen colour
        // fills the line's whole thickness without a frame.
        line->setFrameStyle(color < 0 ? (QFrame::Panel | QFrame::Raised) : (QFrame::Box | QFrame::Plain));
        line->setLineWidth(color < 0 ? 1 : 0);
    }
}

void TFrmGraphics::ChooseLineColor()
{
    const QColor start = FLineColor >= 0 ? LineQColor(FLineColor) : QColor(Qt::white);
    const std::optional<QColor> chosen = AskColor(start);
    // Cancelling does not keep the old colour but returns the lines to the button face.
    SetLineColor(chosen ? int32_t(ColorRefOf(*chosen)) : GraphicsButtonFace);
}

void TFrmGraphics::ShowLineReading(TFacsimileGuideLine* line)
{
    if (!SetStatusLine || FPhysWidthTMM <= 0)
        return;
    const int scroll = line == PHLine ? Scroll().y() : Scroll().x();
    // The line's place in the viewport plus the scroll position gives its place on the scrolled
    // picture: 150 with a scroll of 400 is read as 551.
    SetStatusLine(Distance(line->Position() + scroll + 1));
}

// ---- physical size ----

void TFrmGraphics::PhysWidthChanged()
{
    FWritePhysAction->setEnabled(CanWritePhysicalSize());
    ApplyZoomLayout();
}

bool TFrmGraphics::CanWritePhysicalSize() const
{
    // Writing is offered only for a loaded JPEG whose width now differs from the one read from its
    // file.
    return !SamePhysicalWidth(FPhysWidthTMM, FPhysWidthTMMOrg) && FPictureKind == TPictureKind::Jpeg && !FPicture.isNull();
}

void TFrmGraphics::SetPhysicalSize()
{
    if (FPhysWidthTMM <= 0 || FPicture.isNull())
        return;
    // The height is not stored but derived from the pixel ratio. The dialog works in thousandths:
    // 4000 by 3000 pixels with a width of 2000 give 2000000 and 1500000.
    const double ratio = double(FPicture.height()) / FPicture.width();
    int32_t width = RoundFacsimile(FPhysWidthTMM * 1000);
    int32_t height = RoundFacsimile(RoundFacsimile(FPhysWidthTMM * ratio) * 1000.0);
    const int32_t orgWidth = RoundFacsimile(FPhysWidthTMMOrg * 1000);
    const int32_t orgHeight = RoundFacsimile(RoundFacsimile(FPhysWidthTMMOrg * ratio) * 1000.0);
    if (!AskPhysicalSize(width, height, orgWidth, orgHeight))
        return;
    // Only the width comes back, rounded to a whole unit; a changed height counts only as far as
    // the dialog carries it into the width.
    FPhysWidthTMM = RoundFacsimile(width / 1000.0);
    PhysWidthChanged();
}

void TFrmGraphics::SetLastMeasuredDistance()
{
    if (LastDistance <= 0)
        return;
    QString answer;
    if (!AskDistance(answer) || answer.isEmpty())
        return;
    bool ok = false;
    // Read with the user's own decimal sign and multiplied by 10 to match FPhysWidthTMM: an answer
    // of 2.5 becomes 25.
    const double v = QLocale::system().toDouble(answer.trimmed(), &ok) * 10;
    if (!ok || !(v > 0))
        return;
    // Scales the measured stretch up to the whole box: 25 for 100 pixels in a box 800 wide gives a
    // width of 200.
    FPhysWidthTMM = v * PB->width() / LastDistance;
    PhysWidthChanged();
}

void TFrmGraphics::WritePhysicalSizeToFile()
{
    // An unchanged width leaves the file untouched and shows no message.
    if (SamePhysicalWidth(FPhysWidthTMM, FPhysWidthTMMOrg))
        return;
    if (FPictureKind != TPictureKind::Jpeg) {
        ShowMessage(289);
        return;
    }
    // A file reported as NotJfif gets the same message as a picture of another kind; a failed
    // write has its own.
    switch (WritePhysicalSize(FAddress, FPicture.width(), FPhysWidthTMM)) {
    case TWritePhysResult::Written: break;
    case TWritePhysResult::NotJfif: ShowMessage(289); break;
    case TWritePhysResult::WriteFailed: ShowMessage(288); break;
    }
}

// ---- window ----

void TFrmGraphics::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends this event at every showing, so the flag limits snapping and the starting size to
    // the first; repeating them could enlarge a window the user had made smaller. Outside an MDI
    // sub-window the flag stays off and nothing is done.
    if (!FSnapping) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            InstallWindowSnapping(sub);
            FSnapping = true;
            // A new child starts at a useful size; stored bounds come later
            // with the picture's view.
            if (QWidget* area = sub->parentWidget())
                sub->resize(std::max(sub->width(), std::min(GraphicsInitialWidth, area->width())),
                            std::max(sub->height(), std::min(GraphicsInitialHeight, area->height())));
        }
    }
}

void TFrmGraphics::closeEvent(QCloseEvent* event)
{
    // Comes before the base class handles the event, while widgets and frame still stand for
    // Params() to read.
    RememberCurrentView();
    QWidget::closeEvent(event);
}
