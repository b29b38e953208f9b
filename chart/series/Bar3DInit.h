// Bar3DInit: the start-up of the bar 3D series' unit, apart from the class so
// that a program's unit table need not see the bar series' names.
#pragma once

// Registers the type in the series gallery.
void Bar3DInitialization();
void Bar3DFinalization();
