// AssertPlace: an assertion whose message tells where the check stands.
#pragma once

#include "platform/rtl/System.h"

// Raises EAssertionFailed when the condition is false, with the place of the
// check after the message: "message (Unit, line N)", the unit being the
// caller's source file without folder and extension.
// (The compilers' own place builtins: the standard's source location is not
// there with every library the sanitizer builds use.)
void AssertAtPlace(bool condition, const AnsiString& message, const char* file = __builtin_FILE(),
                   int line = __builtin_LINE());
