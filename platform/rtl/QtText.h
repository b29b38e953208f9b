// QtText: an AnsiString (code page 1251) as Qt's text and back, for platform
// .cpp files only (never include it from a header). Characters code page
// 1251 lacks become "?", as AnsiString::FromUtf8 makes them.
#pragma once

#include "platform/rtl/System.h"

#include <QByteArray>
#include <QString>

#include <string_view>

inline QString ToQString(const AnsiString& s) { return QString::fromStdString(s.ToUtf8()); }

inline AnsiString FromQString(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    return AnsiString::FromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}
