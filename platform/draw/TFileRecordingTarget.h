#pragma once

#include "platform/draw/TDrawTarget.h"

#include <QDataStream>
#include <QFile>
#include <QString>

// A page kept on disk: every primitive drawn is written to a file in its
// device form, so that the page can be played later into a device of the
// same resolution (a printer sending its pages last first). The file
// belongs to the caller; Close ends the writing, and the target writes
// nothing after it.
class TFileRecordingTarget : public TDrawTarget {
public:
    // Throws EQrxError when the file cannot be written.
    TFileRecordingTarget(const QString& path, int32_t dpiX, int32_t dpiY);
    ~TFileRecordingTarget() override;

    int32_t DpiX() const override { return FDpiX; }
    int32_t DpiY() const override { return FDpiY; }
    void DrawText(const TTextRun& run) override;
    void Fill(const TFill& fill) override;
    void DrawLines(const TLines& lines) override;
    void Clip(const TClipChange& clip) override;
    void DrawPicture(const TPictureRun& picture) override;

    // Throws EQrxError when the file could not be written whole.
    void Close();

private:
    QFile FFile;
    QDataStream FOut;
    int32_t FDpiX;
    int32_t FDpiY;
};

// Plays a page kept by TFileRecordingTarget into target. Throws EQrxError
// on a file that cannot be read or is damaged.
void PlayRecordedPage(const QString& path, TDrawTarget& target);
