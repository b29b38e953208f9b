// The start-up of the units of the bar-based series (bar 3D, image bar, line
// point and bar join, error bars), apart from their classes: the program's
// entry also sees the control library, whose bar style shares a name with the
// chart's.
#pragma once

void Bar3DInitialization();
void Bar3DFinalization();
void ImageBarInitialization();
void ImageBarFinalization();
void MyPointInitialization();
void MyPointFinalization();
void ErrorBarInitialization();
void ErrorBarFinalization();
