// The macro and its recorder.
#include "editor/macros/TRepeatMsg.h"

#include "editor/macros/TMacroState.h"
#include "platform/TAppContext.h"

TRepeatMsg::TRepeatMsg() : FRepMsg(std::make_unique<TMacroMsg>())
{
}

TRepeatMsg::~TRepeatMsg() = default;

TRepeatMsg& RepeatMsg()
{
    return TAppContext::Current().Global<TRepeatMsg>();
}

void TRepeatMsg::Clear()
{
    FFileName.clear();
    FMsgs.clear();
}

// The messages are cloned, so the two macros share none. The recording flag and the repeatable
// command stay this object's own.
void TRepeatMsg::AssignFrom(const TRepeatMsg& RM)
{
    // Clear would empty the source as well if both were the same object.
    if (&RM == this)
        return;
    Clear();
    FFileName = RM.FFileName;
    FRecordFor = RM.FRecordFor;
    for (const auto& M : RM.FMsgs)
        FMsgs.push_back(M->Clone());
}

std::unique_ptr<TRepeatMsg> TRepeatMsg::Clone() const
{
    auto copy = std::make_unique<TRepeatMsg>();
    copy->AssignFrom(*this);
    return copy;
}

void TRepeatMsg::AddMsg(std::unique_ptr<TMacroMsg> M)
{
    if (M)
        FMsgs.push_back(std::move(M));
}

const char16_t* TRepeatMsg::StrToData(const QString& S)
{
    return reinterpret_cast<const char16_t*>(S.utf16());
}

// ---- recording ----

void TRepeatMsg::RecordItem(uint32_t AMsg, uint32_t AWParam, TRepeatMsgTypen ATyp, const void* AData)
{
    if (FIsRecording && !MacroState().MacroExecuting)
        AddMsg(std::make_unique<TMacroMsg>(AMsg, AWParam, 0, ATyp, AData));
}

void TRepeatMsg::RecordItem(uint32_t AMsg, uint32_t AWParam, int32_t ALParam)
{
    if (FIsRecording && !MacroState().MacroExecuting)
        AddMsg(std::make_unique<TMacroMsg>(AMsg, AWParam, ALParam));
}

void TRepeatMsg::SetAndRecord(uint32_t AMsg, uint32_t AWParam, int32_t ALParam)
{
    if (!MacroState().MacroExecuting)
        FRepMsg->SetMsg(AMsg, AWParam, ALParam);
    RecordItem(AMsg, AWParam, ALParam);
}

void TRepeatMsg::SetAndRecord(uint32_t AMsg, uint32_t AWParam, TRepeatMsgTypen ATyp, const void* AData,
                              int32_t Exec)
{
    TMacroMsg message(AMsg, AWParam, 0);
    // Without a type or data the message stays a plain one with LParam 0.
    if (ATyp != rm_None && AData != nullptr)
        message.SetData(ATyp, AData);
    if (!MacroState().MacroExecuting)
        *FRepMsg = message;
    RecordItem(AMsg, AWParam, ATyp, AData);
    // The message itself, not the repeatable command: while a recorded
    // message is performed the repeatable command is an older one.
    if (Exec > 0)
        message.DoRepeat(Exec);
}

void TRepeatMsg::SetAndRecord(const TMacroMessage& AMsg)
{
    if (!MacroState().MacroExecuting)
        FRepMsg->SetMessage(AMsg);
    RecordItem(AMsg.Msg, AMsg.WParam, AMsg.LParam);
}

// With a client, the macro held so far is parked in PushNM and StopRecording brings it back.
// Without one it is dropped, and the recorded messages stay as the macro.
void TRepeatMsg::StartRecording(TMacroRecordClient* RF)
{
    if (RF != nullptr) {
        FRecordFor = RF;
        RF->PushNM = Clone();
        // Clone has copied the client pointer as well, which AssignFrom in StopRecording would
        // otherwise bring back.
        RF->PushNM->FRecordFor = nullptr;
    }
    Clear();
    FIsRecording = true;
    UpdateMacroCommands();
}

void TRepeatMsg::StopRecording()
{
    FIsRecording = false;
    if (TMacroRecordClient* client = FRecordFor) {
        // Taken out before the call, so that a StopRecording from within OnStopRecording does not
        // reach the client a second time.
        FRecordFor = nullptr;
        // The client has to take what it needs during this call: AssignFrom then replaces the
        // recorded messages with the parked ones.
        client->OnStopRecording(*this);
        if (client->PushNM) {
            AssignFrom(*client->PushNM);
            client->PushNM.reset();
        }
        FRecordFor = nullptr;
    }
    UpdateMacroCommands();
}
