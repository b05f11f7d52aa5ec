#pragma once

#include "core/numbers/Geometry.h"
#include "editor/facsimile/TGraphicsViewerWindow.h"
#include "witnesses/facsimile/PictureFiles.h"
#include "witnesses/facsimile/TFacsimileSelection.h"
#include "witnesses/facsimile/TViewParams.h"

#include <QColor>
#include <QImage>
#include <QKeySequence>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class TDCFile;
class TGraphDrag;
class TGraphicLink;
class TNotFile;
class TQRXUnicodeEdit;
class TFacsimileGuideLine;
class TFacsimilePictureBox;
class TFacsimileRuler;
class TNotifyScrollBox;
class TSpeedCombobox;

// The graphics viewer: an MDI child that shows one picture (as a rule the
// facsimile of a witness's page) from a file or a web address at any zoom,
// remembers for each picture how it was last viewed, paints the marked
// selection as a negative overlay and measures the picture with rulers and
// guide lines in physical units. The user marks areas of the picture,
// links them to the text (copied, dragged or found again from a click) and
// transcribes a page word by word. Zoom 1.0 is 100 %; positions on the
// picture are picture pixels, scroll positions zoomed pixels.
class TFrmGraphics : public QWidget, public TGraphicsViewerWindow {
    Q_OBJECT
public:
    enum TActivity { Move = 0, MarkRectangles = 1, FindLink = 2, MarkPolygons = 3 };

    explicit TFrmGraphics(QWidget* owner = nullptr);
    ~TFrmGraphics() override;

    TDCFile* LastTargetPart() const override { return FLastTargetFile; }
    TDCFile* LastTargetFile() const { return FLastTargetFile; }
    void SetLastTargetFile(TDCFile* part) { FLastTargetFile = part; }

    // Loads name unless it is the address shown already.
    void SetFileName(const QString& name, TAddressOrigin origin = TAddressOrigin::AddressBox);
    void SetSelection(const TPolygonArray& polygons);
    const TPolygonArray& Selection() const { return FMarks.Polygons(); }
    // The selection with its line tracking.
    const TFacsimileSelection& Marks() const { return FMarks; }
    void ScrollSelectionIntoView();

    QString Params() const;
    void SetParams(const QString& text);
    void SetShowFileNotFound(bool show);
    bool ShowRulers() const;
    void SetShowRulers(bool show);
    int32_t LineColor() const { return FLineColor; }
    void SetLineColor(int32_t color);

    const QString& Address() const { return FAddress; }
    const QImage& Picture() const { return FPicture; }
    double Zoom() const { return FZoom; }
    void SetZoom(double zoom);
    void ZoomIn();
    void ZoomOut();
    void FitPicture();
    void FitSelection();
    void ResizeWindowToPicture();
    void SetInvertColors(bool on);
    bool InvertColors() const { return FInvertColors; }
    // The activity menu's commands set an activity; the picture menu's
    // switch it off again when it is on.
    void SetActivity(int32_t activity);
    void ToggleActivity(int32_t activity);
    int32_t Activity() const { return FMarks.Activity(); }

    // Links from the selection (TFrmGraphicsMarking.cpp).
    // A link of part (none for the clipboard and dragging) from the
    // selection; none for an empty selection or a first polygon of fewer
    // than three points. Every link made teaches the line tracking.
    std::unique_ptr<TGraphicLink> MakeLink(TDCFile* part);
    // Enter outside transcription: the link on the clipboard, then the
    // next window comes to the front. False, with the beep, without a link.
    bool CopySelectionAsLink();
    // The link whose area lies at p (picture pixels) becomes the selection
    // and its field is shown; false when no link names this picture.
    bool FindLinkAt(TPoint p);
    bool StartLinkDrag();
    void ProposeNextWord();
    // With paragraph also a paragraph break at the main text's caret of
    // the transcription target.
    void ProposeNextLine(bool paragraph);

    // Transcription (TFrmGraphicsTranscription.cpp).
    bool Transcribing() const;
    void ToggleTranscription();
    void ConfirmTranscriptionTarget();
    void OpenTranscriptEdit();
    // The transcript becomes a word of the main text with its notes entry
    // and link; groupSeparator: Shift was held.
    void TranscribeWord(bool groupSeparator);
    TNotFile* TranscriptionTarget() const;
    void SetScroll(QPoint position);
    QPoint Scroll() const;

    // Guide lines, at the last mouse-down point.
    void SetVerticalLine();
    void SetHorizontalLine();
    void ClearLines();
    void ChooseLineColor();
    TFacsimileGuideLine* HorizontalLine() const { return PHLine; }
    TFacsimileGuideLine* VerticalLine() const { return PVLine; }
    void SetClickPoint(QPoint clientPoint) { ClickPoint = clientPoint; }

    // Physical size, tenths of a millimetre.
    double PhysWidthTmm() const { return FPhysWidthTMM; }
    double PhysWidthTmmOrg() const { return FPhysWidthTMMOrg; }
    void SetPhysicalSize();
    void SetLastMeasuredDistance();
    void WritePhysicalSizeToFile();
    void SetLastDistance(double zoomedPixels) { LastDistance = zoomedPixels; }
    bool CanWritePhysicalSize() const;

    // Dropped files: the first picture shows here, the other files go to
    // OpenOtherFile.
    void DropFiles(const QStringList& files);

