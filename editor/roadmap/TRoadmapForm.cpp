/*
 * Draws the witnesses as coloured lines running through columns of readings and keeps the view in
 * step with the document. Painting drives the building: the paint box calls PaintMap, which
 * extends FModel just far enough for the visible part and draws it into an image that the box
 * copies. Scrolling works with an offset counted from the start of the text; ScrollOffset and
 * SetScrollOffset turn it into the bar's value, mirrored for right-to-left scripts. Whenever
 * columns are built or laid out anew, UpdateScrollRange has to follow, or bar and window height no
 * longer match the map.
 */
#include "editor/roadmap/TRoadmapForm.h"

#include "dialogs/roadmap/TSelectWitnessesDlg.h"
#include "dialogs/sigla/TMsgWithSiglaDlg.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TOpenDialogRequest.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "editor/roadmap/TMsHint.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/toolwindows/ChildPlacement.h"
#include "editor/toolwindows/TWindowSnapper.h"
#include "editor/window/TDChild.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "witnesses/svg/TSVGImage.h"
#include "resources/StringTable.h"
#include "witnesses/roadmap/TRoadmapReadingChange.h"
#include "witnesses/roadmap/TRoadmapSvgExport.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QFileInfo>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

namespace roadmap_form_detail {

constexpr int32_t RoadmapRepaintMs = 100;
constexpr int32_t RoadmapMinFont = 6;
constexpr int32_t RoadmapMaxFont = 24;
constexpr int32_t RoadmapDefaultFont = 10;
constexpr int32_t RoadmapConnector = 10;   // pixels before a column where connectors start
constexpr int32_t RoadmapPen = 3;
constexpr int32_t RoadmapHelpContext = 117;
constexpr int32_t RoadmapSyncCmd = 41091;
constexpr int32_t RoadmapSetBookmark1 = 41151;
constexpr int32_t RoadmapGotoBookmark1 = 41155;
constexpr int32_t RoadmapSaveTitle = 499;

// Red is the lowest byte, blue the third.
QColor RoadmapColor(uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Pixel height of a font size in points at 96 dpi.
int32_t RoadmapFontHeight(int32_t size)
{
    // Size 10 gives 13.33, rounded to 13 pixels; size 24 gives 32.
    return int32_t(std::lround(size * 96.0 / 72.0));
}

}  // namespace roadmap_form_detail

// The paint box: as wide as the visible part; the form paints into its
// image and the box shows it.
class TRoadmapForm::TPaintBox : public QWidget {
public:
    explicit TPaintBox(TRoadmapForm& form) : QWidget(&form), FForm(form)
    {
        // Without tracking, moves would arrive only while a button is down and no hint would come
        // up on hovering.
        setMouseTracking(true);
        // Allowed because paintEvent fills the whole rectangle itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Must come before the image is copied. When the text is not ready, PaintMap leaves the
        // image as it was and the old picture is shown once more.
        FForm.PaintMap();
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.drawImage(0, 0, FForm.Image());
    }
    void mouseMoveEvent(QMouseEvent* e) override { FForm.HintAt(e->position().toPoint()); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { FForm.ChangeReadingAt(e->position().toPoint()); }

private:
    TRoadmapForm& FForm;
};

TRoadmapForm::TRoadmapForm(TAppFile& AApp) : QWidget(nullptr), FApp(AApp), FModel(AApp)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmRoadmap"));
    setFocusPolicy(Qt::StrongFocus);
    setProperty("HelpContext", roadmap_form_detail::RoadmapHelpContext);
    FPaintBox = new TPaintBox(*this);
    FScroll = new QScrollBar(Qt::Horizontal, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The paint box's height bounds the window both ways.
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    layout->addWidget(FPaintBox, 1);
    layout->addWidget(FScroll);
    // Reached by each change of the bar whose signal is not blocked. Code that blocks it has to
    // repaint the box itself where that is needed.
    QObject::connect(FScroll, &QScrollBar::valueChanged, this, [this](int) {
        FPaintBox->update();
        if (TWindowHost* host = TWindowHost::Current(); host != nullptr && host->SyncWindowsAlways())
            SynchronizeDocument();
    });
    // One-shot retry for PaintMap, which starts it again as long as the text is not ready.
    FTimer.setSingleShot(true);
    FTimer.setInterval(roadmap_form_detail::RoadmapRepaintMs);
    QObject::connect(&FTimer, &QTimer::timeout, FPaintBox, qOverload<>(&QWidget::update));

    TTxtFile& text = FModel.Text();
    FFontName = text.Ab.A[0].Schrift.SchriftFontName();
    if (FFontName.isEmpty())
        FFontName = QStringLiteral("Liberation Serif");
    FRtl = text.Ab.A[0].Schrift.SchriftIsRTL();
    // The stored size is kept whenever it changes; it is applied here too.
    const int32_t stored = FApp.Roadmap.Fontsize;
    // A size outside 6 to 24 is replaced by 10, not moved to the nearest limit: 30 gives 10.
    FFontSize = stored >= roadmap_form_detail::RoadmapMinFont && stored <= roadmap_form_detail::RoadmapMaxFont
                    ? stored
                    : roadmap_form_detail::RoadmapDefaultFont;
    // Reads the box's font at each call, so it follows later font changes without being set again.
    FModel.MeasureLabel = [this](const QString& s) { return QFontMetrics(FPaintBox->font()).horizontalAdvance(s); };
    FModel.Gauge = [](int32_t percent) {
        if (TWindowHost* host = TWindowHost::Current())
            host->SetStatusGauge(percent);
    };
    ApplyFont();
    BuildMenu();
    setWindowTitle(QStringLiteral("%1 - Roadmap").arg(FApp.Caption()));
}

// release() gives up the pointer without deleting; reset() would destroy this object a second
// time. FClosing tells an ordinary close, where the frame is left alone, from being freed by the
// part.
TRoadmapForm::~TRoadmapForm()
{
    // The part's reference goes with the window; the part may already be
    // freeing it.
    if (FApp.Roadmap.Wnd.get() == this)
        (void)FApp.Roadmap.Wnd.release();
    // Freed by its part: the empty frame goes too.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame != nullptr && !FClosing)
        frame->deleteLater();
}

// The flag is set before the base class handles the close, so the destructor can see it.
void TRoadmapForm::closeEvent(QCloseEvent* e)
{
    FClosing = true;
    QWidget::closeEvent(e);
}

// Registers the function through which TFrmRoadmap makes this window, so a caller needs to know
// only the base type.
void TRoadmapForm::InstallMaker()
{
    TFrmRoadmap::Install([](TAppFile& part) -> std::unique_ptr<TFrmRoadmap> {
        return std::unique_ptr<TFrmRoadmap>(new TRoadmapForm(part));
    });
}

QWidget* TRoadmapForm::PaintBox() const
{
    return FPaintBox;
}

TDatei* TRoadmapForm::Document() const
{
    return &FModel.Datei();
}

void TRoadmapForm::BuildMenu()
{
    FPopupMenu = new QMenu(this);
    auto item = [this](const QString& text, const QKeySequence& key, std::function<void()> work) {
        QAction* action = FPopupMenu->addAction(text);
        action->setShortcut(key);
        // Adding the action to the form as well makes its key work while the menu is closed; the
        // context limits it to when the form or one of its children has the focus, since the keys
        // are plain letters and signs.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(action, &QAction::triggered, this, std::move(work));
        addAction(action);
    };
    item(QStringLiteral("Select witnesses..."), QKeySequence(Qt::Key_W), [this] { MISelectWitnessesClick(); });
    item(QStringLiteral("Larger font"), QKeySequence(Qt::Key_Plus), [this] { ChangeFontSize(1); });
    item(QStringLiteral("Smaller font"), QKeySequence(Qt::SHIFT | Qt::Key_Plus), [this] { ChangeFontSize(-1); });
    item(QStringLiteral("Export SVG..."), QKeySequence(), [this] { MIExportSVGClick(); });
}

void TRoadmapForm::Show()
{
    TWindowHost* host = TWindowHost::Current();
    // The frame is made only once: a form that already has a parent is just shown.
    if (host != nullptr && host->MdiArea() != nullptr && parentWidget() == nullptr) {
        QMdiSubWindow* sub = host->AddMDIChild(this);
        InstallWindowSnapping(sub);
        // The stored right and bottom lie one past the edge, while QRect's corner points are
        // inclusive: Left 10 and Right 210 make a width of 200. StorePosition adds the 1 back.
        const TRect& r = FApp.Roadmap.Position;
        if (r != TAppFile::NoRoadmapPosition)
            host->AccomodateChildPosition(sub, QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)));
        else
            PlaceAtDefaultRect(*sub, host->ClientRest(), QSize(host->ClientRest().width() * 2 / 3, 200));
        sub->show();
        host->ActivateMDIChild(this);
    } else {
        show();
    }
    // Cleared only after placing. Earlier, the moves and resizes of the placing itself would
    // overwrite the stored position.
    FLoading = false;
    setFocus();
}

