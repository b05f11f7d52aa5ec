#pragma once

#include <QByteArrayView>
#include <cstdint>

// The RTF control words the reader and the writer know, in one fixed order:
// index 1 to 173 the standard words, 174 the program's own entry flag word.
// The writer names a word by its index, the reader finds the index of a name.
#define QRX_RTF_WORDS(X)                                                                                        \
    X(bullet) X(emdash) X(endash) X(ldblquote) X(line) X(lquote) X(page) X(par) X(rdblquote) X(rquote)       \
    X(sect) X(tab) X(colortbl) X(comment) X(fonttbl) X(footer) X(footnote) X(header) X(info) X(nextfile)     \
    X(pict) X(stylesheet) X(template_) X(facingp) X(margb) X(margl) X(margr) X(margt) X(paperh) X(paperw)   \
    X(pgnstart) X(widowctrl) X(colbreak) X(evenbreak) X(footery) X(headery) X(nobreak) X(oddbreak)          \
    X(pagebreak) X(pgncont) X(pgndec) X(pgnlcltr) X(pgnlcrm) X(pgnrestart) X(pgnstarts) X(pgnucltr)         \
    X(pgnucrm) X(pgnx) X(pgny) X(sbkcol) X(sbkeven) X(sbknone) X(sbkodd) X(sbkpage) X(sectd) X(titlepg)     \
    X(vertalb) X(vertalc) X(vertalj) X(vertalt) X(fi) X(li) X(pagebb) X(pard) X(qc) X(qj) X(ql) X(qr) X(ri) \
    X(sa) X(sb) X(sl) X(s) X(b) X(caps) X(dn) X(expnd) X(f) X(fs) X(i) X(plain) X(scaps) X(strike) X(ul)    \
    X(uld) X(uldb) X(ulnone) X(ulw) X(up) X(v) X(super) X(sub) X(footerl) X(footerr) X(headerl) X(headerr) \
    X(deff) X(headerf) X(field) X(mac) X(tx) X(tqr) X(tqc) X(tqdec) X(cs) X(xe) X(txe) X(rxe) X(bxe) X(ixe) \
    X(u) X(loch) X(hich) X(dbch) X(ansicpg) X(aftnrestart) X(expndtw) X(fcharset) X(atnid) X(annotation)   \
    X(red) X(green) X(blue) X(cf) X(widctlpar) X(nowidctlpar) X(keep) X(keepn) X(column) X(ftnstart) X(bin) \
    X(cols) X(colsr) X(colw) X(colsx) X(cell) X(row) X(lang) X(rtlch) X(ltrch) X(rtlpar) X(fldinst)         \
    X(fldrslt) X(sbasedon) X(ftnalt) X(ulth) X(ulthd) X(uldash) X(ulthdash) X(ulldash) X(ulthldash)         \
    X(uldashd) X(ulthdashd) X(uldashdd) X(ulthdashdd) X(ulwave) X(ulhwave) X(ululdbwave) X(tldot) X(tlhyph) \
    X(tlul) X(tb) X(af) X(zwnj) X(zwj) X(zwbo) X(zwnbo) X(uc) X(upr)      \
    X(ud) X(nestcell) X(nestrow) X(nonesttables)

// rw_template_ is the word "template" (a C++ keyword otherwise).
enum TRtfWord : int32_t {
    rw_None = 0,
#define QRX_RTF_WORD_ENUM(w) rw_##w,
    QRX_RTF_WORDS(QRX_RTF_WORD_ENUM)
#undef QRX_RTF_WORD_ENUM
    rw_qrxwflg,
    // Words the reader knows and the writer never writes: they take no
    // index of the writer's table.
    rw_alang,
};

constexpr int32_t RtfStandardWordCount = 173;
constexpr int32_t RtfFontSuffixCount = 7;

// The word of index 1 to 174; empty for any other index.
QByteArrayView RTFControlWord(int32_t index);
// The index of a control word's name; rw_None for a name not in the table.
TRtfWord RtfWordIndex(QByteArrayView name);
// The font-name suffixes of charset variants ("ce", "greek" ...), index 0 to 6.
QByteArrayView RtfFontSuffix(int32_t index);
