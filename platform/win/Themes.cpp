// Themes: the one theme-services object.
#include "platform/win/Themes.h"

TThemeServices* ThemeServices() {
    static TThemeServices services;
    return &services;
}
