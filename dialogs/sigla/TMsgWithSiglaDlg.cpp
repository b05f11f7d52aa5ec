/*
 * Stacks a wrapped text, a painted row of witnesses and the buttons in a dialog of fixed size. The
 * row widget measures itself once when it is built and later paints the same list with the same
 * font height and face. Both public constructors end in the protected one, whose flag chooses
 * between a lone OK and Yes with Cancel. The format is kept by reference, so it must outlive the
 * dialog.
 */
#include "dialogs/sigla/TMsgWithSiglaDlg.h"

#include "dialogs/formatdescription/TItemCanvas.h"
#include "dialogs/sigla/SiglaRowDrawing.h"
#include "platform/TAppContext.h"
#include "platform/draw/TImageTarget.h"
#include "platform/fonts/TFontStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t MsgSiglaWidth = 240;
constexpr int32_t MsgSiglaDpi = 96;

// The paint box of the row: as high as the row needs at its width.
class TSiglaRowBox : public QWidget {
public:
    TSiglaRowBox(QWidget* parent, TDateiFormat& format, std::vector<TMs> mss, const QString& faceName)
        : QWidget(parent), FFormat(format), FMss(std::move(mss)), FFace(faceName)
    {
        setObjectName(QStringLiteral("PaintBox"));
        // A very small dialog font still gets lines of 12 pixels.
        FFontHeight = std::max(QFontMetrics(font()).height(), 12);
        // The one-pixel image only supplies a device context for measuring text; the draw argument
        // below is false, so the row is not painted on it.
        TImageTarget image(QSize(1, 1), MsgSiglaDpi);
        TDeviceContext dc(image, TAppContext::Current().Global<TFontStore>());
        // An empty list measures 0, so the maximum keeps the box one text line high.
        setFixedSize(MsgSiglaWidth, std::max(DrawSiglaRow(FFormat, dc, FMss, MsgSiglaWidth, FFontHeight, FFace, false),
                                             FFontHeight));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        TItemCanvas canvas(painter, rect());
        canvas.DC().FillRect(0, 0, width(), height(), TBrush{false, ItemFillColor(0)});
        canvas.DC().SetTextColor(ItemTextColor(0));
        // The size was fixed in the constructor, so width() is MsgSiglaWidth and the lines wrap at
        // the limit used for measuring.
        DrawSiglaRow(FFormat, canvas.DC(), FMss, width(), FFontHeight, FFace, true);
    }

private:
    TDateiFormat& FFormat;
    std::vector<TMs> FMss;
    QString FFace;
    int32_t FFontHeight = 16;
};

}  // namespace

TMsgWithSiglaDlg::TMsgWithSiglaDlg(QWidget* owner, const QString& text, const QString& caption,
                                   TDateiFormat& format, std::vector<TMs> mss, const QString& faceName)
    : TMsgWithSiglaDlg(owner, text, caption, format, std::move(mss), faceName, false)
{
}

TMsgWithSiglaDlg::TMsgWithSiglaDlg(QWidget* owner, const QString& text, const QString& caption,
                                   TDateiFormat& format, std::vector<TMs> mss, const QString& faceName,
                                   bool yesCancel)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("MsgWithSiglaDlg"));
    setWindowTitle(caption);
    LText = new QLabel(text, this);
    LText->setWordWrap(true);
    LText->setMaximumWidth(MsgSiglaWidth);
    // The list is moved into the box, so mss must not be read after this line.
    PaintBox = new TSiglaRowBox(this, format, std::move(mss), faceName.isEmpty() ? font().family() : faceName);
    BOK = new QPushButton(yesCancel ? QStringLiteral("&Yes") : QStringLiteral("OK"), this);
    BOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BOK);
    connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
    // Without yesCancel no second button is made and BCancel stays null.
    if (yesCancel) {
        BCancel = new QPushButton(QStringLiteral("Cancel"), this);
        buttons->addWidget(BCancel);
        connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LText);
    layout->addWidget(PaintBox);
    layout->addLayout(buttons);
    // The layout holds the dialog at its size hint, so it follows the wrapped text and the row and
    // cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

TMsgWithSiglaDlgYesCancel::TMsgWithSiglaDlgYesCancel(QWidget* owner, const QString& text, const QString& caption,
                                                     TDateiFormat& format, std::vector<TMs> mss,
                                                     const QString& faceName)
    : TMsgWithSiglaDlg(owner, text, caption, format, std::move(mss), faceName, true)
{
}
