// ErrorBarUnit: the start-up and shut-down of the error, error bar and
// high-low series' unit, for programs that cannot include the bar series'
// header beside the control library (both name a TBarStyle).
#pragma once

void ErrorBarInitialization();
void ErrorBarFinalization();