void TRoadmapForm::ApplyFont()
{
    QFont f(FFontName);
    f.setPixelSize(roadmap_form_detail::RoadmapFontHeight(FFontSize));
    // The box gets the font before the model hears of the new height, because MeasureLabel
    // measures with the box's font.
    FPaintBox->setFont(f);
    FModel.SetFontHeight(roadmap_form_detail::RoadmapFontHeight(FFontSize));
}

// At least 1, so the image made from this width is never empty.
int32_t TRoadmapForm::VisibleWidth() const
{
    return std::max(FPaintBox->width(), 1);
}

// Distance from the start of the text. For right-to-left scripts the start lies at the bar's right
// end: maximum 1000 and value 1000 give offset 0.
int32_t TRoadmapForm::ScrollOffset() const
{
    return FRtl ? FScroll->maximum() - FScroll->value() : FScroll->value();
}

void TRoadmapForm::SetScrollOffset(int32_t offset)
{
    FScroll->setValue(FRtl ? FScroll->maximum() - offset : offset);
}

void TRoadmapForm::SetRtl(bool rtl)
{
    // Read under the old direction and written back under the new one, so the same text stays in
    // view: with maximum 1000, offset 200 moves the bar from 200 to 800.
    const int32_t offset = ScrollOffset();
    FRtl = rtl;
    SetScrollOffset(offset);
}

