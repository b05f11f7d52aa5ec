#pragma once

#include <QObject>
#include <QPalette>
#include <QPoint>
#include <cstdint>
#include <memory>

class QMimeData;
class QWidget;

// Drop effects and key states as the drag-and-drop adapters speak of them.
namespace DropEffect {
constexpr uint32_t None = 0, Copy = 1, Move = 2, Link = 4;
}
namespace DragKeys {
constexpr uint32_t LeftButton = 1, Shift = 4, Ctrl = 8;
}

// The drag phases.
enum Tddp { ddp_DragEnter, ddp_DragOver, ddp_DragLeave, ddp_Drop };

class TWQDropAppInterface;

// A window's drop target: it takes the window system's drag events of its
// control and hands them to the adapter. Disabled, it answers every drag
// with no effect but still passes the leave on.
class TWQDropTarget : public QObject {
public:
    TWQDropTarget(QWidget& AWinControl, TWQDropAppInterface& app);
    ~TWQDropTarget() override;

    QWidget& DropWinControl() const { return FDropWinControl; }
    bool Enable = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& FDropWinControl;
    TWQDropAppInterface& FDropAppInterface;
};

// A window as a drop target: subclasses decide in Drop_Logic what may be
// dropped and perform the drop. Points are screen pixels.
class TWQDropAppInterface {
public:
    explicit TWQDropAppInterface(QWidget* AOwner);
    virtual ~TWQDropAppInterface();

    // The control accepts drops from now on when Reg; true on success.
    bool DropTarget_Create(QWidget& AWinControl, bool Reg);
    bool DropTarget_Exists() const { return FDropTarget != nullptr; }
    TWQDropTarget* DropTarget() const { return FDropTarget.get(); }

    // dwEffect: in the effects allowed, out the effect chosen.
    virtual void DragEnter(const QMimeData* dataObj, uint32_t grfKeyState, QPoint pt, uint32_t& dwEffect);
    virtual void DragOver(uint32_t grfKeyState, QPoint pt, uint32_t& dwEffect);
    virtual void DragLeave();
    virtual void Drop(const QMimeData* dataObj, uint32_t grfKeyState, QPoint pt, uint32_t& dwEffect);

    // The effect the keys ask for among those allowed (see the .cpp).
    static uint32_t Drop_StdEffect(uint32_t grfKeyState, uint32_t dwEffectsAllowed, bool Strict);

protected:
    virtual uint32_t Drop_Logic(Tddp phase, const QMimeData* dataObj, uint32_t grfKeyState, uint32_t EffectsAllowed,
                                QPoint pt);
    // The base paints the control lime while a drop is possible.
    virtual void Drop_Feedback(Tddp phase, QPoint pt, uint32_t dwEffect);

    QWidget* FOwnerForm;  // not owned

private:
    std::unique_ptr<TWQDropTarget> FDropTarget;
    QPalette FDrop_ColorSave;
    bool FDrop_FeedbackOn = false;
};
