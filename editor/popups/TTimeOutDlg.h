#pragma once

#include "platform/TTimer.h"

#include <QDialog>
#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;

// A message box that closes itself after a countdown. The flags use the
// message-box encoding: icon in bits 4 to 7 (stop, question, exclamation,
// information), buttons in the low four bits (OK/Cancel, Yes/No,
// Retry/Cancel; anything else a single OK). When the time is up the second
// button's result is taken when it is shown, else OK's. The countdown runs
// on the timer seam, so tests move it with the fake clock.
class TTimeOutDlg : public QDialog {
    Q_OBJECT
public:
    TTimeOutDlg(QWidget* owner, const QString& caption, const QString& text, uint32_t flags);
    ~TTimeOutDlg() override;

    // Starts the countdown and shows the box modally; the button's result.
    int32_t ShowModal(int32_t timeOutMs);

    int32_t IconIndex() const { return FIconIndex; }  // 0 stop ... 3 information, -1 none
    QPushButton* BOK = nullptr;
    QPushButton* BCancel = nullptr;
    QLabel* LText = nullptr;
    QLabel* LTimeLeft = nullptr;
    QLabel* Image = nullptr;

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TimerTimer();
    void SetIcon(uint32_t flags);
    void SetButtons(uint32_t flags);
    void FitToText();
    void Finish(int32_t result);
    int32_t TimeUpResult() const;

    std::unique_ptr<TTimer> FTimer;
    int32_t TimeOut = 0;  // ms left, plus one interval before the first tick
    int32_t FIconIndex = -1;
    int32_t FOKResult = 1;
    int32_t FCancelResult = 2;
    bool FFinished = false;
};