    // Controls, for the tests and the main window.
    TSpeedCombobox* AddressBox() const { return CBAddress; }
    TSpeedCombobox* ZoomBox() const { return CBZoom; }
    TNotifyScrollBox* ScrollBox() const { return FScrollBox; }
    TFacsimilePictureBox* PictureBox() const { return PB; }
    QLabel* FileNotFoundLabel() const { return LFileNotFound; }
    QMenu* PictureMenu() const { return PMImage; }
    QMenu* ActivityMenu() const { return PMActivity; }
    QToolButton* ActivityButton() const { return TBActivity; }
    QWidget* TranscribeToBar() const { return CoolBarTranscribe; }
    QWidget* TranscriptBar() const { return CoolBarTranscript; }
    QComboBox* TranscribeDocumentBox() const { return CBTranscribeDatei; }
    QComboBox* TranscribePartBox() const { return CBTranscribeWnd; }
    TQRXUnicodeEdit* TranscriptEdit() const { return ETranscript; }
    QAction* WritePhysicalSizeAction() const { return FWritePhysAction; }

    // The main window's open-file routine for dropped files that are not
    // shown here.
    std::function<void(const QString& file)> OpenOtherFile;
    // The choices the viewer asks of the user; the tests answer them.
    std::function<std::optional<QColor>(const QColor& start)> AskColor;
    std::function<bool(QString& answer)> AskDistance;
    std::function<bool(int32_t& width, int32_t& height, int32_t orgWidth, int32_t orgHeight)> AskPhysicalSize;
    std::function<void(int32_t textId)> ShowMessage;
    // The status line of the main window.
    std::function<void(const QString& text)> SetStatusLine;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolBar();
    void BuildViewArea();
    void BuildMenus();
    void BuildTranscriptionBars();
    QAction* AddMenuItem(QMenu* menu, const QString& text, const QKeySequence& keys, std::function<void()> run);
    void LoadAddress(const QString& adr, TAddressOrigin origin);
    void RememberCurrentView();
    void FillAddressBox();
    void SetCaption();
    void ShowPictureProblem(TPictureProblem problem, bool overPicture);
    void ApplyZoomLayout();
    void PaintPicture(QPainter& painter, const QRect& exposed);
    void PaintHorizontalRuler(QPainter& painter);
    void PaintVerticalRuler(QPainter& painter);
    void RepaintRulers();
    void MouseDown(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseUp(QMouseEvent* event);
    bool WheelOverScrollBox(QWheelEvent* event);
    void UpdateCursor(Qt::KeyboardModifiers modifiers);
    QAction* KeyAction(const QKeyEvent* event) const;
    bool HandleViewerKey(QEvent* event);
    bool HandleMarkingKey(QKeyEvent* key);
    bool IsMarkingKey(const QKeyEvent* key) const;
    void MarkingMouseDown(QMouseEvent* event);
    void MarkingMouseMove(QMouseEvent* event);
    void FollowMarkingDrag(QPoint boxPoint);
    void ShowActivity();
    void EndTranscription();
    void FillTranscribePartBox();
    void SetTranscriptEditColour(bool active);
    void ShowLineReading(TFacsimileGuideLine* line);
    void PhysWidthChanged();
    QString Distance(double zoomedPixels) const;
    QSize ClientSize() const;
    QWidget* FrameWidget() const;
    TViewParams CurrentView(const QRect& Bounds) const;
    QColor LineQColor(int32_t color) const;

    QImage FPicture;
    TPictureKind FPictureKind = TPictureKind::Bitmap;
    TFacsimileSelection FMarks;          // the selection, the activity and the line tracking
    std::unique_ptr<TGraphDrag> FDragAppInterface;
    TDCFile* FLastTargetFile = nullptr;  // not owned
    double FZoom = 1.0;
    QString FAddress;                    // the picture shown; the key of the recent list
    QPoint DragPt;                       // screen position where a drag-scroll began
    int32_t DragScrollX = -1, DragScrollY = 0;  // -1: no left-button gesture
    QPoint MeasureStart;                 // picture-box point of a measuring gesture
    bool Measuring = false;
    QPoint ClickPoint;                   // last mouse-down, scroll box client coordinates
    double FPhysWidthTMM = 0, FPhysWidthTMMOrg = 0;
    bool FInvertColors = false;
    double LastDistance = 0;             // zoomed pixels
    int32_t FLineColor = -16777201;      // button face
    bool FSnapping = false;

    TSpeedCombobox* CBAddress = nullptr;
    TSpeedCombobox* CBZoom = nullptr;
    QToolButton* TBActivity = nullptr;
    QToolButton* TBInvertColors = nullptr;
    TFacsimileRuler* RulerHorz = nullptr;
    TFacsimileRuler* RulerVert = nullptr;
    TNotifyScrollBox* FScrollBox = nullptr;
    QWidget* FContent = nullptr;         // the scrolled area holding the picture box
    TFacsimilePictureBox* PB = nullptr;
    TFacsimileGuideLine* PHLine = nullptr;
    TFacsimileGuideLine* PVLine = nullptr;
    QLabel* LFileNotFound = nullptr;
    QMenu* PMImage = nullptr;
    QMenu* PMActivity = nullptr;
    QAction* FMarkRectanglesAction = nullptr;   // the picture menu's checked activities
    QAction* FMarkPolygonsAction = nullptr;
    QAction* FFindLinkAction = nullptr;
    QAction* FTranscribeAction = nullptr;       // in the picture menu
    QAction* FTranscribeActivityAction = nullptr;  // in the activity menu
    QWidget* CoolBarTranscribe = nullptr;       // "Transcribe to"
    QComboBox* CBTranscribeDatei = nullptr;
    QComboBox* CBTranscribeWnd = nullptr;
    QPushButton* BTranscribeTo = nullptr;
    QWidget* CoolBarTranscript = nullptr;       // "Transcription:"
    TQRXUnicodeEdit* ETranscript = nullptr;
    QPushButton* BTranscript = nullptr;
    QAction* FRulersAction = nullptr;
    QAction* FWritePhysAction = nullptr;
    std::vector<std::pair<QKeySequence, QAction*>> FKeyActions;  // the picture menu's keys
};
