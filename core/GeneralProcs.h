#pragma once

#include "platform/TRect.h"

struct TAbsatz;

#include <QByteArray>
#include <QString>
#include <cstdint>

class TDateiFormatBasic;
struct TSchrift;

// Small services every layer uses: the busy cursor, the balance of the text
// caret, folders, option-string fields, three-state helpers, shell opening
// and the list of commands that change a document. The counters live in the
// application context; the screen cursor and the caret are reached through
// its user-interaction seam.

// Busy cursor. BeginBusy returns the new count; a count driven below 0 by
// surplus EndBusy calls starts again at 1.
int32_t BeginBusy();
void EndBusy();
bool SetBusyCursorIfBusy();  // sets the hourglass while busy
int32_t BusyCount();

// Holds the busy cursor while it lives, when On; exceptions give it back too.
class TBusyGuard {
public:
    explicit TBusyGuard(bool On = true) : FOn(On)
    {
        if (FOn)
            BeginBusy();
    }
    ~TBusyGuard()
    {
        if (FOn)
            EndBusy();
    }
    TBusyGuard(const TBusyGuard&) = delete;
    TBusyGuard& operator=(const TBusyGuard&) = delete;

private:
    bool FOn;
};

// The platform caret keeps its own show count; these keep a balance so that
// surplus hides or shows are made good by the next opposite call. False
// when the platform refused the call.
bool ShowCaretCounted(void* window);
bool HideCaretCounted(void* window);

// Folders, each with a trailing "/". Sub-folders are created on the way;
// creation errors are ignored.
QString GetProgramDir();
QString GetProgramSubDir(const QString& name);
// Inside the data folder when it exists, else inside the program folder.
QString GetAppDataSubDir(const QString& name);

// Option-string fields: "|" + key + value.
QByteArray ParamInt(const QByteArray& key, int32_t n);
QByteArray ParamByte(const QByteArray& key, uint8_t b);
// Fixed point with "." whatever the locale; decimals kept within 0..20.
QByteArray ParamFloat(const QByteArray& key, int32_t decimals, double x);
QByteArray ParamRect(const QByteArray& key, const TRect& r);  // left,top,right,bottom
// s as marked-up text with "|" escaped, so the field ends at the next bar.
QByteArray ParamText(const QByteArray& key, const QString& s);
// The letter-coded text of s relative to reference (nullptr: to nothing),
// with every format-string escape, so it holds neither "|" nor "\".
QByteArray ParamSchrift(const QByteArray& key, const TSchrift& s, TDateiFormatBasic* format,
                        const TSchrift* reference, int32_t tempId);
// True when the integer at the start of the value is greater than 0.
bool ParamToBool(const QByteArray& value);
bool ParamToBoolW(const QString& value);

// Values of key=value items: UTF-8, fully escaped. Decoding also turns "*",
// "?" and U+001F into "\", as older files stored backslashes.
QByteArray EncodeSettingValue(const QString& s);
QString DecodeSettingValue(const QByteArray& p);

// Check boxes with a third, undefined state: 0 clear, 1 set, 2 undefined.
int32_t TriStateOfInteger(int32_t v);
int32_t TriStateOfSmallInt(int16_t v);
int32_t TriStateOfByte(uint8_t v);
// Two bits per bit i of the words: 2 when undefined, else 1 set, 0 clear.
int32_t PackTriStateBits(uint16_t value, uint16_t defined);
void UnpackTriStateBits(int32_t packed, uint16_t& value, uint16_t& defined);

// The paragraph-format part for an area kind: inner margin (3) 1, outer
// margin (4) 2, anything else 0.
int32_t AreaToAbsatzPart(int32_t kind);
bool IsAsciiDigit(char16_t ch);
// Swaps when b is positive and below a, or when a is negative.
void OrderRange(int32_t& a, int32_t& b);
QByteArray SiglumDigitCode(uint8_t n);  // "{V\" + digit n mod 10 + "\V}"
QString SanitizeTemplateName(const QString& s);
// The bytes from (1-based) for count, with trailing escape carets and
// trailing cut UTF-8 sequences removed, so no escape or character is split.
QByteArray CopyAnsiUnsplit(const QByteArray& s, int32_t from, int32_t count);
// The first bytes of a UTF-8 text, at most max, ending on a character.
QByteArray CutOnCharacter(const QByteArray& text, int32_t max);
QString UnderscoreToSpace(const QString& s);

// A standard template that breaks the page before, keeps with the next
// paragraph or hides its text is rarely meant: asks, and on Yes clears
// those settings (page break and keep to 0, hidden to off).
void ConfirmDoubtfulFormat(TAbsatz& ab);
// ` name="#id"`, or empty when id is empty.
QString HashRefAttribute(const QString& name, const QString& id);

// Opens a URL or file through the shell seam; raises EQrxError with the
// string-table text ident when nothing could be opened.
bool OpenURL(const QString& s, int32_t ident);
// Opens an exported file with its associated program when the preference is on.
void OpenExportedFile(const QString& path);

// True for the command ids that change a document, which a locked part refuses.
bool IsModifyingCommand(int32_t id);
