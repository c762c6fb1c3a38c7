// Records the call stack at every C++ throw, so that an error that reaches the
// application object can be reported with the stack where it began rather than
// the stack of the event loop that caught it.
//
// This replaces the C++ runtime's __cxa_throw for the program and forwards to
// the real one. Only raw return addresses are kept here; naming them happens
// later, and only when a report is made.
#include <dlfcn.h>
#include <execinfo.h>

#include <typeinfo>

namespace zorv::StackCleaner::throwtrace {
thread_local void *frames[64];
thread_local int count = 0;
} // namespace zorv::StackCleaner::throwtrace

namespace {
using CxaThrow = void (*)(void *, std::type_info *, void (*)(void *));
}

extern "C" [[noreturn]] void __cxa_throw(void *object, std::type_info *type, void (*destroy)(void *)) {
    using namespace zorv::StackCleaner::throwtrace;
    count = backtrace(frames, 64);
    static const auto real = reinterpret_cast<CxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
    real(object, type, destroy);
    __builtin_unreachable();
}
