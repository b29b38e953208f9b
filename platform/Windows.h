// Windows: the operating-system layer in one include: handle and geometry types,
// the kernel part (clock, sleep, threads' message queues, serial port), GDI
// (device contexts and drawing objects) and the window manager.
#pragma once

#include "platform/WinTypes.h"
#if __has_include("platform/WinBase.h")
#include "platform/WinBase.h"
#endif
#if __has_include("platform/WinGdi.h")
#include "platform/WinGdi.h"
#endif
#if __has_include("platform/WinUser.h")
#include "platform/WinUser.h"
#endif
