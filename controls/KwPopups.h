// KwPopups: the library's drop-down pieces: the lenient date and time text
// parsers that the date and time edit uses to turn typed text into a value.
#pragma once

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/System.h"

// A date from what a user typed: any separators, day and month without
// separators ("0312"), month names, a number above 12 taken as the day,
// missing parts taken from today. An empty text is the date 0. False (with
// Value 0) when the text names no existing date.
bool StrToDateEx(const AnsiString& S, TDateTime& Value);

// A time of day from what a user typed: any separators, "1230", 12-hour
// input with AM/PM markers; out-of-range parts are folded. False (with Value
// 0) when the text holds no number at all, so midnight and a failure differ.
bool StrToTimeEx(const AnsiString& S, TDateTime& Value);
// The same as a value alone: 0 for a text that is no time.
TDateTime StrToTimeEx(const AnsiString& S);
