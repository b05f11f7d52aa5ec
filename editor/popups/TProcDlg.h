#pragma once

#include <QDialog>
#include <QPointer>
#include <cstdint>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// The modeless progress window of a long operation on the main thread: a
// text, a gauge from 0 to 100 % and, when the operation can be cancelled,
// an Abort button. It stays fully transparent until a Check more than
// 300 ms after its creation, so short operations never flash a window.
// Each dialog counts in ProcDlgCount (platform/ModalCounts.h) from its
// creation until it is closed or freed, whichever comes first. The caller
// owns it and frees it before its owner goes.
class TProcDlg : public QDialog {
    Q_OBJECT
public:
    TProcDlg(QWidget* AOwner, const QString& ACaption, const QString& AMess, bool CanAbort);
    // Caption and message by string id.
    TProcDlg(QWidget* AOwner, int32_t ACaption, int32_t AMess, bool CanAbort);
    ~TProcDlg() override;

    // At every step of the operation: turns opaque once 300 ms have passed,
    // then lets pending events (repaints, an Abort click) through.
    void Check();
    // 1.0 is 100 %; rounded to the nearest percent, halves to even.
    void SetProzent(double P);
    void SetText(const QString& text);
    bool Aborted() const { return VAborted; }
    void SetAborted(bool aborted) { VAborted = aborted; }
    // Ends the dialog: hidden at once and no longer counted.
    void Close();

    int32_t Percent() const;
    QLabel* Txt = nullptr;
    QPushButton* Abort = nullptr;
    QFrame* PProzent = nullptr;
    QProgressBar* Prozent = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Uncount();
    void ReturnFocusToOwner();

    QPointer<QWidget> FOwner;
    bool VAborted = false;
    bool FCanAbort;
    bool FCounted = true;
    uint32_t TimeStamp;  // tick count at creation, ms
};
