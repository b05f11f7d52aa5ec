/*
 * A window that works out a stemma from two apparatus parts of a document and shows it. Calculate
 * reads the parts into FTree.Gr, BuildTree runs the chosen algorithm, ApplyModel fits the
 * conflation slider to the display model, and DoLayout places the groups and sizes the paint box,
 * whose paint event draws FTree. The algorithm, display and conflation controls enter this chain
 * at the step they affect, so later steps must not rely on earlier ones having just run. A map
 * from document to window lets Show reuse an open window. Copies draw the same tree again as SVG
 * and PNG.
 */
#include "editor/stemma/TStemmaWnd.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "editor/stemma/TStemmaPainterCanvas.h"
#include "editor/toolwindows/TWindowHost.h"
#include "platform/TAppContext.h"
#include "platform/TClipboard.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"
#include "witnesses/stemma/TStemmaAppSource.h"
#include "witnesses/stemma/TStemmaDrawing.h"
#include "witnesses/stemma/TStemmaSvgCanvas.h"
#include "witnesses/stemma/TStemmaWeighing.h"
#include "witnesses/svg/TSVGImage.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>
#include <cstdlib>
#include <map>

namespace stemma_wnd_detail {
constexpr int32_t StemmaStrApparatus = 3;
constexpr int32_t StemmaStrWarning = 210;
constexpr int32_t StemmaStrPartial = 211;
constexpr int32_t StemmaStrReading = 212;
constexpr int32_t StemmaStrCalculating = 213;
constexpr int32_t StemmaStrCaption = 214;
constexpr int32_t StemmaPanelWidth = 177;
constexpr int32_t StemmaCopyHeight = -15;
constexpr int32_t StemmaWindowKind = 32;   // the menus' kind of a stemma window

// Keyed by the document's address and without ownership. The entry has to go with its window,
// which the destructor and CloseFor see to.
std::map<const TDatei*, TStemmaWnd*>& StemmaWindows()
{
    static std::map<const TDatei*, TStemmaWnd*> windows;
    return windows;
}
}  // namespace stemma_wnd_detail

// Keeps no picture of its own: painting and mouse releases go straight to the window, which reads
// the current FTree. The base-coloured background is filled by Qt before paintEvent runs.
class TStemmaWnd::TPaintBox : public QWidget {
public:
    explicit TPaintBox(TStemmaWnd& W) : FW(W)
    {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        FW.Paint(p);
    }
    void mouseReleaseEvent(QMouseEvent* e) override { FW.ClickAt(e->position().toPoint()); }

private:
    TStemmaWnd& FW;
};

TStemmaWnd::TStemmaWnd(QWidget* AOwner, TDatei& ADatei) : QWidget(AOwner, Qt::Window), D(ADatei)
{
    using namespace stemma_wnd_detail;
    // Closing destroys the window, and the destructor then takes it out of the map, so a later
    // Show builds a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("windowKind", int(StemmaWindowKind));
    setWindowTitle(D.Caption() + LoadStr(StemmaStrCaption));
    BuildControls();
    FillParts();
    StemmaWindows()[&D] = this;
}

TStemmaWnd::~TStemmaWnd()
{
    auto& windows = stemma_wnd_detail::StemmaWindows();
    // The entry is erased only while it still names this window. CloseFor has removed it already,
    // and an entry set for another window must stay.
    if (auto it = windows.find(&D); it != windows.end() && it->second == this)
        windows.erase(it);
}

TStemmaWnd* TStemmaWnd::Of(const TDatei* D)
{
    auto& windows = stemma_wnd_detail::StemmaWindows();
    const auto it = windows.find(D);
    return it == windows.end() ? nullptr : it->second;
}

