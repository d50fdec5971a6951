// Colours as the settings store keeps them: 32-bit values 0x00BBGGRR (red in the
// low byte). Desktop system colours have the high byte 0xFF and their index in the
// low byte; clNone and clDefault are two distinguished values.
//
// This stays free of QtGui: a system colour is kept as its index, and the palette
// role it stands for is given here as plain numbers (RoleSysteme). The QtGui side
// turns them into QColor with settings/couleurpalette.h, which checks at compile
// time that these numbers are Qt's palette roles and groups.
#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace kelvarinth {

struct TCouleur {
    std::uint32_t valeur = 0;

    constexpr std::uint8_t Rouge() const { return valeur & 0xFF; }
    constexpr std::uint8_t Vert() const { return (valeur >> 8) & 0xFF; }
    constexpr std::uint8_t Bleu() const { return (valeur >> 16) & 0xFF; }
    constexpr bool EstSysteme() const { return (valeur & 0xFF000000u) == 0xFF000000u; }
    // Index of a system colour (meaningful only when EstSysteme()).
    constexpr int IndexSysteme() const { return int(valeur & 0xFF); }
    // A plain red/green/blue colour (high byte 0).
    constexpr bool EstRvb() const { return (valeur & 0xFF000000u) == 0; }

    static constexpr TCouleur Rvb(std::uint8_t r, std::uint8_t v, std::uint8_t b)
    {
        return TCouleur{std::uint32_t(r) | (std::uint32_t(v) << 8) | (std::uint32_t(b) << 16)};
    }

    friend constexpr bool operator==(TCouleur, TCouleur) = default;
};

inline constexpr TCouleur clBlack{0x00000000};
inline constexpr TCouleur clMaroon{0x00000080};
inline constexpr TCouleur clGreen{0x00008000};
inline constexpr TCouleur clOlive{0x00008080};
inline constexpr TCouleur clNavy{0x00800000};
inline constexpr TCouleur clPurple{0x00800080};
inline constexpr TCouleur clTeal{0x00808000};
inline constexpr TCouleur clGray{0x00808080};
inline constexpr TCouleur clSilver{0x00C0C0C0};
inline constexpr TCouleur clRed{0x000000FF};
inline constexpr TCouleur clLime{0x0000FF00};
inline constexpr TCouleur clYellow{0x0000FFFF};
inline constexpr TCouleur clBlue{0x00FF0000};
inline constexpr TCouleur clFuchsia{0x00FF00FF};
inline constexpr TCouleur clAqua{0x00FFFF00};
inline constexpr TCouleur clWhite{0x00FFFFFF};
inline constexpr TCouleur clMoneyGreen{0x00C0DCC0};
inline constexpr TCouleur clSkyBlue{0x00F0CAA6};
inline constexpr TCouleur clCream{0x00F0FBFF};
inline constexpr TCouleur clMedGray{0x00A4A0A0};
inline constexpr TCouleur clNone{0x1FFFFFFF};
inline constexpr TCouleur clDefault{0x20000000};
inline constexpr TCouleur clScrollBar{0xFF000000};
inline constexpr TCouleur clBackground{0xFF000001};
inline constexpr TCouleur clActiveCaption{0xFF000002};
inline constexpr TCouleur clInactiveCaption{0xFF000003};
inline constexpr TCouleur clMenu{0xFF000004};
inline constexpr TCouleur clWindow{0xFF000005};
inline constexpr TCouleur clWindowFrame{0xFF000006};
inline constexpr TCouleur clMenuText{0xFF000007};
inline constexpr TCouleur clWindowText{0xFF000008};
inline constexpr TCouleur clCaptionText{0xFF000009};
inline constexpr TCouleur clActiveBorder{0xFF00000A};
inline constexpr TCouleur clInactiveBorder{0xFF00000B};
inline constexpr TCouleur clAppWorkSpace{0xFF00000C};
inline constexpr TCouleur clHighlight{0xFF00000D};
inline constexpr TCouleur clHighlightText{0xFF00000E};
inline constexpr TCouleur clBtnFace{0xFF00000F};
inline constexpr TCouleur clBtnShadow{0xFF000010};
inline constexpr TCouleur clGrayText{0xFF000011};
inline constexpr TCouleur clBtnText{0xFF000012};
inline constexpr TCouleur clInactiveCaptionText{0xFF000013};
inline constexpr TCouleur clBtnHighlight{0xFF000014};
inline constexpr TCouleur cl3DDkShadow{0xFF000015};
inline constexpr TCouleur cl3DLight{0xFF000016};
inline constexpr TCouleur clInfoText{0xFF000017};
inline constexpr TCouleur clInfoBk{0xFF000018};
inline constexpr TCouleur clHotLight{0xFF00001A};
inline constexpr TCouleur clGradientActiveCaption{0xFF00001B};
inline constexpr TCouleur clGradientInactiveCaption{0xFF00001C};
inline constexpr TCouleur clMenuHighlight{0xFF00001D};
inline constexpr TCouleur clMenuBar{0xFF00001E};

// The standard identifier of a colour ("clGray"), or nothing.
std::optional<QString> IdentCouleur(TCouleur c);

// Stored text of a colour: its identifier, else "$" and 8 upper-case hex digits.
QString CouleurVersTexte(TCouleur c);

// Reads an identifier (exact spelling) or an integer literal: "$" or "0x" and 1 to 8
// hex digits, or a decimal number from -2147483648 to 4294967295 taken modulo 2^32.
// Surrounding blanks are ignored. Anything else gives nothing.
std::optional<TCouleur> TexteVersCouleur(QStringView texte);

// Palette role of a system colour, as numbers equal to QPalette::ColorGroup and
// QPalette::ColorRole (checked by settings/couleurpalette.h).
enum class GroupeCouleur : int { Actif = 0, Desactive = 1, Inactif = 2 };
enum class RoleCouleur : int {
    WindowText = 0, Button = 1, Light = 2, Midlight = 3, Dark = 4, Mid = 5, Text = 6,
    BrightText = 7, ButtonText = 8, Base = 9, Window = 10, Shadow = 11, Highlight = 12,
    HighlightedText = 13, Link = 14, LinkVisited = 15, AlternateBase = 16,
    ToolTipBase = 18, ToolTipText = 19, PlaceholderText = 20
};
struct RoleSysteme {
    GroupeCouleur groupe;
    RoleCouleur role;
};
// The role standing for system colour c, or nothing when c is not a known system colour.
std::optional<RoleSysteme> RolePourCouleurSysteme(TCouleur c);

} // namespace kelvarinth
