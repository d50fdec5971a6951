/*
 * Builds lunar return windows from a source chart. The protected constructor picks the return type
 * from the source's chart type, sets the return switches and searches the return inside Preparer.
 * It then writes the captions for the composite, soli-lunar or natal variant. The public
 * constructor searches from the host's reference date with moving rings. The next and previous
 * return windows reuse the protected constructor with other dates.
 */
#include "display/fenetres/thmrvlunactupop.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "data/dateformats.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"

namespace kelvarinth {

QString TexteDateCourte(double dateHeure)
{
    return QDateTimeDepuis(dateHeure).date().toString(FormatDateCourte());
}

TFmThmRvLunActuPop::TFmThmRvLunActuPop(const Theme& source, HoteTheme* hote, QWidget* parent)
    : TFmThmRvLunActuPop(source, (hote ? *hote : HoteAutonome()).DateReference(), true, hote, parent)
{
}

TFmThmRvLunActuPop::TFmThmRvLunActuPop(const Theme& source, double dateTravail, bool anneaux, HoteTheme* hote,
                                       QWidget* parent)
    : TFmThmAff(hote, parent)
{
    setObjectName(QStringLiteral("FmThmRvLunActuPop"));
    // A result of 42 means composite and 8 means soli-lunar; any other result is captioned as a
    // natal lunar return.
    const int type = TypeRevolutionLunaire(source.TypeTheme);
    ReglerRevolution(type, anneaux);
    if (!Preparer([&] {
            VerifierDateCalculable(dateTravail);
            InitRevolutionLunaire(th_, source, dateTravail);
            // The found return's own instant is checked too, not only the starting date.
            VerifierDateCalculable(TVersDateHeure(th_.SiecleTheme));
        }))
        return;
    const QString date = TexteDateCourte(TVersDateHeure(th_.SiecleTheme));
    const QString de = QLatin1Char(' ') + QStringLiteral("de") + QLatin1Char(' ');
    // The composite return is placed at the first person's residence; the others at the person's
    // own residence.
    const QString instant = TexteInstant(th_.SiecleTheme, type == 42 ? th_.EtreA.Residence : th_.Etre.Residence);
    if (type == 42) {
        setWindowTitle(QStringLiteral("Rv. Lunaire/composite") + QLatin1Char(' ') + date + de +
                       NomAffiche(th_.EtreA) + QLatin1Char(' ') + QStringLiteral("et") + QLatin1Char(' ') +
                       NomAffiche(th_.EtreB));
        // Two persons: no age.
        DefinirTextesBarre(QStringLiteral("Lunaire/composite"), QString(), QString(), instant);
    } else if (type == 8) {
        // The year of the solar return it belongs to, in parentheses.
        const QString annee = QLatin1Char('(') + QString::number(th_.AnneeSource) + QLatin1Char(')');
        // An AnneeSource of N gives "Rv. Soli-Lunaire(N)", with no space before the parenthesis.
        setWindowTitle(QStringLiteral("Rv. Soli-Lunaire") + annee + QLatin1Char(' ') + date + de +
                       NomAffiche(th_.Etre));
        DefinirTextesBarre(QStringLiteral("Soli-Lunaire") + annee, TexteAge(AgeTravail()), QString(), instant);
    } else {
        setWindowTitle(QStringLiteral("Rv. Lunaire/natal") + QLatin1Char(' ') + date + de + NomAffiche(th_.Etre));
        DefinirTextesBarre(QStringLiteral("Lunaire/natal"), TexteAge(AgeTravail()), QString(), instant);
    }
    Initialiser();
}

} // namespace kelvarinth