TStemmaWnd* TStemmaWnd::Show(TDatei& D)
{
    TStemmaWnd* window = Of(&D);
    TWindowHost* host = TWindowHost::Current();
    if (window == nullptr) {
        window = new TStemmaWnd(nullptr, D);
        if (host != nullptr && host->MdiArea() != nullptr) {
            QMdiSubWindow* sub = host->AddMDIChild(window);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            const QRect area = host->ClientRest();
            // At most 700 by 450, cut to the free area and centred in it: an area of 1000 by 650
            // puts the window 150 pixels in and 100 down.
            const QSize size = QSize(700, 450).boundedTo(area.size());
            sub->setGeometry(QRect(area.topLeft() + QPoint((area.width() - size.width()) / 2,
                                                           (area.height() - size.height()) / 2),
                                   size));
        } else {
            window->resize(700, 450);
        }
    }
    // Inside the MDI area the parent is the sub-window, which has to be shown as well; a free
    // window was made without a parent.
    if (QWidget* sub = window->parentWidget())
        sub->show();
    window->show();
    if (host != nullptr && host->MdiArea() != nullptr)
        host->ActivateMDIChild(window);
    else
        window->raise();
    return window;
}

void TStemmaWnd::CloseFor(const TDatei& D)
{
    if (TStemmaWnd* window = Of(&D)) {
        // Taken out first, so that Of no longer returns the window while it is being destroyed.
        stemma_wnd_detail::StemmaWindows().erase(&D);
        // The sub-window is the Qt parent and deletes the stemma window with itself; deleting the
        // inner window alone would leave an empty frame.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            delete sub;
        else
            delete window;
    }
}

void TStemmaWnd::BuildControls()
{
    auto* panel = new QWidget;
    panel->setFixedWidth(stemma_wnd_detail::StemmaPanelWidth);
    auto* left = new QVBoxLayout(panel);
    left->setContentsMargins(4, 4, 4, 4);
    CBCrit = new QComboBox;
    CBWit = new QComboBox;
    auto* variantsLabel = new QLabel(tr("&Variants"));
    variantsLabel->setBuddy(CBCrit);
    auto* sourcesLabel = new QLabel(tr("&Sources present"));
    sourcesLabel->setBuddy(CBWit);
    TBText = new QSlider(Qt::Horizontal);
    // The values are negative so that moving right lowers the number: Calculate negates them, and
    // the initial -5 is read as 5.
    TBText->setRange(-20, -1);
    TBText->setValue(-5);
    TBText->setTickPosition(QSlider::NoTicks);
    auto* textLabel = new QLabel(tr("&Text validity"));
    textLabel->setBuddy(TBText);
    BCalculate = new QPushButton(tr("&Calculate"));
    BCalculate->setDefault(true);
    EnVar = new QLabel(QStringLiteral("0"));
    EnVar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* calcRow = new QHBoxLayout;
    calcRow->addWidget(BCalculate);
    calcRow->addWidget(EnVar, 1);
    calcRow->addWidget(new QLabel(tr("variants")));

    auto radioGroup = [](const QString& title, const QStringList& items, QButtonGroup*& group, int checked) {
        auto* box = new QGroupBox(title);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(2, 2, 0, 2);   // two columns in the narrow panel
        grid->setHorizontalSpacing(0);
        group = new QButtonGroup(box);
        for (int i = 0; i < items.size(); ++i) {
            auto* b = new QRadioButton(items[i]);
            // The button's id is its place in the list. BuildTree casts it to TAlgorithm and
            // ApplyModel uses it as the model number, so the order of the captions must match
            // those values.
            group->addButton(b, i);
            grid->addWidget(b, i / 2, i % 2);
        }
        group->button(checked)->setChecked(true);
        return box;
    };
    QGroupBox* algorithm = radioGroup(tr("&Algorithm"), {tr("Simple"), tr("No overlap"), tr("Simple all")},
                                      RGAlgorithm, 0);
    QGroupBox* display = radioGroup(tr("&Display"), {tr("Raw"), tr("Bottom-Up")}, RGDisplay, 1);
    TBMinVal = new QSlider(Qt::Horizontal);
    TBMinVal->setTickPosition(QSlider::NoTicks);
    TBMinVal->setPageStep(10);
    TBMinVal->setRange(0, 100);
    TBMinVal->setValue(100);
    auto* conflationLabel = new QLabel(tr("C&onflation"));
    conflationLabel->setBuddy(TBMinVal);

    for (QWidget* w : std::initializer_list<QWidget*>{variantsLabel, CBCrit, sourcesLabel, CBWit, textLabel, TBText})
        left->addWidget(w);
    left->addLayout(calcRow);
    left->addWidget(algorithm);
    left->addWidget(display);
    left->addWidget(conflationLabel);
    left->addWidget(TBMinVal);
    left->addStretch(1);

    PBStemma = new TPaintBox(*this);
    PBStemma->resize(10, 10);
    auto* scroll = new QScrollArea;
    scroll->setBackgroundRole(QPalette::Base);
    scroll->setWidget(PBStemma);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(panel);
    row->addWidget(scroll, 1);

    // Connected after the controls have their initial values, so that setting those runs no
    // handler on a half-built window.
    connect(BCalculate, &QPushButton::clicked, this, [this] { Calculate(); });
    connect(CBCrit, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Rows count from 0, parts from 1. The choice takes effect at the next Calculate; the tree
        // on show is kept.
        ACrit = i >= 0 ? D.Format->AppFile(i + 1) : nullptr;
        PBStemma->update();
    });
    connect(CBWit, &QComboBox::currentIndexChanged, this, [this](int i) {
        AWit = i >= 0 ? D.Format->AppFile(i + 1) : nullptr;
        PBStemma->update();
    });
    connect(TBText, &QSlider::valueChanged, this, [this] {
        // The groups were read with the old text validity, and only Calculate reads again. They
        // are dropped, so the drawing is empty until then.
        FTree.Gr.clear();
        DoLayout();
    });
    connect(RGAlgorithm, &QButtonGroup::idClicked, this, [this](int id) {
        // DoLayout hands the slider's enabled state on to Layout, so it must be set before
        // BuildTree, which ends in a layout.
        TBMinVal->setEnabled(id != int(TStemmaTree::TAlgorithm::NoOverlap));
        BuildTree();
    });
    connect(RGDisplay, &QButtonGroup::idClicked, this, [this] { ApplyModel(); });
    connect(TBMinVal, &QSlider::valueChanged, this, [this] { DoLayout(); });
}

