#pragma once

#include <QStringList>

// Turns a C++ call stack into the readable lines of the bug report mail.
namespace zorv::StackCleaner {

// Demangled frame names of the current call stack, innermost first.
QStringList CaptureStack(int skipFrames = 0);

// Demangled frame names of the stack at the last throw on this thread, or an
// empty list when nothing was recorded.
QStringList LastThrowStack();

// One frame as a readable signature ("Sub Name( string, int32 )"), or an empty
// string for frames that are dropped: those without a signature and those of
// the program's entry and event loop.
QString CleanMangledFunction(const QString &frame);

// Every frame through CleanMangledFunction, keeping the non-empty results in order.
QStringList CleanStack(const QStringList &frames);

} // namespace zorv::StackCleaner
