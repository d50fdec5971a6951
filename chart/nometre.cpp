/*
 * Builds a person's display name: the three name parts are joined, then the UTF-8 text is decoded
 * to code points, lower-cased, raised at word starts and after hyphens and apostrophes, and
 * encoded back. Decode and Encode are the only bridge between bytes and code points; Minuscule and
 * Majuscule map single code points and return any they do not cover unchanged.
 */
#include "chart/nometre.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvarinth {

namespace {

std::string SansBlancsDebut(const std::string& s)
{
    const std::size_t i = s.find_first_not_of(' ');
    return i == std::string::npos ? std::string() : s.substr(i);
}

std::vector<char32_t> Decode(const std::string& s)
{
    std::vector<char32_t> r;
    r.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes the lead byte announces (0, 1, 2 or 3), or -1 for
        // a continuation byte or an invalid lead. The bounds test refuses a sequence whose last
        // byte would lie past the end, such as a two-byte lead as the final byte.
        int n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (n < 0 || i + static_cast<std::size_t>(n) >= s.size()) {
            // A byte that starts no valid sequence passes through unchanged.
            r.push_back(c);
            ++i;
            continue;
        }
        char32_t cp = n == 0 ? c : n == 1 ? (c & 0x1F) : n == 2 ? (c & 0x0F) : (c & 0x07);
        bool valide = true;
        for (int k = 1; k <= n; ++k) {
            const auto suite = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((suite & 0xC0) != 0x80) {
                valide = false;
                break;
            }
            // Each continuation adds its low six bits: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
            cp = (cp << 6) | (suite & 0x3F);
        }
        if (!valide) {
            // Only the lead byte is passed through, and decoding resumes at the very next byte, so
            // the continuation bytes are examined again on their own.
            r.push_back(c);
            ++i;
            continue;
        }
        r.push_back(cp);
        i += static_cast<std::size_t>(n) + 1;
    }
    return r;
}

std::string Encode(const std::vector<char32_t>& cps)
{
    std::string r;
    r.reserve(cps.size());
    for (char32_t c : cps) {
        if (c < 0x80) {
            r += static_cast<char>(c);
        } else if (c < 0x800) {
            r += static_cast<char>(0xC0 | (c >> 6));
            r += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            r += static_cast<char>(0xE0 | (c >> 12));
            r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            r += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            r += static_cast<char>(0xF0 | (c >> 18));
            r += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            r += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return r;
}

// Latin Extended-A pairs: upper case on even code points, except in the two runs where
// the upper case letter is the odd one.
bool MajusculeImpaireEtenduA(char32_t c)
{
    return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
}

char32_t Minuscule(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if (c == 0x178)
        return 0xFF;
    // Extended-A letters pair up one code point apart; the excluded code points are returned
    // unchanged. Example: 0x100 is even and outside the odd runs, so it maps to 0x101; 0x139 is
    // odd inside a run, so it maps to 0x13A.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        const bool impaire = (c & 1) != 0;
        if (MajusculeImpaireEtenduA(c))
            return impaire ? c + 1 : c;
        return impaire ? c : c + 1;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return c + 0x20;
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    // These sit 0x50 below their lower-case forms, while the main Cyrillic alphabet above sits
    // 0x20 below.
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

char32_t Majuscule(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        const bool impaire = (c & 1) != 0;
        if (MajusculeImpaireEtenduA(c))
            return impaire ? c : c - 1;
        return impaire ? c - 1 : c;
    }
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return c - 0x20;
    if (c == 0x3C2) // final sigma
        return 0x3A3;
    if (c >= 0x430 && c <= 0x44F)
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    return c;
}

} // namespace

std::string JointPreNomPsd(const std::string& prenom, const std::string& nom, const std::string& pseudo)
{
    // Example: ("Ann", "", "X") gives "Ann " + "" + "X" = "Ann X", since " " has no non-blank and
    // becomes empty.
    std::string t = SansBlancsDebut(prenom + ' ') + SansBlancsDebut(nom + ' ') + pseudo;
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    return t;
}

std::string CapitaliseNomUtf8(const std::string& texte)
{
    std::vector<char32_t> r = Decode(texte);
    // Lowering everything first means letters after a word's first stay lower even when typed in
    // capitals: "ABC" becomes "Abc".
    for (char32_t& c : r)
        c = Minuscule(c);
    bool debutMot = true;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const char32_t c = r[i];
        if (c == U' ') {
            debutMot = true;
            continue;
        }
        if (debutMot) {
            r[i] = Majuscule(c);
            debutMot = false;
        }
        // The test uses c as it was before raising, and the character after the mark is raised
        // directly: "a-b" gives "A-B"; a blank there is left unchanged by Majuscule.
        if ((c == U'-' || c == U'\'') && i + 1 < r.size())
            r[i + 1] = Majuscule(r[i + 1]);
    }
    return Encode(r);
}

std::string NomAffichage(const PersonneTheme& p)
{
    return CapitaliseNomUtf8(JointPreNomPsd(p.Prenom, p.Nom, p.Pseudo));
}

} // namespace kelvarinth