void TStemmaWnd::FillParts()
{
    const int32_t n = D.Format ? D.Format->nApp() : 0;
    // Part numbers from 1, with -1 for not found. The first match counts for crit and notList, the
    // last one for list.
    int32_t crit = -1, notList = -1, list = -1;
    for (int32_t j = 1; j <= n; ++j) {
        TAppFile* part = D.Format->AppFile(j);
        QString item = LoadStr(stemma_wnd_detail::StemmaStrApparatus) + QLatin1Char(' ') + QString::number(j);
        if (!part->Bezeichnung.isEmpty())
            item += QStringLiteral(": ") + part->Bezeichnung;
        CBCrit->addItem(item);
        CBWit->addItem(item);
        if (crit < 0 && part->GetCriticus() != 0)
            crit = j;
        if (notList < 0 && part->GetMssListe() == 0)
            notList = j;
        if (part->GetMssListe() != 0)
            list = j;
    }
    BCalculate->setEnabled(n > 0);
    if (n == 0)
        return;
    // With three parts of which only the third has a list of manuscripts, and none a criticus,
    // this gives c = 1 and w = 3. A single part serves as both.
    const int32_t c = crit > 0 ? crit : (notList > 0 ? notList : 1);
    const int32_t w = list > 0 ? list : (n >= 2 ? 2 : 1);
    CBCrit->setCurrentIndex(c - 1);
    CBWit->setCurrentIndex(w - 1);
    // Set directly as well, since setCurrentIndex sends no signal when the row is already the
    // current one.
    ACrit = D.Format->AppFile(c);
    AWit = D.Format->AppFile(w);
}

void TStemmaWnd::Status(const QString& text)
{
    if (TWindowHost* host = TWindowHost::Current())
        host->SetStatusLine(text);
}

