#pragma once

#include "dialogs/formattemplates/TParaVorlTree.h"

#include <QDialog>
#include <memory>

class QScrollArea;
class TDateiFormat;

// The hierarchy of paragraph templates drawn as boxes below their parents;
// names of templates no text uses are grey. Esc closes it.
class TParaVorlTreeDlg : public QDialog {
    Q_OBJECT
public:
    TParaVorlTreeDlg(QWidget* AOwner, TDateiFormat& AFormat);
    ~TParaVorlTreeDlg() override;

    const TParaVorlTree& Tree() const { return *FTree; }
    int32_t PopupIndex = -1;  // the box last pressed with the right button

    void PBPaint(QPainter& painter) const;
    void FormMouseDown(Qt::MouseButton button, const QPoint& at);

    QWidget* PB = nullptr;

private:
    std::unique_ptr<TParaVorlTree> FTree;
};
