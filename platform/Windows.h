// Windows: the operating-system layer in one include: handle and geometry types,
// the kernel part (clock, sleep, threads' message queues, serial port), GDI
// (device contexts and drawing objects), the window manager and its standard
// window classes.
#pragma once

#include "platform/rtl/WinTypes.h"
#include "platform/kernel/WinBase.h"
#include "platform/gdi/WinGdi.h"
#include "platform/win/WinUser.h"
// The standard window classes: their messages, styles and notifications.
#include "platform/stdwin/EditControl.h"
#include "platform/stdwin/ListBoxControl.h"
#include "platform/stdwin/ComboBoxControl.h"
#include "platform/stdwin/ButtonControl.h"
#include "platform/win/ScrollBarControl.h"
