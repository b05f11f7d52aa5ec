#pragma once

#include "platform/TUserInteraction.h"

// Asks and tells the user through plain Qt message boxes, owned by the
// main window, and shows the busy cursor as the application's override
// cursor. Stands until the editor's own boxes and progress window exist;
// progress stays silent until then.
class TMessageBoxInteraction : public THeadlessInteraction {
public:
    int32_t MessageBox(const QString& text, const QString& caption, uint32_t flags) override;
    int32_t TimeOutBox(const QString& text, const QString& caption, uint32_t flags, uint32_t timeoutMs) override;
    bool InputBox(const QString& caption, const QString& prompt, QString& value) override;
    void Beep() override;
    void SetScreenCursor(TScreenCursor cursor) override;

private:
    bool FBusy = false;
};
