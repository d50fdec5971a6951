// JSON string literals for the commands of kelvarinth-cli that print stored texts.
#pragma once

#include <QString>

#include <cstdio>
#include <string>

namespace kelvarinth::cli {

// The text as a quoted JSON string (UTF-8): quotes and backslashes escaped, control
// characters written as \uXXXX (\n, \r and \t in their short forms).
inline std::string ChaineJson(const QString& texte)
{
    std::string r = "\"";
    for (const char c : texte.toStdString()) {
        switch (c) {
        case '"': r += "\\\""; break;
        case '\\': r += "\\\\"; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\t': r += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char b[8];
                std::snprintf(b, sizeof b, "\\u%04x", static_cast<unsigned>(c));
                r += b;
            } else {
                r += c;
            }
        }
    }
    return r + "\"";
}

} // namespace kelvarinth::cli
