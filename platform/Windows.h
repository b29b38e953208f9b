// Windows: the operating-system layer in one include: handle and geometry types,
// the kernel part (clock, sleep, threads' message queues, serial port), GDI
// (device contexts and drawing objects), the window manager and its standard
// window classes.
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
// The standard window classes: their messages, styles and notifications.
#if __has_include("platform/EditControl.h")
#include "platform/EditControl.h"
#endif
#if __has_include("platform/ListBoxControl.h")
#include "platform/ListBoxControl.h"
#endif
#if __has_include("platform/ComboBoxControl.h")
#include "platform/ComboBoxControl.h"
#endif
#if __has_include("platform/ButtonControl.h")
#include "platform/ButtonControl.h"
#endif
#if __has_include("platform/ScrollBarControl.h")
#include "platform/ScrollBarControl.h"
#endif
