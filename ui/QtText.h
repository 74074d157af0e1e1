#pragma once
// The core's 8-bit Windows-1252 text meets Qt's Unicode here and nowhere else.
#include <QString>
#include <string>

#include "model/DNDText.h"

inline QString ToQt(const std::string& text) {
  return QString::fromStdString(Cp1252ToUtf8(text));
}

inline std::string FromQt(const QString& text) {
  return Utf8ToCp1252(text.toStdString());
}
