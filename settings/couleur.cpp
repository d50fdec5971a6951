/*
 * Converts stored colour values to and from their text forms and maps desktop system colours to
 * palette roles. CouleurVersTexte and TexteVersCouleur both go through the Identifiants table, so
 * a colour written by one reads back as the same value through the other. The Roles table is
 * indexed by a system colour's index; RolePourCouleurSysteme reads it for the Qt side.
 */
#include "settings/couleur.h"

#include <array>
#include <utility>

namespace kelvarinth {

namespace {

// One row of the identifier table: the exact text written to and read from the store, and the
// value it names.
struct IdentValeur {
    const char* ident;
    TCouleur couleur;
};

// Standard identifiers; a value has at most one.
constexpr std::array<IdentValeur, 52> Identifiants{{
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen},
    {"clOlive", clOlive}, {"clNavy", clNavy}, {"clPurple", clPurple},
    {"clTeal", clTeal}, {"clGray", clGray}, {"clSilver", clSilver},
    {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
    {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua},
    {"clWhite", clWhite}, {"clMoneyGreen", clMoneyGreen}, {"clSkyBlue", clSkyBlue},
    {"clCream", clCream}, {"clMedGray", clMedGray}, {"clNone", clNone},
    {"clDefault", clDefault}, {"clScrollBar", clScrollBar}, {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption}, {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu}, {"clWindow", clWindow}, {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText}, {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText}, {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder}, {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow}, {"clGrayText", clGrayText},
    {"clBtnText", clBtnText}, {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight}, {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight}, {"clInfoText", clInfoText}, {"clInfoBk", clInfoBk},
    {"clHotLight", clHotLight}, {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clMenuHighlight", clMenuHighlight}, {"clMenuBar", clMenuBar},
}};

using G = GroupeCouleur;
using R = RoleCouleur;

// System colour index -> the palette entry that plays its part on this desktop.
// Index 25 has no system colour.
constexpr std::array<std::pair<bool, RoleSysteme>, 31> Roles{{
    {true, {G::Actif, R::Midlight}},         // 0 clScrollBar
    {true, {G::Actif, R::Dark}},             // 1 clBackground (desktop)
    {true, {G::Actif, R::Highlight}},        // 2 clActiveCaption
    {true, {G::Inactif, R::Highlight}},      // 3 clInactiveCaption
    {true, {G::Actif, R::Window}},           // 4 clMenu
    {true, {G::Actif, R::Base}},             // 5 clWindow
    {true, {G::Actif, R::Shadow}},           // 6 clWindowFrame
    {true, {G::Actif, R::WindowText}},       // 7 clMenuText
    {true, {G::Actif, R::Text}},             // 8 clWindowText
    {true, {G::Actif, R::HighlightedText}},  // 9 clCaptionText
    {true, {G::Actif, R::Window}},           // 10 clActiveBorder
    {true, {G::Inactif, R::Window}},         // 11 clInactiveBorder
    {true, {G::Actif, R::Dark}},             // 12 clAppWorkSpace
    {true, {G::Actif, R::Highlight}},        // 13 clHighlight
    {true, {G::Actif, R::HighlightedText}},  // 14 clHighlightText
    {true, {G::Actif, R::Button}},           // 15 clBtnFace
    {true, {G::Actif, R::Dark}},             // 16 clBtnShadow
    {true, {G::Desactive, R::Text}},         // 17 clGrayText
    {true, {G::Actif, R::ButtonText}},       // 18 clBtnText
    {true, {G::Inactif, R::HighlightedText}},// 19 clInactiveCaptionText
    {true, {G::Actif, R::Light}},            // 20 clBtnHighlight
    {true, {G::Actif, R::Shadow}},           // 21 cl3DDkShadow
    {true, {G::Actif, R::Midlight}},         // 22 cl3DLight
    {true, {G::Actif, R::ToolTipText}},      // 23 clInfoText
    {true, {G::Actif, R::ToolTipBase}},      // 24 clInfoBk
    {false, {G::Actif, R::Window}},          // 25 -
    {true, {G::Actif, R::Link}},             // 26 clHotLight
    {true, {G::Actif, R::Highlight}},        // 27 clGradientActiveCaption
    {true, {G::Inactif, R::Highlight}},      // 28 clGradientInactiveCaption
    {true, {G::Actif, R::Highlight}},        // 29 clMenuHighlight
    {true, {G::Actif, R::Window}},           // 30 clMenuBar
}};

// Value 0 to 15 of an ASCII hex digit in either case, or -1 for any other character, including
// non-ASCII digits.
int ChiffreHexa(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

std::optional<QString> IdentCouleur(TCouleur c)
{
    // Linear scan over the 52 rows; a value with no row, such as an ordinary RGB mix, gives
    // nothing.
    for (const auto& iv : Identifiants)
        if (iv.couleur == c)
            return QString::fromLatin1(iv.ident);
    return std::nullopt;
}

QString CouleurVersTexte(TCouleur c)
{
    if (auto ident = IdentCouleur(c))
        return *ident;
    // The whole string is upper-cased, so Rvb(0x12, 0x34, 0xAB), stored as 0x00AB3412, becomes
    // "$00AB3412"; identifiers never reach this line.
    return QStringLiteral("$%1").arg(c.valeur, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<TCouleur> TexteVersCouleur(QStringView texte)
{
    const QStringView t = texte.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Identifiers are tried before the numeric forms and match case-sensitively, so "clwhite"
    // falls through and then fails as a decimal.
    for (const auto& iv : Identifiants)
        if (t == QLatin1StringView(iv.ident))
            return iv.couleur;

    // Stays null when there is no hex prefix; "$" alone gives an empty but non-null view, which
    // the size check below rejects.
    QStringView chiffres;
    if (t.startsWith(u'$'))
        chiffres = t.mid(1);
    else if (t.startsWith(u"0x") || t.startsWith(u"0X"))
        chiffres = t.mid(2);
    if (!chiffres.isNull()) {
        // At most 8 digits keeps the result within 32 bits, so "$123456789" is refused rather than
        // silently truncated.
        if (chiffres.isEmpty() || chiffres.size() > 8)
            return std::nullopt;
        std::uint32_t v = 0;
        for (QChar c : chiffres) {
            const int d = ChiffreHexa(c);
            if (d < 0)
                return std::nullopt;
            // Each digit shifts the value one nibble left: "$1A" gives 0x1, then 0x1A.
            v = (v << 4) | std::uint32_t(d);
        }
        return TCouleur{v};
    }

    // Decimal, signed or not: the 32 bits of the value.
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok, 10);
    // Both signed and unsigned 32-bit ranges are accepted; "4294967296" is refused.
    if (!ok || n < -2147483648LL || n > 4294967295LL)
        return std::nullopt;
    // Negative values wrap: "-1" becomes 0xFFFFFFFF.
    return TCouleur{std::uint32_t(n)};
}

std::optional<RoleSysteme> RolePourCouleurSysteme(TCouleur c)
{
    if (!c.EstSysteme())
        return std::nullopt;
    // All 24 low bits form the index, not just the low byte, so 0xFF000100 gives index 256 and no
    // role, and "-1" gives 0xFFFFFF and no role.
    const std::uint32_t index = c.valeur & 0x00FFFFFFu;
    // Index 25 is flagged false in the table and yields nothing, like any index past 30.
    if (index >= Roles.size() || !Roles[index].first)
        return std::nullopt;
    return Roles[index].second;
}

} // namespace kelvarinth
