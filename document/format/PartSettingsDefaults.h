#pragma once

// The settings every part starts from before its own settings are read:
// the current defaults of each kind of part, in the part settings form.
namespace PartSettingsDefaults {

// Main text and header/footer.
#define QRX_WINDOW_SETTINGS "|WL-10000|WT-1|WR-1|WB-1|WO0|WZ200|WM0|W#0|WP1|N2|SS|ST^200a;^2013;^200a;|SC |21|FI>+|FN1"
#define QRX_ENTRY_SETTINGS                                                                                   \
    QRX_WINDOW_SETTINGS "|AM0|AP2|O0|]]|)^2004;|E|SE^_^_^2060;^2060;^'^#^2060;^2060;  "                        \
                        "|SL^2060;^2060;^2060;   |SN^_^2060;^2060;|T^200a;^2026;^200a;^!|P1|Q0|_0|(9|G0|J0"    \
                        "|DF0|DR0|LB0|LL0|LR300|LD20|LW1|B0|I0|Y0|FLb+^'i-|FRi+|H0|FF>+"

inline constexpr char Window[] = QRX_WINDOW_SETTINGS;
inline constexpr char Notes[] = QRX_ENTRY_SETTINGS "|AX0";
inline constexpr char Apparatus[] = QRX_ENTRY_SETTINGS "|AA0|M0|MV0|AH0|A(( )";

#undef QRX_ENTRY_SETTINGS
#undef QRX_WINDOW_SETTINGS

}  // namespace PartSettingsDefaults