void TRoadmapForm::UpdateScrollRange()
{
    // Taken before the range changes, because the right-to-left offset depends on the maximum. At
    // maximum 1000 and value 900 it is 100; if the maximum grows to 1500, the value becomes 1400.
    const int32_t offset = ScrollOffset();
    // Growing the range is not scrolling by the user: the signal would repaint and might
    // synchronise the document in the middle of painting.
    const QSignalBlocker block(FScroll);
    FScroll->setRange(0, std::max(FModel.PaintWidth() - VisibleWidth(), 0));
    FScroll->setPageStep(VisibleWidth());
    FScroll->setSingleStep(std::max(VisibleWidth() / 10, 8));
    SetScrollOffset(offset);
    // The window is as high as the map (and no higher).
    const int32_t h = std::abs(FModel.FontHeight());
    // With h 13 and Bottom 100 this gives 86; a map with little or nothing in it still gets h +
    // 10, here 23. Equal minimum and maximum then fix the height.
    const int32_t paintHeight = std::max(FModel.Bottom() - (h + 5) + 4, h + 10);
    FPaintBox->setMinimumHeight(paintHeight);
    FPaintBox->setMaximumHeight(paintHeight);
}

// Turns a model x into a box x; MapFromView is its exact inverse. Right to left, with PaintWidth
// 2000 and bar value 1500, x 100 lands at 400, and 400 leads back to 100.
int32_t TRoadmapForm::MapToView(int32_t x) const
{
    return (FRtl ? FModel.PaintWidth() - x : x) - FScroll->value();
}

