#pragma once

#include "core/TQRXMainBasic.h"
#include "core/format/TAbsatz.h"
#include "core/format/TMargin.h"
#include "core/format/TSchrift.h"
#include "core/sections/TAbschnitt.h"
#include "core/sections/TChapter.h"
#include "core/sections/TFootnote.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>

// The argument of a command sent to a document window (the LParam of the
// message): nothing, a number, a Boolean, a text, a marked-up 8-bit text,
// or a format, section, chapter, footnote or margin record. Menus send
// numbers; tool windows, automation and macro playback send the rest.
using TCommandArg = std::variant<std::monostate, int32_t, bool, QString, QByteArray, TAbsatz, TSchrift, TAbschnitt,
                                 TChapter, TFootnote, TMargin>;

// The number of the argument: a Boolean True travels as -1, as automation
// passes it; anything but a number or a Boolean reads as 0.
int32_t ArgInt(const TCommandArg& arg);
// True for a Boolean True or a number other than 0.
bool ArgBool(const TCommandArg& arg);
// A text, or a marked-up text read as UTF-8; empty otherwise.
QString ArgString(const TCommandArg& arg);
// A marked-up text, or a text in UTF-8; empty otherwise.
QByteArray ArgBytes(const TCommandArg& arg);
bool ArgHasNumber(const TCommandArg& arg);

// How the recorder keeps the argument: the data kind and a pointer to the
// value (zero-terminated UTF-16 for a text, zero-terminated 8-bit for a
// marked-up text, the record otherwise), valid while arg lives; rm_None for
// numbers and Booleans, which travel as LParam. A text is a template name
// for the ids that take one (rm_ParaVorlage).
TRepeatMsgTypen ArgKind(const TCommandArg& arg, bool templateName);
const void* ArgData(const TCommandArg& arg);

// What an LParam holds, by command id: a number, or a pointer to
// zero-terminated UTF-16, zero-terminated 8-bit text or a record.
enum class TArgForm : uint8_t { Number, WideText, Text, Absatz, Schrift, Abschnitt, Chapter, Footnote, Margin };
// The argument an LParam of that form carries; a null pointer, or a small
// number where a pointer belongs, gives an empty text or an undefined record.
TCommandArg ArgFromLParam(TArgForm form, intptr_t lParam);
// A short form for logs and tests: "", "5", "true", "'text'", "format".
QString ArgText(const TCommandArg& arg);
