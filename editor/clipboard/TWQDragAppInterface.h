#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QStringList>
#include <cstdint>
#include <functional>

class QDrag;
class QWidget;
class TWQDragAppInterface;

// The data of a running drag: it offers the adapter's formats and asks the
// adapter for a format's data only when a target reads it.
class TWQDragDataObject : public QMimeData {
public:
    explicit TWQDragDataObject(TWQDragAppInterface& app) : FDragAppInterface(&app) {}
    QStringList formats() const override;
    bool hasFormat(const QString& format) const override;
    // The adapter goes before the data when the drag outlives its window.
    void Detach() { FDragAppInterface = nullptr; }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override;

private:
    TWQDragAppInterface* FDragAppInterface;  // not owned
};

// A window as a drag source: subclasses name the formats they offer and
// render each on request.
class TWQDragAppInterface {
public:
    explicit TWQDragAppInterface(QWidget* AOwner) : FOwnerForm(AOwner) {}
    virtual ~TWQDragAppInterface();

    // Runs the modal drag loop with the allowed effects; true when the data
    // was dropped, with the effect the target chose in dwEffect.
    bool DoDragDrop(uint32_t dwOKEffects, uint32_t& dwEffect);

    virtual QStringList FormatEtc() const = 0;
    virtual bool QueryGetData(const QString& format) const { return FormatEtc().contains(format); }
    virtual QByteArray GetData(const QString& format) = 0;
    // Sets the drag's cursors; the base leaves the default ones.
    virtual void GiveFeedback(QDrag& drag) {}

protected:
    QWidget* FOwnerForm;  // not owned

private:
    TWQDragDataObject* FData = nullptr;  // owned by the running drag
};

// The modal drag loop: the effect chosen by the target, none when the drag
// was cancelled. Empty: the window system's loop; tests put one that drops
// where they want.
struct TDragLoop {
    std::function<uint32_t(TWQDragDataObject& data, uint32_t okEffects)> Run;
};
TDragLoop& DragLoop();
