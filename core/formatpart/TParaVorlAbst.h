#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <vector>

// The spacing between a paragraph of template ID1 and a following one of
// template ID2 (0 a part's own format), and the extra spacing allowed
// there; both in tenths of a point.
struct TParaVorlAbst {
    int32_t ID1 = 0;
    int32_t ID2 = 0;
    int32_t Abst = 0;
    int32_t maxAdd = 0;

    // The template ids are not merged.
    void TransferChanges(const TParaVorlAbst& old, const TParaVorlAbst& neu);

    // "1:" ID1 "|2:" ID2 "|S" Abst "|A" maxAdd for each entry, one "|"
    // sequence; an empty list is the empty text.
    static QByteArray ListToString(const std::vector<TParaVorlAbst>& entries);
    // The entries of a text in text order: "1:" starts an entry, a field
    // before the first "1:" is lost; entries with a negative id are
    // dropped, and a pair named again keeps its first place with its last
    // values. The format adds them with its own ordering.
    static std::vector<TParaVorlAbst> ListFromString(QByteArrayView text);

    bool operator==(const TParaVorlAbst&) const = default;
};
