#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <cstdint>

// A borderless, always-on-top form placed at a point. Align bits: 2 puts
// its top at Posi.y, else 4 its bottom; 8 its left at Posi.x, else 16 its
// right; then it is moved inside the screen. Enter sets MyModalResult to OK
// when CanOK allows, Esc to Cancel when CanCancel allows; the keys reach
// the form before any of its controls.
class TPopupFrm : public QDialog {
    Q_OBJECT
public:
    static constexpr int32_t AlignTop = 2, AlignBottom = 4, AlignLeft = 8, AlignRight = 16;

    TPopupFrm(QWidget* AOwner, const QPoint& Posi, int32_t Align, const QSize& designed = QSize(160, 120));

    virtual bool CanOK() { return true; }
    virtual bool CanCancel() { return true; }

    int32_t MyModalResult() const { return FMyModalResult; }
    // Ends a modal run with the value, or closes a modeless popup when the
    // value is not 0.
    void SetMyModalResult(int32_t value);
    // Shows the popup modally; its MyModalResult.
    int32_t ShowModal();

protected:
    // Places the form by the align bits at Posi, inside the screen; forms
    // whose size follows their content place themselves again once sized.
    void PlaceAt(const QPoint& Posi, int32_t Align);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool HandleKey(QKeyEvent* event);

    int32_t FMyModalResult = 0;
    bool FShowingModal = false;
};
