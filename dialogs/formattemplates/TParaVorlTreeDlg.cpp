/*
 * Shows the template hierarchy in a scrollable paint box. The constructor lays out the tree and
 * sizes the paint box to it; after that painting and mouse presses only read that layout, so later
 * changes to the format do not appear in an open dialog. The paint box passes its events to the
 * dialog in its own pixel coordinates, which are also those of the tree.
 */
#include "dialogs/formattemplates/TParaVorlTreeDlg.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

class TTreePaintBox : public QWidget {
public:
    TTreePaintBox(TParaVorlTreeDlg& dlg, QWidget* parent) : QWidget(parent), FDlg(dlg) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FDlg.PBPaint(painter);
    }
    void mousePressEvent(QMouseEvent* event) override { FDlg.FormMouseDown(event->button(), event->pos()); }

private:
    TParaVorlTreeDlg& FDlg;
};

std::vector<int32_t> UsedTemplates(TDateiFormat& f)
{
    std::vector<int32_t> used;
    // When D is not a TDatei the list stays empty, and each template with a positive id is then
    // drawn grey.
    if (auto* D = dynamic_cast<TDatei*>(f.D))
        D->GetUsedTemplates(used);
    return used;
}

}  // namespace

TParaVorlTreeDlg::TParaVorlTreeDlg(QWidget* AOwner, TDateiFormat& AFormat) : QDialog(AOwner)
{
    setWindowTitle(tr("Paragraph Template Hierarchy"));
    auto* layout = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    PB = new TTreePaintBox(*this, scroll);
    // The tree measures with these fonts and makes the name font bold; PBPaint has to use the same
    // ones or the texts no longer fit their boxes.
    FTree = std::make_unique<TParaVorlTree>(AFormat, UsedTemplates(AFormat), font(), font());
    // Even a hierarchy without boxes, whose size is invalid, gets an area of 100 by 100.
    PB->setFixedSize(FTree->Size().expandedTo(QSize(100, 100)));
    PB->setAutoFillBackground(true);
    PB->setBackgroundRole(QPalette::Base);
    scroll->setWidget(PB);
    layout->addWidget(scroll);
    resize(900, 600);
}

TParaVorlTreeDlg::~TParaVorlTreeDlg() = default;

void TParaVorlTreeDlg::PBPaint(QPainter& painter) const
{
    const QPalette palette = QApplication::palette();
    painter.setPen(palette.color(QPalette::WindowText));
    for (const QLine& line : FTree->Connectors())
        painter.drawLine(line);
    QFont bold = font();
    bold.setBold(true);
    for (const TParaVorlTree::TBox& box : FTree->Boxes()) {
        // The box is split into a strip for the name and the rest for the description; the heights
        // add up to that of the box.
        const QRect nameRect(box.Rect.left(), box.Rect.top(), box.Rect.width(), box.NameHeight);
        painter.setFont(bold);
        painter.setPen(palette.color(box.Grey ? QPalette::Disabled : QPalette::Active, QPalette::Text));
        painter.drawText(nameRect, Qt::TextSingleLine, box.Name);
        painter.setFont(font());
        painter.setPen(palette.color(QPalette::Text));
        const QRect descRect(box.Rect.left(), nameRect.bottom() + 1, box.Rect.width(),
                             box.Rect.height() - box.NameHeight);
        painter.drawText(descRect, Qt::TextWordWrap, box.Description);
    }
}

void TParaVorlTreeDlg::FormMouseDown(Qt::MouseButton button, const QPoint& at)
{
    // The index refers to the combined list of parts and templates, not to Boxes(). A right press
    // on empty ground sets it to -1, and other buttons leave it alone.
    if (button == Qt::RightButton)
        PopupIndex = FTree->IndexAt(at);
}
