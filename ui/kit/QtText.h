#pragma once
// The core's 8-bit Windows-1252 text meets Qt's Unicode here and nowhere else.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <string>

#include "model/DNDText.h"

inline QString ToQt(const std::string& text) {
  return QString::fromStdString(Cp1252ToUtf8(text));
}

inline std::string FromQt(const QString& text) {
  return Utf8ToCp1252(text.toStdString());
}

// File paths cross into the core as the file system's own bytes.
inline std::string PathToCore(const QString& path) { return QFile::encodeName(path).toStdString(); }
inline QString PathFromCore(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// Adds the default extension when a chosen file name has none.
inline QString WithExtension(const QString& file, const QString& extension) {
  if (file.isEmpty() || !QFileInfo(file).suffix().isEmpty()) return file;
  return file + QLatin1Char('.') + extension;
}
