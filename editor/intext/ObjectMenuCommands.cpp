/*
 * Turns the command ids of the in-text objects' menus into the captions shown for them.
 * TObjPopupMenu calls it for items that are given by id alone; items added with a caption of their
 * own, such as margin templates and an embedded object's entries, do not come through here. A new
 * id that is to be listed by number needs a case in the switch.
 */
#include "editor/intext/ObjectMenuCommands.h"

#include <QCoreApplication>

namespace ObjectMenuCommands {

QString Caption(int32_t Command)
{
    // The ten object actions are numbered like the digit keys: 41140 gives (0 + 1) % 10 = "1",
    // 41148 gives "9", and 41149 gives 10 % 10 = "0".
    if (Command >= ObjectDo1 && Command <= ObjectDo0)
        return QString::number((Command - ObjectDo1 + 1) % 10);
    switch (Command) {
    // TObjPopupMenu tests for this id before it uses a caption and adds a real separator, so the
    // dash is not shown there.
    case Separator: return QStringLiteral("-");
    // In Qt menu texts the ampersand marks the next letter as the item's access key.
    case NormalText: return QStringLiteral("Change t&o normal text");
    case EditDeleteReference: return QStringLiteral("&Delete reference");
    case EditReference: return QStringLiteral("Format &reference...");
    case FindCrossReference: return QStringLiteral("Find cr&oss-reference");
    case SwapMargin: return QStringLiteral("Swap &margin");
    case EditCleanReference: return QStringLiteral("&Clean reference");
    case ObjectScale: return QStringLiteral("&Scale...");
    case ObjectCopy: return QStringLiteral("&Copy object");
    case FormatChapter: return QStringLiteral("Format &chapter...");
    case CopyFootnoteReference: return QStringLiteral("Copy &footnote reference");
    case FindReference: return QStringLiteral("Find reference");
    case FormatHeaderRef: return QStringLiteral("Edit header reference");
    case ShowSiglaGroups: return QStringLiteral("Show witnesses...");
    case ShowVariantGroups: return QStringLiteral("Show variants in witness groups...");
    case EditNumbering: return QStringLiteral("Edit numbering...");
    case CopyCounterReference: return QStringLiteral("Copy counter reference");
    case DeleteMargin: return QStringLiteral("Delete margin");
    case DeleteCommand: return QStringLiteral("Delete command");
    case DeleteChapter: return QStringLiteral("Delete chapter identifier");
    case ShiftReference: return QStringLiteral("Shift reference");
    case FormatIndex: return QStringLiteral("Edit index settings...");
    case UpdateIndex: return QStringLiteral("Update index");
    case MakeEditable: return QStringLiteral("Make editable");
    case CopyLink: return QStringLiteral("Copy link");
    case FormatBiblio: return QStringLiteral("Bibliography settings...");
    case UpdateBiblio: return QStringLiteral("Update bibliography");
    case BiblioSettings: return QStringLiteral("Bibliography items...");
    case DeleteField: return QStringLiteral("Delete field");
    case EditUndo: return QStringLiteral("&Undo");
    case EditCut: return QStringLiteral("Cu&t");
    case EditCopy: return QStringLiteral("&Copy");
    case EditPaste: return QStringLiteral("&Paste");
    // Ids from MarginTemplate upwards also end here, because their names belong to the document's
    // format.
    default: return QString();
    }
}

}  // namespace ObjectMenuCommands
