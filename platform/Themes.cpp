// Themes: the one theme-services object.
#include "platform/Themes.h"

TThemeServices* ThemeServices() {
    static TThemeServices services;
    return &services;
}
