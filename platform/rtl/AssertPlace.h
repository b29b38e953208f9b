// AssertPlace: an assertion whose message tells where the check stands.
#pragma once

#include "platform/rtl/System.h"

#include <source_location>

// Raises EAssertionFailed when the condition is false, with the place of the
// check after the message: "message (Unit, line N)", the unit being the
// caller's source file without folder and extension.
void AssertAtPlace(bool condition, const AnsiString& message,
                   const std::source_location& place = std::source_location::current());
