#pragma once

#include "plugins/HyphenatePlugin.h"

#include <QString>
#include <cstdint>

class THyphenation;

// The entry of every hyphenation mechanism: marks in PH (lS bytes) the
// units of S before which the word may break.
using THyphProc = THyphenateProc;

// Leaves PH as it is: every position the caller allows stays allowed.
void NoHyphenation(int32_t LangID, const char16_t* S, uint32_t lS, uint8_t* PH);

// One language's hyphenation: its settings (mechanism, files, hyphen
// character, minimum letter counts, automatic hyphenation) and its binding
// to a procedure, made on first use and dropped by Release. Mechanisms:
// 0 none, 1 plug-in library, 2 TeX pattern file, -1 dictionary found
// automatically. Made and owned by the service only; a definition whose
// mechanism becomes 0 is freed by the service.
class THyphenationDefinition {
public:
    static constexpr int32_t UnsetLangID = int32_t(0x80000001);
    static constexpr uint32_t DefaultHyphen = 45;

    ~THyphenationDefinition();
    THyphenationDefinition(const THyphenationDefinition&) = delete;
    THyphenationDefinition& operator=(const THyphenationDefinition&) = delete;

    int32_t Mechanism() const { return FMechanism; }
    // May free this definition (mechanism 0 of a listed one): touch it no more then.
    void SetMechanism(int32_t Value);
    bool Auto() const { return FAuto && HyphProc != NoHyphenation; }
    void SetAuto(bool value) { FAuto = value; }
    bool Loaded() const { return HyphProc != nullptr && HyphProc != NoHyphenation; }
    bool Works();

    const QString& Filename1() const { return FFileName1; }
    void SetFilename1(const QString& name) { FFileName1 = name; }
    const QString& Filename2() const { return FFileName2; }
    void SetFilename2(const QString& name) { FFileName2 = name; }
    int32_t MinBefore() const { return FMinBefore; }
    void SetMinBefore(int32_t n) { FMinBefore = n; }
    int32_t MinAfter() const { return FMinAfter; }
    void SetMinAfter(int32_t n) { FMinAfter = n; }
    int32_t Codepage() const { return FCodepage; }
    void SetCodepage(int32_t codePage) { FCodepage = codePage; }
    uint32_t HyphenationChar() const { return FHyphenationChar; }
    void SetHyphenationChar(uint32_t c) { FHyphenationChar = c; }

    // May free this definition, as SetMechanism does.
    void Read();
    void Write();
    // minBefore, minAfter: the letters kept before and after a break
    // (<= 0: the mechanism's own); the caller still applies them.
    void Hyphenate(const char16_t* S, uint32_t lS, uint8_t* PH, int32_t minBefore = 1, int32_t minAfter = 1);
    void Release();
    void Assign(const THyphenationDefinition& H);
    bool Equals(const THyphenationDefinition& H) const;

    int32_t LangID;
    int64_t TimeStamp;  // hyphenation clock, ms: made or last used

private:
    friend class THyphenation;
    THyphenationDefinition(THyphenation& owner, int32_t ALangID);
    void ResetSettings();
    void Bind();

    THyphenation& FOwner;
    int32_t FMechanism = 0;
    uint32_t FHyphenationChar = DefaultHyphen;  // 0: no visible hyphen
    int32_t FMinBefore = 0;                     // <= 0: the document's count
    int32_t FMinAfter = 0;
    QString FFileName1;  // library, pattern file or dictionary
    QString FFileName2;  // macro file of a pattern file
    int32_t FCodepage = -1;
    bool FAuto = false;
    THyphProc HyphProc = nullptr;  // null: not bound yet
    void* HDLL = nullptr;          // the loaded plug-in library
    bool FTeXBound = false;        // holds a reference of the pattern hyphenators
};
