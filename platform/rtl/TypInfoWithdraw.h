// TypInfoWithdraw: a published property that a class does not publish,
// although its parent does (a base publishing, for most of its descendants,
// what a few of them have no use for).
#pragma once

#include "platform/rtl/TypInfo.h"

// Called from Class's DescribeClass: Class and its descendants are described,
// and streamed, without the parent's property Name.
void WithdrawPublishedProperty(TClass Class, const AnsiString& Name);
