/*
 * Builds the five natal lunation chart windows. Every class funnels into the protected constructor
 * with its lunation number k. That constructor reads settings type 11 + k and casts the chart
 * inside Preparer. Only when the cast succeeds does it set the caption and status texts and call
 * Initialiser. CreerThemeLunaison maps a number 0 .. 4 to the matching class, so the lunations
 * table can open any of them by index.
 */
#include "display/fenetres/thmlunaison.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"
#include "settings/chartsettings.h"

#include <stdexcept>

namespace kelvarinth {

namespace {

// Caption and status-bar label of one lunation, looked up by k.
struct TextesLunaison {
    const char* titre;
    const char* barre;
};

// Row k serves lunation k, so the order must match the k the constructors pass, row 0 being the
// new moon before the birth.
const TextesLunaison kTextes[NbLunaisons] = {
    {"Th. Lunaison Antérieure", "Lunaison ant."},
    {"Th. Première Lunaison", "1ère Lunaison"},
    {"Th. Deuxième Lunaison", "2ème Lunaison"},
    {"Th. Troisième Lunaison", "3ème Lunaison"},
    {"Th. Quatrième Lunaison", "4ème Lunaison"},
};

} // namespace

TFmThmLunaison0::TFmThmLunaison0(const PersonneTheme& etre, const LunaisonsNatales& lunaisons, HoteTheme* hote,
                                 QWidget* parent)
    : TFmThmLunaison0(etre, lunaisons, 0, hote, parent)
{
}

// k selects the settings, the texts and the lunation to cast, and is kept in lunaison_ for
// Lunaison().
TFmThmLunaison0::TFmThmLunaison0(const PersonneTheme& etre, const LunaisonsNatales& lunaisons, int k,
                                 HoteTheme* hote, QWidget* parent)
    : TFmThmAff(hote, parent), lunaison_(k)
{
    setObjectName(QStringLiteral("FmThmLunaison%1").arg(k));
    // Without a host, HoteAutonome() supplies the reference date.
    HoteTheme& h = hote ? *hote : HoteAutonome();
    // Settings types run 11 .. 15, so k = 2 reads type 13.
    th_.Reglages = LireParametresTheme(SourceReglagesReg(), 11 + k);
    th_.Affichage = AffichageTheme{};
    // Progressions are not offered on these charts.
    offreProgressions_ = false;
    // Both the reference date and the instant of the cast new moon are checked. A throw from any
    // of the three steps makes Preparer return false. The window then returns here with no caption
    // and without Initialiser.
    if (!Preparer([&] {
            VerifierDateCalculable(h.DateReference());
            InitThemeLunaison(th_, etre, lunaisons, k, h.DateReference());
            VerifierDateCalculable(TVersDateHeure(th_.SiecleTheme));
        }))
        return;
    const std::size_t i = static_cast<std::size_t>(k);
    // For example, k = 1 gives "Th. Première Lunaison de " followed by the display name.
    setWindowTitle(QString::fromUtf8(kTextes[i].titre) + QLatin1Char(' ') + QStringLiteral("de") + QLatin1Char(' ') +
                   NomAffiche(etre));
    // Age: whole years between the birth and the new moon (the table's lunation rule).
    const int age = static_cast<int>(AnneesEntieresEntre(th_.SiecleTheme, etre.SiecleNatal));
    // Status texts: the lunation label, the age, an empty third text, then the new moon's
    // universal instant at the natal place.
    DefinirTextesBarre(QString::fromUtf8(kTextes[i].barre), TexteAge(age), QString(),
                       TexteInstant(th_.SiecleTheme, etre.Natal));
    Initialiser();
}

TFmThmLunaison1::TFmThmLunaison1(const PersonneTheme& etre, const LunaisonsNatales& l, HoteTheme* hote,
                                 QWidget* parent)
    : TFmThmLunaison0(etre, l, 1, hote, parent)
{
}

TFmThmLunaison2::TFmThmLunaison2(const PersonneTheme& etre, const LunaisonsNatales& l, HoteTheme* hote,
                                 QWidget* parent)
    : TFmThmLunaison0(etre, l, 2, hote, parent)
{
}

TFmThmLunaison3::TFmThmLunaison3(const PersonneTheme& etre, const LunaisonsNatales& l, HoteTheme* hote,
                                 QWidget* parent)
    : TFmThmLunaison0(etre, l, 3, hote, parent)
{
}

TFmThmLunaison4::TFmThmLunaison4(const PersonneTheme& etre, const LunaisonsNatales& l, HoteTheme* hote,
                                 QWidget* parent)
    : TFmThmLunaison0(etre, l, 4, hote, parent)
{
}

// Only 0 .. 4 are accepted; any other k throws std::invalid_argument before any window is built. A
// returned window can still fail its cast, so callers check Valide().
TFmThmLunaison0* CreerThemeLunaison(int k, const PersonneTheme& etre, const LunaisonsNatales& lunaisons,
                                    HoteTheme* hote, QWidget* parent)
{
    switch (k) {
    case 0:
        return new TFmThmLunaison0(etre, lunaisons, hote, parent);
    case 1:
        return new TFmThmLunaison1(etre, lunaisons, hote, parent);
    case 2:
        return new TFmThmLunaison2(etre, lunaisons, hote, parent);
    case 3:
        return new TFmThmLunaison3(etre, lunaisons, hote, parent);
    case 4:
        return new TFmThmLunaison4(etre, lunaisons, hote, parent);
    default:
        throw std::invalid_argument("Numéro de lunaison hors de 0..4.");
    }
}

} // namespace kelvarinth
