#pragma once

#include <QByteArray>
#include <cstdint>
#include <memory>

class TDChild;
class TTextObject;

// The window's find, replace, tag and object operations the markup
// commands build on. The defaults are the program's own where it has
// them: the find step of the find data, replacing a find, the tag around
// the selection and the object at the selection. Tests install fakes.
class TWindowTextOps {
public:
    virtual ~TWindowTextOps() = default;

    // Replaces the found selection by the replace data; true when it did.
    virtual bool ReplaceFound(TDChild& W);
    // One find step from the caret, the hit selected: above 0 found, 0
    // nothing, below 0 interrupted. Without EmptyAtCaret an empty match
    // where the step starts is passed over.
    virtual int32_t FindFormat(TDChild& W, bool EmptyAtCaret);
    // Wraps N..M (N negative: the caret and the mark) in the tag Tag of
    // kind 0 (HTML) or 1 (TEI); true when inserted (its undo step closed).
    virtual bool InsertTag(TDChild& W, int32_t N, int32_t M, const QByteArray& Tag, int32_t Kind);
    // The position after the "{" of the object tag at or around the
    // selection; -1 none.
    virtual int32_t FindObjectRef(TDChild& W);
    // The in-text object that spans the selection or stands left of the
    // caret; null when none does.
    virtual std::unique_ptr<TTextObject> ObjectAtSelection(TDChild& W);

    static TWindowTextOps& Current();
    // Null puts the defaults back.
    static void Install(std::unique_ptr<TWindowTextOps> ops);
};
