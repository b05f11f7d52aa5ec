#pragma once

#include <QSize>
#include <QString>
#include <cstdint>

// A container in which an embedded object runs live in its server, as the
// container pool sees it: its state, the modified flag the server sets when
// the user resized or edited the object, its caption and the object's
// extent. Live objects need OLE, which Linux lacks: the program's only
// container is TStandInOLEContainer; tests use a fake.
class TQRXOLEContainer {
public:
    enum class TState : uint8_t { Empty, Loaded, Running, Open, InPlaceActive, UIActive };

    virtual ~TQRXOLEContainer() = default;

    virtual TState State() const = 0;
    // Another object can be loaded into it now: not while it is open in its
    // server.
    virtual bool CanReload() const { return State() != TState::Open; }
    virtual bool Modified() const = 0;
    virtual void SetModified(bool modified) = 0;
    virtual void SetCaption(const QString& caption) = 0;
    // The extent of the object it holds, fine units (1/10000 mm).
    virtual QSize Extent() const = 0;

    // Running, open or active: the pool does not take it from its object.
    bool IsActive() const
    {
        const TState state = State();
        return state == TState::Running || state == TState::Open || state == TState::InPlaceActive ||
               state == TState::UIActive;
    }
};

// The container of this platform: it cannot hold a live object, so it
// never lets one be loaded (a borrow that must load answers false, as for
// an open container) and the object keeps showing its stand-in.
class TStandInOLEContainer : public TQRXOLEContainer {
public:
    TState State() const override { return TState::Empty; }
    bool CanReload() const override { return false; }
    bool Modified() const override { return false; }
    void SetModified(bool) override {}
    void SetCaption(const QString& caption) override { FCaption = caption; }
    QSize Extent() const override { return {}; }
    const QString& Caption() const { return FCaption; }

private:
    QString FCaption;
};