int32_t TRoadmapForm::MapFromView(int32_t x) const
{
    const int32_t paintX = x + FScroll->value();
    return FRtl ? FModel.PaintWidth() - paintX : paintX;
}

// Builds columns until the last one starts at or beyond the visible end or reaches the last word.
// It runs at each paint, so it has to be cheap when nothing is missing.
void TRoadmapForm::ExtendModel()
{
    if (FModel.RR().empty()) {
        FModel.Build(-1);
        UpdateScrollRange();
    }
    const int32_t words = FModel.Words();
    bool first = true;
    while (!FModel.RR().empty()) {
        const TRoadmapColumn& last = FModel.RR().back();
        if (last.X >= ScrollOffset() + VisibleWidth() || last.W1 >= words)
            break;
        const size_t before = FModel.RR().size();
        const int32_t range = std::max(FScroll->maximum() + VisibleWidth(), 1);
        // The first round leaps to the word estimated from the scroll position: offset 5000 in a
        // range of 10000 with 800 words gives 400. Later rounds go on from the last column.
        const int32_t word = first ? int32_t(std::lround(double(ScrollOffset()) * words / range)) : last.W1;
        first = false;
        // The maximum keeps an estimate that falls short from asking for words already covered.
        FModel.Build(std::max(word, last.W1));
        UpdateScrollRange();
        // No new column means no progress; without this the loop would not end.
        if (FModel.RR().size() == before)
            break;
    }
}

void TRoadmapForm::PaintMap()
{
    // The words are not ready yet: keep the old image and ask for another paint in 100 ms.
    if (!FModel.Text().MonitorWords()) {
        FTimer.start();
        return;
    }
    ExtendModel();
    const QSize size(VisibleWidth(), std::max(FPaintBox->height(), 1));
    if (FImage.size() != size)
        FImage = QImage(size, QImage::Format_RGB32);
    // The image is reused while its size stays the same, so the last drawing must be wiped.
    FImage.fill(FPaintBox->palette().base().color());
    if (FModel.RR().empty())
        return;
    QPainter painter(&FImage);
    painter.setFont(FPaintBox->font());
    painter.setRenderHint(QPainter::Antialiasing, false);
    PaintColumns(painter);
}

void TRoadmapForm::PaintColumns(QPainter& painter)
{
    const auto& rr = FModel.RR();
    const int32_t offset = ScrollOffset();
    const int32_t visible = VisibleWidth();
    const QFontMetrics metrics(painter.font());
    size_t c = 0;
    // Skips columns whose successor starts more than 10 pixels before the view: at offset 500 a
    // successor at 480 is passed over, one at 495 ends the loop. This relies on columns being
    // ordered by X.
    while (c + 1 < rr.size() && rr[c + 1].X + roadmap_form_detail::RoadmapConnector < offset)
        ++c;
    for (; c < rr.size() && rr[c].X - roadmap_form_detail::RoadmapConnector < offset + visible; ++c) {
        const TRoadmapColumn& column = rr[c];
        for (const TRoadmapLane& lane : column.V) {
            if (lane.Y < 0)
                continue;
            // A lane's lines end where the next column's connectors begin. The last column has no
            // successor, so its lines are as long as the label.
            const int32_t e = c + 1 < rr.size() ? rr[c + 1].X - roadmap_form_detail::RoadmapConnector
                                                : column.X + metrics.horizontalAdvance(lane.T);
            for (const TMs& ms : lane.Src) {
                const int32_t y = FModel.WitnessY(lane, ms);
                if (y < 0)
                    continue;
                painter.setPen(QPen(roadmap_form_detail::RoadmapColor(FModel.MssToColor(ms)),
                                    roadmap_form_detail::RoadmapPen));
                // Joins the witness's height in the column before to its height here over the last
                // 10 pixels. The first lane that has it wins; a witness missing there gets no
                // connector, nor does the first column.
                if (c > 0)
                    for (const TRoadmapLane& before : rr[c - 1].V)
                        if (const int32_t yBefore = FModel.WitnessY(before, ms); yBefore >= 0) {
                            painter.drawLine(MapToView(column.X - roadmap_form_detail::RoadmapConnector), yBefore,
                                             MapToView(column.X), y);
                            break;
                        }
                painter.drawLine(MapToView(column.X), y, MapToView(e), y);
            }
            // Centred on its baseline.
            const int32_t x = MapToView((column.X + e) / 2);
            // The pen still has the last witness's colour. The label is placed by its mapped
            // centre, so only its position is mirrored, not the text.
            painter.setPen(Qt::black);
            painter.drawText(x - metrics.horizontalAdvance(lane.T) / 2, lane.Y, lane.T);
        }
    }
}

