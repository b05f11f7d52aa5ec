#pragma once

#include "layout/THeaderRefsData.h"

#include <QByteArray>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

class QIODevice;
class TDateiBasic;
class TTxtFile;

// The running-header state of the page being laid out, and the resolver of
// "{N" fields against it. The page layout fills the page state before it
// lays out a page's headers and keeps it in its page history through the
// stream form; outside page layout (FCatText nil) fields give placeholders.
// Chapter and line texts are marked-up UTF-8 in which byte 29 separates
// hierarchy levels. Positions are byte positions of the main text.
class THeaderRefs {
public:
    // One cached margin or command reference text.
    struct TStoreRef {
        int32_t ARes = INT_MAX;  // where the text was found; INT_MAX none
        int32_t APos = -1;       // page position searched for; -1 unset
        QByteArray Ref;
        QByteArray Res;
    };

    THeaderRefs();

    const QByteArray& GetKapitelSeite1(int32_t i) const;
    void SetKapitelSeite1(int32_t i, const QByteArray& value);
    // Every cache record found at or after A is reset.
    void Invalidate(int32_t A);
    // Page positions and the eight texts, little-endian.
    void WriteToStream(QIODevice& S) const;
    void ReadFromStream(QIODevice& S);
    // The text of the field whose parameter text is S, in document D (may
    // be nil), as marked-up text.
    void GetHeaderChapter(const QByteArray& S, TDateiBasic* D, QByteArray& Text);
    // How many fields were resolved so far: a line whose layout resolved
    // one shows state from outside its text (page, date, chapters).
    uint64_t FieldsResolved() const { return FFieldsResolved; }

    QByteArray FSeitenZiffer = "[P]";
    int32_t FnSeite = -1;  // -1 while unknown
    std::array<QByteArray, 4> FKapitelSeite1{"C1", "CE", "CN", "CEN"};
    QByteArray FKapitelSeite2 = "C2";
    QByteArray FKapitelZeile1 = "11";
    QByteArray FKapitelZeile1E = "123";
    QByteArray FKapitelZeile2 = "123";
    TTxtFile* FCatText = nullptr;  // not owned; nil outside page layout
    int32_t FALeftPage = 0;        // 0 or less: no left page
    int32_t FAPage = 0;
    int32_t FAPageEnd = 0;
    std::vector<TStoreRef> StoreRef;

private:
    uint64_t FFieldsResolved = 0;

    QByteArray PageNumber(const THeaderRefsData& d) const;
    QByteArray ChapterAndLine(const THeaderRefsData& d, TDateiBasic* D) const;
    QByteArray PageReference(const THeaderRefsData& d);
    QByteArray CurrentText(const THeaderRefsData& d, int32_t A, int32_t B, bool store);
    TStoreRef& Record(const QByteArray& ref);
    // The area opening (position of its "{") of the reference's kind that
    // matches nearest before A and not before limit, or first after A up to
    // limit; -1 none.
    int32_t FindBack(const THeaderRefsData& d, int32_t A, int32_t limit, QByteArray& text);
    int32_t FindForward(const THeaderRefsData& d, int32_t A, int32_t limit, QByteArray& text);
    bool Matches(const THeaderRefsData& d, int32_t open, QByteArray& text);
};

// The global instance, for every layout call that passes none.
THeaderRefs& HeaderRefs();
