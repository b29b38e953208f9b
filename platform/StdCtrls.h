// StdCtrls: the class library's standard controls in one include: edits and
// memos, list boxes, combo boxes, buttons, check boxes, radio buttons, labels,
// group boxes and scroll bars. Each family lives in its own unit.
#pragma once

#include "platform/stdctrls/StdEdit.h"
#include "platform/stdctrls/StdListBox.h"
#include "platform/stdctrls/StdComboBox.h"
#include "platform/stdctrls/StdButtons.h"
#include "platform/stdctrls/StdScrollBar.h"
