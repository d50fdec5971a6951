/*
 * Converts database person records into the chart's PersonneTheme and formats their names, birth
 * data and places. TFmThmNatal then builds the natal-family windows from that data. The public
 * constructor casts type 0 directly. The protected one, used by the phase windows, checks the
 * cycle dates and casts a phase chart inside Preparer. Both end with the caption, the status texts
 * and Initialiser.
 */
#include "display/fenetres/thmnatal.h"

#include "calc/timeangles.h"
#include "chart/derives.h"
#include "data/calcfields.h"
#include "data/dateformats.h"
#include "data/records.h"
#include "display/fenetres/hotetheme.h"
#include "settings/chartsettings.h"

namespace kelvarinth {

namespace {

// Copies the place fields into std::string, the form the chart stores.
CoordonneesLieu LieuEtre(const QString& lat, bool nord, const QString& lon, bool est, const QString& pays,
                     const QString& ville)
{
    CoordonneesLieu c;
    c.Latitude = lat.toStdString();
    c.LatNord = nord;
    c.Longitude = lon.toStdString();
    c.LongEst = est;
    c.Pays = pays.toStdString();
    c.Ville = ville.toStdString();
    return c;
}

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

PersonneTheme PersonneDepuisEtre(const Etre& e)
{
    PersonneTheme p;
    p.IdEtre = e.IdEtre;
    p.Nom = e.Nom.toStdString();
    p.Prenom = e.Prenom.toStdString();
    p.Pseudo = e.Pseudo.toStdString();
    p.Sexe = e.Sexe.toStdString();
    p.TpsUniversel = DateHeureDepuis(e.TpsUniversel);
    p.TpsLegalConnu = e.TpsLegal.isValid();
    // An invalid legal time is stored as 0.0, and TpsLegalConnu tells readers to ignore it.
    p.TpsLegal = p.TpsLegalConnu ? DateHeureDepuis(e.TpsLegal) : 0.0;
    // Julian centuries from J2000: a Julian day of JJ2000 + 36525 gives 1.0. Without a stored
    // Julian day, the value is derived from the universal time.
    p.SiecleNatal = e.JourJulien ? (*e.JourJulien - JJ2000) / 36525.0 : DateHeureVersT(p.TpsUniversel);
    p.Natal = LieuEtre(e.NatLatitude, e.NatLatNord, e.NatLongitude, e.NatLongEst, e.NatPays, e.NatVille);
    // The Rev* fields fill the residence, which the return charts use.
    p.Residence = LieuEtre(e.RevLatitude, e.RevLatNord, e.RevLongitude, e.RevLongEst, e.RevPays, e.RevVille);
    return p;
}

QString NomAffiche(const PersonneTheme& p)
{
    return CapitaliseNom(PreNomPsd(Q(p.Prenom), Q(p.Nom), Q(p.Pseudo)));
}

namespace {

// Compact latitude, then longitude. On any std::exception from the formatters, the raw stored
// strings are joined instead.
QString TexteLieu(const CoordonneesLieu& lieu)
{
    try {
        return Q(TexteLatitudeCompactee(lieu.Latitude, lieu.LatNord)) + QLatin1Char(' ') +
               Q(TexteLongitudeCompactee(lieu.Longitude, lieu.LongEst));
    } catch (const std::exception&) {
        // A place the database could not read shows as stored.
        return Q(lieu.Latitude) + QLatin1Char(' ') + Q(lieu.Longitude);
    }
}

} // namespace

QString TexteNaissance(const PersonneTheme& p)
{
    QString t;
    if (p.TpsLegalConnu)
        t = TexteDateHeure(QDateTimeDepuis(p.TpsLegal)) + QLatin1Char(' ');
    // The universal time always appears, in parentheses, followed by two spaces before the place.
    t += QLatin1Char('(') + TexteDateHeure(QDateTimeDepuis(p.TpsUniversel)) + QStringLiteral(")  ");
    return t + TexteLieu(p.Natal);
}

QString TexteInstant(double siecle, const CoordonneesLieu& lieu)
{
    return QLatin1Char('(') + TexteDateHeure(QDateTimeDepuis(TVersDateHeure(siecle))) + QStringLiteral(")  ") +
           TexteLieu(lieu);
}

TFmThmNatal::TFmThmNatal(const PersonneTheme& etre, HoteTheme* hote, QWidget* parent)
    : TFmThmNatal(etre, 0, 0.0, 0.0, QStringLiteral("Th. Natal"), QStringLiteral("Natal"), hote, parent)
{
}

TFmThmNatal::TFmThmNatal(const PersonneTheme& etre, int typeTheme, double debutCycle, double finCycle,
                         const QString& titre, const QString& barre, HoteTheme* hote, QWidget* parent)
    : TFmThmAff(hote, parent)
{
    setObjectName(QStringLiteral("FmThmNatal"));
    HoteTheme& h = hote ? *hote : HoteAutonome();
    // One settings source serves both the chart settings and the natal display switches.
    const SourceReglagesReg source;
    th_.Reglages = LireParametresTheme(source, typeTheme);
    th_.Affichage = LireAffichageNatal(source);
    // Type 0 is cast outside Preparer, with no date check. Types 1 .. 3 check both cycle bounds
    // first and return early when Preparer fails.
    if (typeTheme == 0) {
        InitThemeNatal(th_, etre, h.DateReference());
    } else if (!Preparer([&] {
                   VerifierDateCalculable(debutCycle);
                   VerifierDateCalculable(finCycle);
                   InitThemePhaseNatale(th_, etre, typeTheme, debutCycle, finCycle, h.DateReference());
               })) {
        return;
    }
    // Flags which cycle arcs to draw: premier for type 2, second for type 3, neither for types 0
    // and 1.
    cycles_.premier = typeTheme == 2;
    cycles_.second = typeTheme == 3;
    const QString nom = NomAffiche(etre);
    setWindowTitle(titre + QLatin1Char(' ') + QStringLiteral("de") + QLatin1Char(' ') + nom);
    DefinirTextesBarre(barre, TexteAge(AgeTravail()), QString(), TexteNaissance(etre));
    Initialiser();
}

} // namespace kelvarinth
