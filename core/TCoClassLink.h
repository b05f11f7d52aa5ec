#pragma once

// What an editor object (a document, a document window) knows of the
// automation object that stands for it: only that it must be told when the
// editor object goes first. After that every member of the automation
// object does nothing and succeeds.
class TAutomationObjectBasic {
public:
    virtual void ObjectGone() = 0;

protected:
    ~TAutomationObjectBasic() = default;
};

// The editor object's link to its automation object (its CoClass). The link
// holds no reference: the automation object lives while its clients hold it
// and clears the link when it goes; the editor object calls Gone when it
// goes first.
class TCoClassLink {
public:
    TCoClassLink() = default;
    TCoClassLink(const TCoClassLink&) = delete;
    TCoClassLink& operator=(const TCoClassLink&) = delete;
    ~TCoClassLink() { Gone(); }

    TAutomationObjectBasic* Get() const { return FObject; }
    void Set(TAutomationObjectBasic* object) { FObject = object; }
    // The automation object went: the next request makes a new one.
    void Clear() { FObject = nullptr; }
    // The editor object goes: its automation object is told once.
    void Gone()
    {
        TAutomationObjectBasic* object = FObject;
        FObject = nullptr;
        if (object != nullptr)
            object->ObjectGone();
    }

private:
    TAutomationObjectBasic* FObject = nullptr;  // not owned
};