void TRoadmapForm::ChangeWord(int32_t W)
{
    if (FModel.ChangeWord(W))
        FPaintBox->update();
}

// Brings the column of Wort1 to the middle of the view, building the model that far if needed.
// With fewer than two columns the view stays put, because the centring needs a column and its
// successor.
void TRoadmapForm::Synchronize(int32_t Wort1, int32_t Wort2, bool Exp)
{
    const auto& rr = FModel.RR();
    if (rr.empty() || rr.back().W1 < Wort1) {
        FModel.Build(Wort1);
        UpdateScrollRange();
    }
    if (rr.size() < 2)
        return;
    // Used when no column but perhaps the last reaches Wort1.
    size_t c = rr.size() - 2;
    for (size_t i = 0; i + 1 < rr.size(); ++i)
        if (rr[i].W1 >= Wort1) {
            c = i;
            break;
        }
    // A blocked signal keeps this scrolling from synchronising the document in turn, hence the
    // explicit update below.
    const QSignalBlocker block(FScroll);
    // Columns at 400 and 500 in a view 300 wide give offset 300, which puts their middle, 450, at
    // the view's centre. The bar clamps results outside its range.
    SetScrollOffset((rr[c].X + rr[c + 1].X - VisibleWidth()) / 2);
    FPaintBox->update();
}

// The word the view stands for: that of the last column starting at or before a third of the
// visible width. Offset 300 and width 600 look at 500, so of columns at 250, 480 and 700 the one
// at 480 counts. An empty map gives 0.
int32_t TRoadmapForm::GetSynchronize() const
{
    const auto& rr = FModel.RR();
    if (rr.empty())
        return 0;
    const int32_t x = ScrollOffset() + VisibleWidth() / 3;
    size_t c = 0;
    for (size_t i = 0; i < rr.size(); ++i)
        if (rr[i].X <= x)
            c = i;
    return rr[c].W1;
}

void TRoadmapForm::SynchronizeDocument()
{
    FModel.Datei().Synchronize(static_cast<TFrmRoadmap*>(this), GetSynchronize(), false, -1);
}

void TRoadmapForm::ChangeFontSize(int32_t delta)
{
    // Read before the new layout, which moves the columns; Synchronize then finds the same word
    // again at its new place.
    const int32_t word = GetSynchronize();
    FFontSize = std::clamp(FFontSize + delta, roadmap_form_detail::RoadmapMinFont, roadmap_form_detail::RoadmapMaxFont);
    FApp.Roadmap.Fontsize = FFontSize;
    ApplyFont();
    FModel.Layout();
    UpdateScrollRange();
    Synchronize(word, -1, false);
}

// A positive delta leads towards the end of the text in either script direction.
void TRoadmapForm::ScrolledBy(int32_t delta)
{
    SetScrollOffset(std::clamp(ScrollOffset() + delta, 0, FScroll->maximum()));
}

