// ClassList: the classes of the class registry as a list, for callers that
// walk every class a program can make by name.
#pragma once

#include "platform/rtl/TypInfo.h"

#include <vector>

// Every registered class, by name.
std::vector<TClass> GetRegisteredClasses();
