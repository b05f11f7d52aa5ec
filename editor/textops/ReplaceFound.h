#pragma once

#include <QByteArray>
#include <cstdint>

class TDChild;
class TDCFile;

// Replacing the found selection of a document window by the program's
// replace data.
namespace ReplaceFound {

// Replaces the find (the selection while the data's Found flag holds) by
// the replace text, keeping the formats of the paragraph breaks it
// covers, then applies the replace formats and templates. A replace data
// without text but with a format only formats the find. False, with
// nothing changed, when there is no find to replace.
bool Replace(TDChild& W);

// "Replace again": the find replaced and the next one found. -1 no find
// to replace, 0 replaced but nothing further found, 1 replaced and found,
// 2 replaced but the search for the next one could not finish (the user
// has been told). After an empty find the next search passes over an
// empty match right after the replacement, which would never end.
int32_t ReplaceAgain(TDChild& W);

// The marked-up replacement R for the find N..M of part F with the
// paragraph tags of the find's breaks copied before R's CR LFs and each
// escaped caret before a digit turned into that siglum's tag.
QByteArray WithParagraphTags(TDCFile& F, int32_t N, int32_t M, QByteArray R);

}  // namespace ReplaceFound
