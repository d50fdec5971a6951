// Stored colours to Qt colours, for QtGui code only (the settings library itself
// never includes this file and does not link QtGui).
#pragma once

#include "settings/couleur.h"

#include <QColor>
#include <QPalette>

namespace kelvarinth {

static_assert(int(GroupeCouleur::Actif) == QPalette::Active);
static_assert(int(GroupeCouleur::Desactive) == QPalette::Disabled);
static_assert(int(GroupeCouleur::Inactif) == QPalette::Inactive);
static_assert(int(RoleCouleur::WindowText) == QPalette::WindowText);
static_assert(int(RoleCouleur::Button) == QPalette::Button);
static_assert(int(RoleCouleur::Light) == QPalette::Light);
static_assert(int(RoleCouleur::Midlight) == QPalette::Midlight);
static_assert(int(RoleCouleur::Dark) == QPalette::Dark);
static_assert(int(RoleCouleur::Mid) == QPalette::Mid);
static_assert(int(RoleCouleur::Text) == QPalette::Text);
static_assert(int(RoleCouleur::BrightText) == QPalette::BrightText);
static_assert(int(RoleCouleur::ButtonText) == QPalette::ButtonText);
static_assert(int(RoleCouleur::Base) == QPalette::Base);
static_assert(int(RoleCouleur::Window) == QPalette::Window);
static_assert(int(RoleCouleur::Shadow) == QPalette::Shadow);
static_assert(int(RoleCouleur::Highlight) == QPalette::Highlight);
static_assert(int(RoleCouleur::HighlightedText) == QPalette::HighlightedText);
static_assert(int(RoleCouleur::Link) == QPalette::Link);
static_assert(int(RoleCouleur::LinkVisited) == QPalette::LinkVisited);
static_assert(int(RoleCouleur::AlternateBase) == QPalette::AlternateBase);
static_assert(int(RoleCouleur::ToolTipBase) == QPalette::ToolTipBase);
static_assert(int(RoleCouleur::ToolTipText) == QPalette::ToolTipText);
static_assert(int(RoleCouleur::PlaceholderText) == QPalette::PlaceholderText);

// The QColor of a stored colour: a plain colour as is, a system colour from the
// palette, clNone as a transparent colour; clDefault and values that are neither
// give siInconnue.
inline QColor VersQColor(TCouleur c, const QPalette& palette, const QColor& siInconnue = QColor())
{
    if (c.EstRvb())
        return QColor(c.Rouge(), c.Vert(), c.Bleu());
    if (c == clNone)
        return QColor(Qt::transparent);
    if (const auto role = RolePourCouleurSysteme(c))
        return palette.color(QPalette::ColorGroup(int(role->groupe)),
                             QPalette::ColorRole(int(role->role)));
    return siInconnue;
}

// The stored form of an opaque Qt colour (a picked colour is never a system colour).
inline TCouleur DepuisQColor(const QColor& q)
{
    const QColor rvb = q.toRgb();
    return TCouleur::Rvb(std::uint8_t(rvb.red()), std::uint8_t(rvb.green()), std::uint8_t(rvb.blue()));
}

} // namespace kelvarinth