void TRoadmapForm::keyPressEvent(QKeyEvent* e)
{
    // Paging keeps 20 pixels of the old view; a view narrower than that does not move.
    const int32_t page = std::max(VisibleWidth() - 20, 0);
    switch (e->key()) {
    case Qt::Key_PageUp: ScrolledBy(-page); break;
    case Qt::Key_PageDown: ScrolledBy(page); break;
    case Qt::Key_Home: SetScrollOffset(0); break;
    case Qt::Key_End:
        ExtendModel();
        SetScrollOffset(FScroll->maximum());
        break;
    // Right to left, later text lies to the left, so the Left key raises the offset.
    case Qt::Key_Left: ScrolledBy(FRtl ? FScroll->singleStep() : -FScroll->singleStep()); break;
    case Qt::Key_Right: ScrolledBy(FRtl ? -FScroll->singleStep() : FScroll->singleStep()); break;
    default: QWidget::keyPressEvent(e); return;
    }
    // The bar sends no signal when it already stands at its end, so painting and synchronising are
    // asked for here too.
    FPaintBox->update();
    if (TWindowHost* host = TWindowHost::Current(); host != nullptr && host->SyncWindowsAlways())
        SynchronizeDocument();
}

void TRoadmapForm::wheelEvent(QWheelEvent* e)
{
    const int32_t delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    if (e->modifiers() & Qt::ControlModifier)
        ChangeFontSize(delta);
    else
        FScroll->setValue(FScroll->value() - delta);
    e->accept();
}

void TRoadmapForm::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The range depends on the visible width, which has just changed.
    UpdateScrollRange();
    StorePosition();
}

void TRoadmapForm::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    StorePosition();
}

