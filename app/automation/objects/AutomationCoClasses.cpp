/*
 * Finds or makes the automation object of a document or window. The first request adopts a new
 * object into the current TAutoObjects list and notes it in the CoClass link; later requests
 * return the linked object until the link is cleared.
 */
#include "app/automation/objects/AutomationCoClasses.h"

#include "app/automation/TAutoObjects.h"
#include "app/automation/objects/TDocument.h"
#include "app/automation/objects/TTextWindow.h"
#include "document/TDatei.h"
#include "editor/maintext/TTxtWnd.h"

// Only automation objects are ever linked: a link names one.
TAutoObject* DocumentObjectOf(TDatei& D)
{
    if (D.CoClass.Get() != nullptr)
        return static_cast<TAutoObject*>(D.CoClass.Get());
    TAutoObjects* objects = TAutoObjects::Current();
    if (objects == nullptr)
        return nullptr;
    TAutoObject* made = objects->Adopt(std::make_unique<TDocument>(D));
    // Linked after Adopt has returned, so an exception while making or adopting the object leaves
    // the link empty.
    D.CoClass.Set(made);
    return made;
}

TAutoObject* WindowObjectOf(TDChild& W)
{
    if (W.CoClass.Get() != nullptr)
        return static_cast<TAutoObject*>(W.CoClass.Get());
    TAutoObjects* objects = TAutoObjects::Current();
    if (objects == nullptr)
        return nullptr;
    std::unique_ptr<TAutoObject> object;
    // W arrives as the base type, so its run-time type decides which object fits.
    if (dynamic_cast<TTxtWnd*>(&W) != nullptr)
        object = std::make_unique<TTextWindow>(&W);
    else
        object = std::make_unique<TWindow>(&W);
    TAutoObject* made = objects->Adopt(std::move(object));
    W.CoClass.Set(made);
    return made;
}

TAutoObject* AdoptAutoObject(std::unique_ptr<TAutoObject> object)
{
    TAutoObjects* objects = TAutoObjects::Current();
    // Without a list the object is destroyed on return, because the parameter owns it.
    return objects != nullptr ? objects->Adopt(std::move(object)) : nullptr;
}