void TStemmaWnd::Calculate()
{
    if (ACrit == nullptr)
        return;
    ++Calculations;
    // Emptied first because the weighing works on this very list; groups of an earlier run would
    // otherwise mix with the new ones.
    FTree.Gr.clear();
    TWindowHost* host = TWindowHost::Current();
    if (host != nullptr)
        host->SetStatusGauge(0);
    Status(LoadStr(stemma_wnd_detail::StemmaStrReading));
    TStemmaAppSource source(*ACrit, AWit);
    source.Gauge = [host](int32_t percent) {
        if (host != nullptr)
            host->SetStatusGauge(percent);
    };
    TStemmaWeighing weighing(FTree.Gr);
    const TStemmaWeighing::TResult res = weighing.Read(source, -TBText->value());
    // A reading broken off by the user is not thrown away: after the message the tree is built
    // from what was read so far.
    if (res.Escaped)
        ResMessageBox(stemma_wnd_detail::StemmaStrPartial, stemma_wnd_detail::StemmaStrWarning,
                      MsgBox::Ok | MsgBox::IconInformation);
    Status(LoadStr(stemma_wnd_detail::StemmaStrCalculating));
    if (host != nullptr)
        host->SetStatusGauge(-1);
    EnVar->setText(QString::number(res.Readings));
    BuildTree();
    Status(QString());
}

void TStemmaWnd::BuildTree()
{
    Status(LoadStr(stemma_wnd_detail::StemmaStrCalculating));
    // One list per siglum, in the order of the format. Without a format the tree is built with no
    // sigla at all.
    std::vector<std::vector<TMs>> sigla;
    if (D.Format)
        for (const TSiglum& s : D.Format->Sigla)
            sigla.push_back(s.Mss);
    FTree.Build(TStemmaTree::TAlgorithm(RGAlgorithm->checkedId()), sigla);
    Status(QString());
    ApplyModel();
}

void TStemmaWnd::ApplyModel()
{
    FTree.Modell = RGDisplay->checkedId();
    // Changing the maximum or the value sends valueChanged, which calls DoLayout. If the maximum
    // dropped from 100 to 60, for example, the slider would be clamped to 60 and a layout made for
    // it before the model's own value is set. The flag holds these calls back, and one layout
    // follows at the end, even if the slider did not move.
    DontRecalc = true;
    TBMinVal->setMaximum(TStemmaTree::BarMaximum(FTree.Modell));
    TBMinVal->setValue(FTree.MinValue[FTree.Modell]);
    DontRecalc = false;
    DoLayout();
}

void TStemmaWnd::DoLayout()
{
    if (DontRecalc)
        return;
    FTree.Layout(TBMinVal->value(), TBMinVal->isEnabled());
    // Measuring needs a canvas, and the canvas needs a painter; one pixel is enough, as nothing is
    // to be kept from it.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter p(&scratch);
    TStemmaPainterCanvas canvas(p, D.Format.get(), -QFontMetrics(font()).height());
    const QSize size = TStemmaDrawing(FTree, canvas).Measure();
    // Small differences leave the box as it is, so that it does not jump with each slider step:
    // going from 400 to 408 pixels wide changes nothing, going to 411 resizes it.
    if (std::abs(PBStemma->width() - size.width()) > 10 || std::abs(PBStemma->height() - size.height()) > 10)
        PBStemma->resize(size);
    PBStemma->update();
}

void TStemmaWnd::Paint(QPainter& P)
{
    P.setRenderHint(QPainter::Antialiasing);
    // The same font height as in DoLayout, so that the drawing matches the size measured there.
    TStemmaPainterCanvas canvas(P, D.Format.get(), -QFontMetrics(font()).height());
    TStemmaDrawing(FTree, canvas).Draw();
}

void TStemmaWnd::ClickAt(QPoint p)
{
    // The paint box draws without an offset, so the mouse position is already in the tree's
    // coordinates. A click beside the groups gives a negative number and leaves the status line
    // alone.
    if (const int32_t g = FTree.GroupAt(p); g >= 0)
        Status(FTree.Describe(g));
}

