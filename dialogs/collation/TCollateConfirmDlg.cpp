/*
 * Asks the user about one collation difference and returns the answer. ExecuteCollateConfirmDlg
 * loads the question into the dialog, finds the facsimile areas linked to the witness's words and
 * runs it. The buttons for an answer go through Answer, which checks and writes an edited reading
 * before it closes the dialog. Changes of file, area and zoom, and the showing itself, end in
 * LayOutImage, which recomputes the picture from the stored FImage, FImageArea and FZoom. The zoom
 * is kept in the settings from one dialog to the next.
 */
#include "dialogs/collation/TCollateConfirmDlg.h"

#include "core/SystemHelpers.h"
#include "core/files/TQRXIniFile.h"
#include "core/markup/MarkupConversion.h"
#include "core/witnesses/TAppEintrag.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/markup/AreaScan.h"
#include "editor/links/TFacsimileServices.h"
#include "editor/fields/TTextField.h"
#include "editor/links/TGraphicLink.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

const QString ConfirmSection = QStringLiteral("Collate");
const QString ConfirmZoomKey = QStringLiteral("ImageZoom");
constexpr int32_t ConfirmAreaMargin = 10;  // pixels of the picture left and right of the areas
// Limits for the window; LayOutImage caps the picture box by the same values so that it fits
// inside.
constexpr int32_t ConfirmMaxWidth = 580;
constexpr int32_t ConfirmMaxHeight = 800;
constexpr int32_t ConfirmMinHeight = 190;
constexpr int32_t ConfirmImagesPurpose = 3;

int32_t RoundToEven(double v)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return int32_t(std::nearbyint(v));
}

// Where a keyword stands as a word of s: at the start or after a space, and
// at the end or before a space; -1 when it does not.
qsizetype KeywordAt(const QByteArray& s, const QByteArray& keyword)
{
    // Searching on from p + 1 passes over matches inside words: for "in" in "within in" the hit at
    // 4 fails and 7 is returned.
    for (qsizetype p = s.indexOf(keyword); p >= 0; p = s.indexOf(keyword, p + 1)) {
        const qsizetype end = p + keyword.size();
        if ((p == 0 || s[p - 1] == ' ') && (end == s.size() || s[end] == ' '))
            return p;
    }
    return -1;
}

// The last picture file linked from the witness's facsimile notes on words
// B1..B2, with the areas of its links in text order.
void FindWitnessImage(TDatei& witness, int32_t B1, int32_t B2, QString& file, TPolygonArray& area)
{
    TNotFile* notes = witness.GetNotesOfPurpose(ConfirmImagesPurpose);
    if (notes == nullptr || B1 < 0)
        return;
    TAppEintrag e;
    for (int32_t p = notes->Search(0, "{W"); p >= 0; p = notes->Search(p + 2, "{W")) {
        // Keeps notes that overlap B1..B2: for 5..7 a note on 3..5 counts, one on 8..9 does not.
        // The max covers an entry whose W2 is smaller than W1.
        if (!notes->ReadEintrag(p, e, nullptr) || e.W1 > B2 || std::max(e.W1, e.W2) < B1)
            continue;
        // Bounds the field search to this note, so links of the next one are not taken for it.
        const int32_t end = notes->GetReferenceEnd(p) + 1;
        for (int32_t f = notes->SearchUntil(p + 2, end, "{T"); f >= 0; f = notes->SearchUntil(f + 2, end, "{T")) {
            std::unique_ptr<TTextField> field = TTextField::Get(*notes, f);
            auto* link = dynamic_cast<TGraphicLink*>(field.get());
            if (link == nullptr)
                continue;
            // A change of file drops the areas gathered so far; links to A, B and A again leave
            // just the last one's areas.
            if (link->FileName() != file) {
                file = link->FileName();
                area.clear();
            }
            area.insert(area.end(), link->Area.begin(), link->Area.end());
        }
    }
}

}  // namespace

TConfirmImageLayout LayOutConfirmImage(QSize picture, const TPolygonArray& area, double zoom)
{
    TConfirmImageLayout layout;
    layout.ImageSize = QSize(RoundToEven(picture.width() * zoom), RoundToEven(picture.height() * zoom));
    TRect r{0, 0, layout.ImageSize.width(), layout.ImageSize.height()};
    if (!area.empty()) {
        // With bounds 100..200 by 50..80 and zoom 2, the widened 90..210 becomes 180..420: the
        // image moves to (-180, -100) and the panel is 241 by 61, both edges counted.
        r = PolygonsBounds(area);
        r.Left -= ConfirmAreaMargin;
        r.Right += ConfirmAreaMargin;
        ScaleRect(r, zoom);
        layout.ImagePos = QPoint(-r.Left, -r.Top);
    }
    layout.PanelSize = QSize(r.Right - r.Left + 1, r.Bottom - r.Top + 1);
    return layout;
}

