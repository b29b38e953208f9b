// The start-up of the units of the bar-based picture series, apart from their
// classes: the program's entry also sees the control library, whose bar style
// shares a name with the chart's.
#pragma once

void ImageBarInitialization();
void ImageBarFinalization();
void MyPointInitialization();
void MyPointFinalization();