QSize TStemmaWnd::DrawOn(TStemmaCanvas& Canvas)
{
    return TStemmaDrawing(FTree, Canvas).Draw();
}

QImage TStemmaWnd::PngPicture()
{
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QSize size;
    {
        QPainter p(&scratch);
        // A fixed height instead of the window font's, used for measuring and drawing alike, so
        // that the copy's text size does not depend on the display settings.
        TStemmaPainterCanvas measure(p, D.Format.get(), stemma_wnd_detail::StemmaCopyHeight);
        size = TStemmaDrawing(FTree, measure).Measure();
    }
    // At least one pixel each way, because a QImage of zero size is null and cannot be painted on.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it must be filled before drawing.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    TStemmaPainterCanvas canvas(p, D.Format.get(), stemma_wnd_detail::StemmaCopyHeight);
    DrawOn(canvas);
    return image;
}

QByteArray TStemmaWnd::SvgPicture()
{
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter p(&scratch);
    TStemmaPainterCanvas measure(p, D.Format.get(), stemma_wnd_detail::StemmaCopyHeight);
    const QSize size = TStemmaDrawing(FTree, measure).Measure().expandedTo(QSize(1, 1));
    TSVGCanvas state;
    // millimetres are written with two decimals: rounded down, so that a renderer at
    // 96 dpi gives the picture's own pixel size instead of one more
    const auto exactMM = [](int32_t pixels) {
        // At 96 dpi, 100 pixels are 26.458 mm. Rounded down to 26.45 they come to 99.97 pixels,
        // which a renderer rounds up to 100; 26.46 would be 100.006 and could become 101. The last
        // division turns the result back into pixels, the unit TSVGImage is given here along with
        // the scale.
        return std::floor(pixels * TStemmaSvgCanvas::PixelMM * 100.0) / 100.0 / TStemmaSvgCanvas::PixelMM;
    };
    TSVGImage svg(&state, exactMM(size.width()), exactMM(size.height()), TStemmaSvgCanvas::PixelMM,
                  QStringLiteral(" stroke-linecap=\"round\""));
    TStemmaSvgCanvas canvas(svg, state, measure, D.Format.get());
    DrawOn(canvas);
    svg.Done();
    QString text = svg.R();
    // the caption as the picture's title, the first thing inside <svg>
    if (const qsizetype open = text.indexOf(QStringLiteral("<svg")); open >= 0)
        if (const qsizetype end = text.indexOf(QLatin1Char('>'), open); end >= 0)
            text.insert(end + 1, QStringLiteral("<title>") + SvgEscape(windowTitle()) + QStringLiteral("</title>"));
    return text.toUtf8();
}

void TStemmaWnd::CopyToClipboard()
{
    // Both pictures are finished before the clipboard is opened, so that it is held only briefly,
    // and when it cannot be opened its old contents stay.
    const QByteArray svg = SvgPicture();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    PngPicture().save(&buffer, "PNG");
    TClipboard& clipboard = TAppContext::Current().Clipboard();
    if (!clipboard.Open())
        return;
    clipboard.Empty();
    // The same picture in two formats, so that the receiving program can take the one it knows.
    // Empty has to come before both, or it would remove them again.
    clipboard.SetData(QStringLiteral("image/svg+xml"), svg, false);
    clipboard.SetData(QStringLiteral("image/png"), png, false);
    clipboard.Close();
}

intptr_t TStemmaWnd::PerformCommand(int32_t id, intptr_t lParam)
{
    // A minimised window takes no commands; inside the MDI area it is the parent that carries this
    // state.
    if (isMinimized() || (parentWidget() != nullptr && parentWidget()->isMinimized()))
        return 0;
    if (id == CopyCommand) {
        CopyToClipboard();
        return 1;
    }
    // Whatever is not the copy command goes to the document, with lParam narrowed to 32 bits. The
    // result is 1 when the command was handled and 0 otherwise.
    return D.M_Command(id, int32_t(lParam)) ? 1 : 0;
}
