#pragma once

#include <cstdint>

class TDCFile;

// A listener of part changes: a routine bound to its object, called with
// the part F, the positions N and M of the change and the length lPC of
// the new text. Two listeners name the same routine when their Routine
// pointers are equal, whatever their objects: each member function gets one
// trampoline, so the pointer identifies the code.
struct TDCFileNotifyProc {
    using TRoutine = void (*)(void* object, TDCFile& F, int32_t N, int32_t lPC, int32_t M);

    void* Object = nullptr;  // not owned
    TRoutine Routine = nullptr;

    // Binds Method of object: TDCFileNotifyProc::Of<&TMine::OnChange>(mine).
    template <auto Method, class C>
    static TDCFileNotifyProc Of(C& object)
    {
        return {&object, &Trampoline<Method, C>};
    }

    void operator()(TDCFile& F, int32_t N, int32_t lPC, int32_t M) const { Routine(Object, F, N, lPC, M); }

private:
    template <auto Method, class C>
    static void Trampoline(void* object, TDCFile& F, int32_t N, int32_t lPC, int32_t M)
    {
        (static_cast<C*>(object)->*Method)(F, N, lPC, M);
    }
};
