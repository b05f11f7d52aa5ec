/*
 * Computes the index number for the text between two anchors of another document. GetUpdate takes
 * the anchor positions from the target's pagination, widens them to words, and lets the target's
 * main text work out the index and the field's own part write it. Everything about finding the
 * anchor and storing the parameters comes from the command reference.
 */
#include "editor/links/TCrossDocIndexReference.h"

#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "editor/intext/ObjectMenuCommands.h"
#include "editor/intext/TTOTReferences.h"
#include "editor/links/LinkFieldKinds.h"

const TFieldKind& TCrossDocIndexReference::Kind() const
{
    return LinkFieldKinds::Kind(3);
}

// Anchors in the wrong order give the placeholder; no answer at all leaves
// the content as it is.
void TCrossDocIndexReference::GetUpdate(bool, QByteArray& S)
{
    S.clear();
    TDatei* target = TargetDatei();
    TTxtFile* text = MainTextOf(target);
    if (text == nullptr || !target->Umbruch || F == nullptr)
        return;
    TUmbruchTag* UT = nullptr;
    if (!target->Umbruch->GetTagData(Tag, UT, true))
        return;
    // A missing second anchor, with A2 at -1, also fails the order test; equal positions pass.
    if (UT == nullptr || UT->A1 < 0 || UT->A2 < UT->A1) {
        S = Placeholder();
        return;
    }
    int32_t p11 = 0, p12 = 0, p21 = 0, p22 = 0;
    // Each position becomes a word number and then that word's two positions, so an anchor inside
    // a word stands for the whole word.
    text->Wort2Pos(text->Pos2Wort(UT->A1), p11, p12);
    text->Wort2Pos(text->Pos2Wort(UT->A2), p21, p22);
    F->IndexToStr(text->PossToIndex(p11, p12, p21, p22, text->ChapterAndLine), S);
}

bool TCrossDocIndexReference::DblClick()
{
    FindTarget();
    return true;
}

bool TCrossDocIndexReference::Popup(TDChild&, QPoint MousePos)
{
    std::vector<int32_t> items{ObjectMenuCommands::FindCrossReference};
    AppendEditTail(items);
    return ShowActionMenu(MousePos, items);
}