void TRoadmapForm::StorePosition()
{
    if (FLoading)
        return;
    // Inside the MDI area the frame's place counts, otherwise the window's own. A maximised or
    // minimised one stores its normal geometry.
    QWidget* frame = parentWidget() != nullptr ? parentWidget() : this;
    const QRect r = frame->isMaximized() || frame->isMinimized() ? frame->normalGeometry() : frame->geometry();
    FApp.Roadmap.Position = TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

void TRoadmapForm::contextMenuEvent(QContextMenuEvent* e)
{
    FPopupMenu->popup(e->globalPos());
}

void TRoadmapForm::HintAt(const QPoint& p)
{
    // Near the last hint's point no new one is made; otherwise small movements would close and
    // reopen it. The point changes only when a hint is shown.
    if (std::abs(p.x() - FLastHintPt.x()) < 5 && std::abs(p.y() - FLastHintPt.y()) <= 4)
        return;
    // Only x is mapped, because the map does not scroll vertically.
    const TRoadmapModel::THit hit = FModel.HitTest(MapFromView(p.x()), p.y(), false);
    if (!hit.Hit)
        return;
    if (FHint)
        FHint->close();
    FHint = new TMsHint(this, *FModel.Datei().Format, hit.Ms, FModel.MssToColor(hit.Ms));
    FHint->ShowHint();
    FLastHintPt = p;
}

void TRoadmapForm::ChangeReadingAt(const QPoint& p)
{
    const TRoadmapModel::THit hit = FModel.HitTest(MapFromView(p.x()), p.y(), true);
    // An empty word range is refused with a beep just like a miss.
    if (!hit.Hit || hit.W2 < hit.W1) {
        TAppContext::Current().UI().Beep();
        return;
    }
    TDatei& D = FModel.Datei();
    // The callback puts the question together with the witnesses concerned; anything but accepting
    // counts as no.
    TRoadmapReadingChange change(D, [this, &D](const QString& question, const std::vector<TMs>& mss) {
        TMsgWithSiglaDlgYesCancel dlg(this, question, LoadStr(476), *D.Format, mss);
        return dlg.exec() == QDialog::Accepted;
    });
    if (change.Run(hit.Ms, hit.W1, hit.W2) > 0)
        FPaintBox->update();
}

void TRoadmapForm::MISelectWitnessesClick()
{
    // The dialog works from a copy, so cancelling leaves the model as it was.
    std::vector<bool> checked = FModel.MssShow();
    TSelectWitnessesDlg dlg(this, *FModel.Datei().Format, FModel.AllMss(), checked);
    if (dlg.exec() != QDialog::Accepted)
        return;
    FModel.MssShow() = dlg.MssChecked();
    FModel.Layout();
    UpdateScrollRange();
    FPaintBox->update();
}

bool TRoadmapForm::ExportSVG(const QString& FileName)
{
    // The screen needs only the visible part, but the export needs columns up to the last word.
    FModel.Build(FModel.Words());
    UpdateScrollRange();
    // With fewer than two columns nothing is written and the result is false. Errors while saving
    // go on to the caller.
    if (FModel.RR().size() < 2) {
        TAppContext::Current().UI().Beep();
        return false;
    }
    TRoadmapSvgExport exporter(FModel, FRtl, FFontName, FModel.FontHeight(), FPaintBox->height());
    exporter.SaveAsFile(FileName);
    return true;
}

void TRoadmapForm::MIExportSVGClick()
{
    // Built before the dialog, so no file name is asked for when there is nothing to export.
    FModel.Build(FModel.Words());
    UpdateScrollRange();
    if (FModel.RR().size() < 2) {
        TAppContext::Current().UI().Beep();
        return;
    }
    TOpenDialogRequest request;
    const QFileInfo info(FModel.Datei().PathName());
    // Only the last suffix is dropped: "poem.v2.txt" proposes "poem.v2_roadmap" in the same
    // folder.
    request.FileName = info.path() + u'/' + info.completeBaseName() + QStringLiteral("_roadmap");
    request.DefaultExt = QStringLiteral("svg");
    request.Filter = QStringLiteral("SVG Files (*.svg)|*.svg");
    request.Title = LoadStr(roadmap_form_detail::RoadmapSaveTitle);
    const QString file = DateiShell().SaveFileDialog(request);
    if (file.isEmpty())
        return;
    try {
        ExportSVG(file);
    } catch (const EFileError& e) {
        TAppContext::Current().UI().MessageBox(QString::fromStdString(e.what()), LoadStr(roadmap_form_detail::RoadmapSaveTitle),
                                                MsgBox::Ok | MsgBox::IconError);
    }
}

// Handles synchronising and the four bookmarks itself and passes the rest to the text window, or
// to the document when there is none. Non-zero means handled for its own commands.
intptr_t TRoadmapForm::PerformCommand(int32_t id, intptr_t lParam)
{
    TDatei& D = FModel.Datei();
    if (id == roadmap_form_detail::RoadmapSyncCmd) {
        SynchronizeDocument();
        return 1;
    }
    // 41151 to 41154 set bookmarks 1 to 4 and 41155 to 41158 go to them, so 41153 sets the third.
    if (id >= roadmap_form_detail::RoadmapSetBookmark1 && id < roadmap_form_detail::RoadmapGotoBookmark1) {
        D.SetLesezeichen(id - roadmap_form_detail::RoadmapSetBookmark1 + 1, GetSynchronize());
        return 1;
    }
    if (id >= roadmap_form_detail::RoadmapGotoBookmark1 && id < roadmap_form_detail::RoadmapGotoBookmark1 + 4) {
        // The position must be stored before the jump, while the window still stands at the old
        // place.
        if (auto* window = dynamic_cast<TDChild*>(FApp.Wnd))
            window->HistoryStorePos();
        D.GotoLesezeichen(id - roadmap_form_detail::RoadmapGotoBookmark1 + 1);
        return 1;
    }
    if (auto* window = dynamic_cast<TDChild*>(FApp.Wnd))
        return window->PerformCommand(id, lParam);
    return D.M_Command(id, int32_t(lParam)) ? 1 : 0;
}
