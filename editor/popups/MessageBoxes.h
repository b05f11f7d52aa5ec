#pragma once

#include <QString>
#include <QVariantList>
#include <cstdint>

class QWidget;

// Message and input boxes whose texts come from the string table by id.
// They go through the user-interaction seam, so the command-line program
// answers them headless and tests record them; the owner names the window
// the box belongs to (none: the active window). Flags and results are the
// message-box values of platform/TUserInteraction.h. The message boxes
// hold a modal phase (platform/ModalCounts.h) while they are up, also when
// loading or formatting the text fails.
int32_t ResMessageBoxWnd(QWidget* owner, int32_t textId, int32_t captionId, uint32_t flags);
int32_t ResMessageBoxCtl(QWidget* control, int32_t textId, int32_t captionId, uint32_t flags);
// The text is the format of formatId filled from args (editor/FormatText.h);
// a format that does not fit its arguments throws EConvertError.
int32_t ResFmtMessageBoxWnd(QWidget* owner, int32_t formatId, int32_t captionId, uint32_t flags,
                            const QVariantList& args);
int32_t ResFmtMessageBoxCtl(QWidget* control, int32_t formatId, int32_t captionId, uint32_t flags,
                            const QVariantList& args);
// The self-closing box (TTimeOutDlg); its result when the time is up is the
// second button's when shown, else OK's.
int32_t ResFmtTimeOutMessageBox(QWidget* owner, int32_t formatId, int32_t captionId, uint32_t flags,
                                const QVariantList& args, int32_t timeOutMs);
// One edit with OK and Cancel: true when confirmed, text then holds the
// user's text (unchanged otherwise).
bool ResInputQuery(int32_t captionId, int32_t promptId, QString& text);
// The entered text, or defaultText when cancelled.
QString ResInputBox(int32_t captionId, int32_t promptId, const QString& defaultText);

// The platform message box itself, as the Qt user interaction shows it.
int32_t QtMessageBox(QWidget* owner, const QString& text, const QString& caption, uint32_t flags);
