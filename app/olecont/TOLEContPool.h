#pragma once

#include "app/olecont/TQRXOLEContainer.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TDatei;
class TMainForm;
class TQRXObject;

// One container of the pool with what it lends: the document (none: the
// container is free), the object loaded in it, how often it is locked, its
// state at the last check and when it was last lent.
struct TOLECont {
    std::unique_ptr<TQRXOLEContainer> C;
    TDatei* D = nullptr;   // not owned; freed from here when the document goes
    int32_t ObjID = -1;    // id of the object in D's list; -1 none
    int32_t locked = 0;
    TQRXOLEContainer::TState LastState = TQRXOLEContainer::TState::Empty;
    uint64_t TimeStamp = 0;  // clock ms of the last lending
};

// The main window's small pool of embedded-object containers, at most
// MaxOLEConts, that document windows borrow to activate, edit or measure
// an object and give back afterwards. The first container is made with the
// pool; the others as borrowing needs them. A child of the main window.
class TOLEContPool : public QObject {
public:
    static constexpr int32_t MaxOLEConts = 4;
    // Makes container number n (1 for the first); may throw when it cannot.
    using TContainerMaker = std::function<std::unique_ptr<TQRXOLEContainer>(int32_t n)>;

    TOLEContPool(QObject* owner, TContainerMaker maker);

    // A container for Obj of D in C; NeuLaden tells whether it held
    // something else and must load Obj. False when it would have to load
    // but is open in its server or locked: the caller must not use it.
    bool GetOLECont(TDatei* D, const TQRXObject& Obj, bool& NeuLaden, TQRXOLEContainer*& C);
    void ReleaseOLECont(const TQRXOLEContainer* Cont);
    // Every container of D becomes free: D is going.
    void ReleaseOLEConts(const TDatei* D);
    void OLELockCont(const TQRXOLEContainer* Cont, bool Lock);
    // The embedded-object check: an object whose container the server
    // modified takes over its new extent, once. Skipped while the document
    // windows draw objects (OLEResizeAllowed off).
    void OnOleConResize();

    int32_t nOLECont() const { return int32_t(FNodes.size()); }
    const TOLECont& Node(int32_t i) const { return FNodes.at(size_t(i)); }

private:
    bool AddContainer();
    TOLECont* NodeOf(const TQRXOLEContainer* Cont);
    TOLECont* WalkForFreeOrHeld(const TDatei* D, int32_t objID);
    TOLECont& LeastRecentlyLent();
    static bool IsBusy(const TOLECont& node) { return node.locked > 0 || node.C->IsActive(); }
    static void TakeOverExtent(const TOLECont& node);

    TContainerMaker FMaker;
    std::vector<TOLECont> FNodes;  // in the order made
};

// The main window's pool, with the platform's containers, checked on every
// general-timer tick.
void MakeOLEContPool(TMainForm& form);
// The pool of that window; none before it is made.
TOLEContPool* OLEContPool(QWidget& form);
