/*
 * Converts command arguments between the untyped LParam of a message and a variant that knows its
 * type. ArgFromLParam builds the variant by copying what the LParam points to, once IsNoPointer
 * has ruled out small values. The readers test which alternative is held and fall back to a
 * neutral value instead of throwing. ArgKind and ArgData describe one argument together, so their
 * visitors must agree on which alternatives carry data.
 */
#include "editor/window/TCommandArg.h"

namespace {

// Overload resolution picks the lambda of the exact type, so a bool does not land in the int32_t
// case, and a const auto& lambda takes just the types no other lambda names.
template <class... F>
struct TOverload : F... {
    using F::operator()...;
};
template <class... F>
TOverload(F...) -> TOverload<F...>;

}  // namespace

int32_t ArgInt(const TCommandArg& arg)
{
    if (const auto* n = std::get_if<int32_t>(&arg))
        return *n;
    if (const auto* b = std::get_if<bool>(&arg))
        return *b ? -1 : 0;
    return 0;
}

bool ArgBool(const TCommandArg& arg)
{
    return ArgInt(arg) != 0;
}

// Tells a real 0 from the fallback of ArgInt: the number 0 gives true here, a text gives false,
// though ArgInt reads both as 0.
bool ArgHasNumber(const TCommandArg& arg)
{
    return std::holds_alternative<int32_t>(arg) || std::holds_alternative<bool>(arg);
}

QString ArgString(const TCommandArg& arg)
{
    if (const auto* s = std::get_if<QString>(&arg))
        return *s;
    if (const auto* b = std::get_if<QByteArray>(&arg))
        return QString::fromUtf8(*b);
    return QString();
}

QByteArray ArgBytes(const TCommandArg& arg)
{
    if (const auto* b = std::get_if<QByteArray>(&arg))
        return *b;
    if (const auto* s = std::get_if<QString>(&arg))
        return s->toUtf8();
    return QByteArray();
}

TRepeatMsgTypen ArgKind(const TCommandArg& arg, bool templateName)
{
    // Without a catch-all lambda, a new alternative that converts to none of these types fails to
    // compile until it gets a kind.
    return std::visit(TOverload{
                          [](const std::monostate&) { return rm_None; },
                          [](int32_t) { return rm_None; },
                          [](bool) { return rm_None; },
                          [&](const QString&) { return templateName ? rm_ParaVorlage : rm_WideText; },
                          [](const QByteArray&) { return rm_Text; },
                          [](const TAbsatz&) { return rm_Absatz; },
                          [](const TSchrift&) { return rm_Schrift; },
                          [](const TAbschnitt&) { return rm_Abschnitt; },
                          [](const TChapter&) { return rm_Chapter; },
                          [](const TFootnote&) { return rm_Footnote; },
                          [](const TMargin&) { return rm_Margin; },
                      },
                      arg);
}

const void* ArgData(const TCommandArg& arg)
{
    // std::visit needs one return type from all lambdas, hence the spelled-out const void*.
    return std::visit(TOverload{
                          [](const std::monostate&) -> const void* { return nullptr; },
                          [](int32_t) -> const void* { return nullptr; },
                          [](bool) -> const void* { return nullptr; },
                          [](const QString& text) -> const void* { return text.utf16(); },
                          [](const QByteArray& text) -> const void* { return text.constData(); },
                          [](const auto& value) -> const void* { return &value; },
                      },
                      arg);
}

namespace {

// A number where a pointer belongs (a hand-written macro line) must not be
// followed: no object lies in the lowest 64 KiB, so such values read as
// no value at all.
bool IsNoPointer(intptr_t lParam)
{
    // The range is signed, so -1, a Boolean True sent as a number, is refused too; 65535 is
    // refused and 65536 is followed.
    return lParam >= -65536 && lParam < 65536;
}

template <class T>
TCommandArg RecordAt(intptr_t lParam)
{
    if (IsNoPointer(lParam)) {
        T empty;
        empty.Undefine();
        return empty;
    }
    return *reinterpret_cast<const T*>(lParam);
}

}  // namespace

TCommandArg ArgFromLParam(TArgForm form, intptr_t lParam)
{
    switch (form) {
    // Keeps the low 32 bits. A Boolean sent as -1 comes back as the number -1, which ArgBool still
    // reads as true.
    case TArgForm::Number: return int32_t(lParam);
    case TArgForm::WideText:
        // The fallback is an empty text, not monostate, so ArgKind still reports a text.
        return IsNoPointer(lParam) ? QString() : QString::fromUtf16(reinterpret_cast<const char16_t*>(lParam));
    case TArgForm::Text: return IsNoPointer(lParam) ? QByteArray() : QByteArray(reinterpret_cast<const char*>(lParam));
    case TArgForm::Absatz: return RecordAt<TAbsatz>(lParam);
    case TArgForm::Schrift: return RecordAt<TSchrift>(lParam);
    case TArgForm::Abschnitt: return RecordAt<TAbschnitt>(lParam);
    case TArgForm::Chapter: return RecordAt<TChapter>(lParam);
    case TArgForm::Footnote: return RecordAt<TFootnote>(lParam);
    case TArgForm::Margin: return RecordAt<TMargin>(lParam);
    }
    return std::monostate();
}

QString ArgText(const TCommandArg& arg)
{
    // The quotes keep the text '5' apart from the number 5.
    return std::visit(TOverload{
                          [](const std::monostate&) { return QString(); },
                          [](int32_t n) { return QString::number(n); },
                          [](bool b) { return QString(b ? "true" : "false"); },
                          [](const QString& s) { return "'" + s + "'"; },
                          [](const QByteArray& b) { return "'" + QString::fromUtf8(b) + "'"; },
                          [](const auto&) { return QString("format"); },
                      },
                      arg);
}
