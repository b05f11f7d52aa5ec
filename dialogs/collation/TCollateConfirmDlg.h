#pragma once

#include "core/numbers/Geometry.h"
#include "witnesses/collation/TCollationQuestion.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QWidget;
class TDatei;
class TDateiFormat;

// Where the picture of a confirmation goes: the image at ImagePos inside a
// panel of PanelSize, the image scaled to ImageSize.
struct TConfirmImageLayout {
    QSize ImageSize;
    QPoint ImagePos;
    QSize PanelSize;
};
// The marked areas (pixels of the picture) with 10 pixels to each side,
// scaled by zoom, fill the panel; without areas the whole picture does.
TConfirmImageLayout LayOutConfirmImage(QSize picture, const TPolygonArray& area, double zoom);

// Checks an edited reading against the one passed in: the addition and
// prefix keywords that stood in it as words must still do so. On success
// Markup is the edited text as marked-up text with those keywords in the
// format's keyword font.
bool KeywordsKept(const TDateiFormat& format, const QString& passed, const QString& edited, QByteArray& markup);

// "Collation": one difference before it becomes a reading, with the main
// text around the lemma, the reading (editable for additions and mixed
// readings) and the marked area of the witness's facsimile.
class TCollateConfirmDlg : public QDialog {
public:
    static constexpr double ZoomStep = 1.1;
    static constexpr double MaxZoom = 8.0;
    static constexpr double MinZoom = 0.2;

    TCollateConfirmDlg(QWidget* Owner, TDatei& ADatei);
    ~TCollateConfirmDlg() override;

    void SetText(const QString& ContextBefore, const QString& Text, const QString& ContextAfter);
    void SetVariant(const QString& Value);
    // The caller's marked-up reading; an accepted edit is written back.
    void SetVariantEntry(QByteArray* Entry) { FVariantEntry = Entry; }
    void SetImageFile(const QString& Value);
    void SetImageArea(const TPolygonArray& Value);
    void SetZoom(double Value);
    double Zoom() const { return FZoom; }
    void ZoomIn() { SetZoom(std::min(FZoom * ZoomStep, MaxZoom)); }
    void ZoomOut() { SetZoom(std::max(FZoom / ZoomStep, MinZoom)); }

    // Pressing a button: the answer it gives; false when the dialog stays
    // open (a keyword was lost from the reading).
    bool Answer(TCollationAnswer answer);
    TCollationAnswer Result() const { return FAnswer; }
    QString VariantText() const;
    void SetVariantText(const QString& text);
    bool VariantEnabled() const;
    QString ImageFile() const { return FImageFile; }
    QPoint ImagePos() const { return FLayout.ImagePos; }
    bool ImageShown() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayOutImage();
    void BuildButtons(QWidget* row);

    TDatei& FDatei;
    QImage FImage;
    QString FImageFile;
    TPolygonArray FImageArea;
    double FZoom = 2.0;
    QString FVariant;
    QByteArray* FVariantEntry = nullptr;  // not owned
    TCollationAnswer FAnswer = TCollationAnswer::CancelAll;
    TConfirmImageLayout FLayout;

    QPlainTextEdit* FText;
    QPlainTextEdit* FVariantEdit;
    QWidget* FVariantPanel;
    QScrollArea* FImageBox;
    QWidget* FImagePanel;
    QLabel* FImageLabel;
};

// The confirmation of the collation run: the dialog for one question, with
// the picture linked to the witness's words.
TCollationAnswer ExecuteCollateConfirmDlg(QWidget* Owner, TCollationQuestion& Q);
