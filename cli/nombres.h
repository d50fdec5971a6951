// Decimal numbers typed on the command line. Read without the C library's locale and
// without exceptions: a number too large for a double is infinite (so that the range
// check that follows refuses it with its own message), one too small is zero.
#pragma once

#include <charconv>
#include <limits>
#include <optional>
#include <string>

namespace kelvarinth::cli {

// An optional sign, digits with at most one decimal point or comma, no exponent:
// "48.8667", "-73,98", "+2", ".5". Nothing when the text is not of that form.
inline std::optional<double> LitDecimal(const std::string& t)
{
    std::string s = t;
    bool negatif = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negatif = s[0] == '-';
        s.erase(0, 1);
    }
    bool chiffre = false, point = false, entierNonNul = false;
    for (char& c : s) {
        if (c >= '0' && c <= '9') {
            chiffre = true;
            if (!point && c != '0')
                entierNonNul = true;
        } else if ((c == '.' || c == ',') && !point) {
            c = '.';
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!chiffre)
        return std::nullopt;
    double v = 0.0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (r.ec == std::errc::result_out_of_range)
        v = entierNonNul ? std::numeric_limits<double>::infinity() : 0.0;
    else if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return std::nullopt;
    return negatif ? -v : v;
}

} // namespace kelvarinth::cli
