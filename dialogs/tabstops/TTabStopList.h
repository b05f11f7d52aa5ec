#pragma once

#include "core/format/TAbsatzTeil.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// The working copy of a paragraph part's tab stops behind the "Tab Stops"
// dialog, in the dialog's terms: list lines, "Align" items (0 left, 1
// right, 2 centre, 3 vertical line) and "Fill" items (0 blank, 1 justify,
// 2 to 5 the characters of FillCharacters). The used slots always lie
// together at the front, so list line i is slot i. In a right-to-left
// paragraph left and right trade their captions, never their letters.
class TTabStopList {
public:
    static constexpr int32_t NoChoice = -1;
    static constexpr int32_t LimitTenthsMm = 20000;  // 200 cm, itself refused

    TTabStopList(const TAbsatzTeil& Part, bool DelTabs);

    const TAbsatzTeil& Part() const { return Abs; }
    bool IsRTL() const { return FRTL; }
    QStringList Lines() const;
    // The caption of "Align" item 0 and 1, with its accelerator.
    QString AlignCaption(int32_t Item) const;

    // A tab at the typed position (cm, the user's number format) of the
    // chosen kind and fill; false, changing nothing, when no kind is chosen
    // or the position is no number, not above 0 (0 is allowed for a vertical
    // line) or not below 200 cm. A vertical line takes no fill.
    bool Add(const QString& Position, int32_t AlignItem, int32_t FillItem);
    // Removes the stop of Line (DelTabs) or marks it deleted; the line to
    // select afterwards, -1 when the list is empty or Line is none.
    int32_t Delete(int32_t Line);

    // What a click on Line shows: its position, its "Align" item (NoChoice
    // for a deletion mark, which leaves the choice) and its "Fill" item.
    struct TChoice {
        QString Position;
        int32_t AlignItem = NoChoice;
        int32_t FillItem = 0;
    };
    TChoice Choice(int32_t Line) const;

    static char AlignLetter(int32_t Item);
    static char16_t FillOf(int32_t FillItem);

private:
    int32_t UsedCount() const;
    QString KindCaption(const TTab& Tab) const;
    QString FillSuffix(const TTab& Tab) const;

    TAbsatzTeil Abs;
    bool FDelTabs;
    bool FRTL;
};
