#pragma once

#include <QLabel>
#include <QString>

class QFontMetrics;

// A label that shows a file's path. When the path is wider than the label,
// the middle of its folders gives way to an ellipsis, so that the start of
// the path and the whole file name stay readable; the tool tip holds the
// path in full (or another form of it, e.g. absolute).
class TPathLabel : public QLabel {
    Q_OBJECT
public:
    explicit TPathLabel(QWidget* parent = nullptr);

    QString Path() const { return FPath; }
    // Tip is the tool tip's text, the path itself when empty.
    void SetPath(const QString& path, const QString& tip = QString());

    // The path as it fits into width pixels: as it stands when it fits, else
    // its folders cut short before the file name, else elided in the middle.
    static QString ElidedPath(const QFontMetrics& metrics, const QString& path, int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowPath();

    QString FPath;
};