bool KeywordsKept(const TDateiFormat& format, const QString& passed, const QString& edited, QByteArray& markup)
{
    // markup is written even when the check fails, so it is valid on true alone.
    markup = StrToMarkup(edited, false);
    const QByteArray before = StrToMarkup(passed, false);
    for (const QString& keyword : {format.AppComm.add, format.AppComm.praem}) {
        const QByteArray word = StrToMarkup(keyword.trimmed(), false);
        if (word.isEmpty() || KeywordAt(before, word) < 0)
            continue;
        const qsizetype at = KeywordAt(markup, word);
        if (at < 0)
            return false;
        // The replacement shifts later bytes, so the next keyword is looked up afresh in the
        // changed markup.
        markup.replace(at, word.size(), format.FormatAppComm(keyword.trimmed()));
    }
    return true;
}

// Widgets made here without a parent get one when added to a layout or scroll area. FImagePanel
// must be initialized before FImageLabel, which is its child.
TCollateConfirmDlg::TCollateConfirmDlg(QWidget* Owner, TDatei& ADatei)
    : QDialog(Owner), FDatei(ADatei), FText(new QPlainTextEdit(this)), FVariantEdit(new QPlainTextEdit),
      FVariantPanel(new QWidget(this)), FImageBox(new QScrollArea(this)), FImagePanel(new QWidget),
      FImageLabel(new QLabel(FImagePanel))
{
    setWindowTitle(QStringLiteral("Collation"));
    setObjectName(QStringLiteral("CollateConfirmDlg"));
    FZoom = std::clamp(Settings().ReadFloat(ConfirmSection, ConfirmZoomKey, 2.0), MinZoom, MaxZoom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Text:")));
    FText->setReadOnly(true);
    FText->setLineWrapMode(QPlainTextEdit::NoWrap);
    FText->setMaximumHeight(60);
    layout->addWidget(FText);
    auto* variantLayout = new QVBoxLayout(FVariantPanel);
    variantLayout->setContentsMargins(0, 0, 0, 0);
    auto* variantLabel = new QLabel(QStringLiteral("&Variant:"));
    variantLabel->setBuddy(FVariantEdit);
    variantLayout->addWidget(variantLabel);
    FVariantEdit->setObjectName(QStringLiteral("MVariant"));
    FVariantEdit->setMaximumHeight(60);
    variantLayout->addWidget(FVariantEdit);
    // Stays disabled until showEvent knows the reading and its entry.
    FVariantPanel->setEnabled(false);
    layout->addWidget(FVariantPanel);
    FImageLabel->setScaledContents(true);
    FImageBox->setWidget(FImagePanel);
    // The panel keeps the size LayOutImage gives it, and the box scrolls what does not fit.
    FImageBox->setWidgetResizable(false);
    FImageBox->viewport()->installEventFilter(this);
    FImageBox->hide();
    layout->addWidget(FImageBox);
    auto* row = new QWidget(this);
    BuildButtons(row);
    layout->addWidget(row);
    setMaximumSize(ConfirmMaxWidth, ConfirmMaxHeight);
    setMinimumHeight(ConfirmMinHeight);
}

TCollateConfirmDlg::~TCollateConfirmDlg() = default;

void TCollateConfirmDlg::BuildButtons(QWidget* row)
{
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto add = [&](const QString& caption, const char* name, auto slot) {
        auto* button = new QPushButton(caption, row);
        button->setObjectName(QString::fromLatin1(name));
        // Without auto-default, Enter on a focused button still triggers the default one, Accept.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
        return button;
    };
    add(QStringLiteral("+"), "SpeedButton1", [this] { ZoomIn(); });
    add(QStringLiteral("-"), "BZoomOut", [this] { ZoomOut(); });
    add(QStringLiteral("1:1"), "BZoomNone", [this] { SetZoom(1.0); });
    buttons->addStretch();
    QPushButton* accept = add(QStringLiteral("&Accept"), "BAccept", [this] { Answer(TCollationAnswer::Accept); });
    add(QStringLiteral("&Skip"), "BSkip", [this] { Answer(TCollationAnswer::Skip); });
    add(QStringLiteral("Accept All"), "BAcceptAll", [this] { Answer(TCollationAnswer::AcceptAll); });
    add(QStringLiteral("Cancel"), "BSkipAll", [this] { Answer(TCollationAnswer::CancelAll); });
    accept->setDefault(true);
    accept->setFocus();
}

void TCollateConfirmDlg::SetText(const QString& ContextBefore, const QString& Text, const QString& ContextAfter)
{
    const QString before = ContextBefore + u' ';
    FText->setPlainText(before + Text + u' ' + ContextAfter);
    QTextCursor cursor = FText->textCursor();
    // Selects the lemma: with "in the" before "house" the added space makes before 7 long, so 7 to
    // 12 is selected.
    cursor.setPosition(int(before.size()));
    cursor.setPosition(int(before.size() + Text.size()), QTextCursor::KeepAnchor);
    FText->setTextCursor(cursor);
}

void TCollateConfirmDlg::SetVariant(const QString& Value)
{
    FVariant = Value;
    FVariantEdit->setPlainText(Value);
    // Forgets the old entry, so SetVariantEntry has to be called after SetVariant.
    FVariantEntry = nullptr;
}

void TCollateConfirmDlg::SetImageFile(const QString& Value)
{
    FImage = QImage();
    FImageFile = Value.isEmpty() ? QString() : TFacsimileServices::Current().LoadPicture(Value, FImage);
    // An empty name from LoadPicture means no picture, so whatever it left in FImage is dropped.
    if (FImageFile.isEmpty())
        FImage = QImage();
    LayOutImage();
}

void TCollateConfirmDlg::SetImageArea(const TPolygonArray& Value)
{
    FImageArea = CopyPolygons(Value);
    LayOutImage();
}

void TCollateConfirmDlg::SetZoom(double Value)
{
    FZoom = Value;
    LayOutImage();
}

QString TCollateConfirmDlg::VariantText() const
{
    return FVariantEdit->toPlainText();
}

void TCollateConfirmDlg::SetVariantText(const QString& text)
{
    FVariantEdit->setPlainText(text);
}

bool TCollateConfirmDlg::VariantEnabled() const
{
    return FVariantPanel->isEnabled();
}

bool TCollateConfirmDlg::ImageShown() const
{
    // isHidden tells the box's own state even before the dialog itself is shown; isVisible would
    // be false then.
    return !FImageBox->isHidden();
}

void TCollateConfirmDlg::LayOutImage()
{
    if (FImage.isNull()) {
        FImageBox->hide();
        return;
    }
    FLayout = LayOutConfirmImage(FImage.size(), FImageArea, FZoom);
    FImageBox->show();
    FImageLabel->setPixmap(QPixmap::fromImage(FImage));
    FImageLabel->setGeometry(QRect(FLayout.ImagePos, FLayout.ImageSize));
    FImagePanel->resize(FLayout.PanelSize);
    // The box is the panel plus 5 pixels, cut to what its position leaves of the window; at x = 10
    // the widest is 565.
    FImageBox->setFixedSize(std::min(FLayout.PanelSize.width() + 5, ConfirmMaxWidth - FImageBox->x() - 5),
                            std::min(FLayout.PanelSize.height() + 5, ConfirmMaxHeight - FImageBox->y() - 5));
}

void TCollateConfirmDlg::showEvent(QShowEvent* event)
{
    // Repeated here because the box's position, which limits its size, is settled by the layout.
    LayOutImage();
    const TFormatAppComm& comm = FDatei.Format->AppComm;
    auto holds = [this](const QString& keyword) {
        // A blank keyword is ruled out first: contains is true for an empty string, which would
        // keep the panel disabled.
        return !keyword.trimmed().isEmpty() && FVariant.contains(keyword.trimmed());
    };
    FVariantPanel->setEnabled(FVariantEntry != nullptr && !holds(comm.iter) && !holds(comm.om));
    QDialog::showEvent(event);
}

bool TCollateConfirmDlg::Answer(TCollationAnswer answer)
{
    const bool accepting = answer == TCollationAnswer::Accept || answer == TCollationAnswer::AcceptAll;
    if (accepting && FVariantEntry != nullptr) {
        QByteArray markup;
        // A lost keyword restores the passed reading and keeps the dialog open, with FAnswer and
        // the entry unchanged.
        if (!KeywordsKept(*FDatei.Format, FVariant, VariantText(), markup)) {
            BeepWarning();
            FVariantEdit->setPlainText(FVariant);
            return false;
        }
        *FVariantEntry = markup;
    }
    FAnswer = answer;
    // Skip closes as Rejected just like Cancel, so callers need Result to tell them apart.
    done(accepting ? QDialog::Accepted : QDialog::Rejected);
    return true;
}

void TCollateConfirmDlg::done(int r)
{
    try {
        // Reached by Escape and the close button too, since reject calls done; FAnswer is then
        // still CancelAll.
        Settings().WriteFloat(ConfirmSection, ConfirmZoomKey, FZoom);
    } catch (const std::exception&) {
        // The zoom is only a preference; the answer counts.
    }
    QDialog::done(r);
}

bool TCollateConfirmDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (wheel->angleDelta().y() > 0)
                ZoomIn();
            else
                ZoomOut();
            // Consumed, so the box does not scroll as well; a wheel without Ctrl is passed on.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TCollationAnswer ExecuteCollateConfirmDlg(QWidget* Owner, TCollationQuestion& Q)
{
    TCollateConfirmDlg dialog(Owner, *Q.Document);
    dialog.SetText(Q.Before, Q.Text, Q.After);
    dialog.SetVariant(Q.Reading);
    dialog.SetVariantEntry(Q.ReadingMarkup);
    if (Q.Witness != nullptr) {
        QString file;
        TPolygonArray area;
        FindWitnessImage(*Q.Witness, Q.B1, Q.B2, file, area);
        dialog.SetImageFile(file);
        dialog.SetImageArea(area);
    }
    if (dialog.exec() == QDialog::Rejected && dialog.Result() == TCollationAnswer::CancelAll)
        return TCollationAnswer::CancelAll;
    if (Q.ReadingMarkup != nullptr)
        Q.Reading = dialog.VariantText();
    return dialog.Result();
}
