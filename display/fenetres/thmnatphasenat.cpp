/*
 * Sets up the three phase-cycle windows as thin layers over TFmThmNatal's protected constructor.
 * Each passes its type (1, 2 or 3), the cycle bounds, and its caption and status texts, while the
 * natal constructor does the checks and the cast.
 */
#include "display/fenetres/thmnatphasenat.h"

namespace kelvarinth {

TFmThmNatPhaseNat::TFmThmNatPhaseNat(const PersonneTheme& etre, double debutCycle, double finCycle, HoteTheme* hote,
                                     QWidget* parent)
    : TFmThmNatPhaseNat(etre, 1, debutCycle, finCycle, QStringLiteral("Th. Natal"), QStringLiteral("Natal"), hote,
                        parent)
{
}

TFmThmNatPhaseNat::TFmThmNatPhaseNat(const PersonneTheme& etre, int typeTheme, double debutCycle, double finCycle,
                                     const QString& titre, const QString& barre, HoteTheme* hote, QWidget* parent)
    : TFmThmNatal(etre, typeTheme, debutCycle, finCycle, titre, barre, hote, parent)
{
    // Runs after the base constructor, so it replaces the name TFmThmNatal set; the derived
    // classes replace it again in turn. The renaming happens even when the cast failed.
    setObjectName(QStringLiteral("FmThmNatPhaseNat"));
}

TFmThmNatCycleNatTheo::TFmThmNatCycleNatTheo(const PersonneTheme& etre, double debutCycle, double finCycle,
                                             HoteTheme* hote, QWidget* parent)
    : TFmThmNatPhaseNat(etre, 2, debutCycle, finCycle,
                        QStringLiteral("Cycle théorique de phase Soli-Lunaire sur thème natal"),
                        QStringLiteral("Cyc. th. Soli-Lunaire"), hote, parent)
{
    setObjectName(QStringLiteral("FmThmNatCycleNatTheo"));
}

TFmThmNatCycleNatAppro::TFmThmNatCycleNatAppro(const PersonneTheme& etre, double debutCycle, double finCycle,
                                               HoteTheme* hote, QWidget* parent)
    : TFmThmNatPhaseNat(etre, 3, debutCycle, finCycle,
                        QStringLiteral("Cycle complet de phase Soli-Lunaire sur thème natal"),
                        QStringLiteral("Cycle Soli-Lunaire"), hote, parent)
{
    setObjectName(QStringLiteral("FmThmNatCycleNatAppro"));
}

} // namespace kelvarinth
