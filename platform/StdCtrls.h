// StdCtrls: the class library's standard controls in one include: edits and
// memos, list boxes, combo boxes, buttons, check boxes, radio buttons, labels,
// group boxes and scroll bars. Each family lives in its own unit.
#pragma once

#if __has_include("platform/StdEdit.h")
#include "platform/StdEdit.h"
#endif
#if __has_include("platform/StdListBox.h")
#include "platform/StdListBox.h"
#endif
#if __has_include("platform/StdComboBox.h")
#include "platform/StdComboBox.h"
#endif
#if __has_include("platform/StdButtons.h")
#include "platform/StdButtons.h"
#endif
#if __has_include("platform/StdScrollBar.h")
#include "platform/StdScrollBar.h"
#endif
