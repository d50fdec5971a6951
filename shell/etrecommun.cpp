/*
 * Helpers shared by the person windows. They cover a replaceable dialog runner, help and close
 * buttons, a minimum width for the title, and conversions between QDateTime and seconds. For
 * coordinates, ChiffresCoordonnee strips a masked text to its digits, ErreurLatitude and
 * ErreurLongitude check those digits, and DegresDecimaux turns them into signed decimal degrees.
 * MarquerChamp marks an invalid field and keeps its original tip for when the field is fixed.
 */
#include "shell/etrecommun.h"

#include "data/tableetres.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/records.h"
#include "shell/aide.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kelvarinth {

namespace {
// A function-local static, built on first use and shared by DefinirExecuteurDialogue and
// ExecuterDialogue. It starts empty, so dialogs run through exec until a runner is set.
ExecuteurDialogue& Executeur()
{
    static ExecuteurDialogue e;
    return e;
}

// Degrees and minutes of packed digits; nothing when they are not all digits.
std::optional<std::pair<int, int>> DegresMinutes(const QString& chiffres, int longueur)
{
    // Degrees are all the digits but the last two, and minutes are the last two. "4852" with
    // length 4 gives (48, 52), and "00220" with length 5 gives (2, 20).
    if (chiffres.size() != longueur)
        return std::nullopt;
    for (QChar c : chiffres)
        if (!c.isDigit())
            return std::nullopt;
    return std::make_pair(chiffres.left(longueur - 2).toInt(), chiffres.right(2).toInt());
}

QString ErreurCoordonnee(const QString& chiffres, int longueur, int degresMax, const QString& nom)
{
    const auto dm = DegresMinutes(chiffres, longueur);
    // The value as typed, degrees and minutes apart, so that the user sees which one is wrong.
    // (digits as typed when some are missing).
    const QString vu = chiffres.size() == longueur
        ? chiffres.left(longueur - 2) + QStringLiteral("°") + chiffres.right(2) + QStringLiteral("'")
        : chiffres;
    const QString regle =
        QStringLiteral("%1 incorrecte : %2 (%3 chiffres attendus, degrés de 0 à %4, minutes de 0 à 59).")
            .arg(nom, vu)
            .arg(longueur)
            .arg(degresMax);
    // A blank value gets the "manquante" message rather than the format message. Its DegresMinutes
    // result would also be empty.
    if (chiffres.trimmed().isEmpty())
        return QStringLiteral("%1 manquante : %2 chiffres attendus, degrés de 0 à %3, minutes de 0 à 59.")
            .arg(nom)
            .arg(longueur)
            .arg(degresMax);
    // Minutes must be at most 59 and degrees at most the maximum, and at the maximum only 0
    // minutes pass. "9000" is accepted and "9001" refused; "18000" is accepted and "18030"
    // refused.
    if (!dm || dm->second > 59 || dm->first > degresMax || (dm->first == degresMax && dm->second > 0))
        return regle;
    return {};
}
} // namespace

void DefinirExecuteurDialogue(ExecuteurDialogue e)
{
    Executeur() = std::move(e);
}

int ExecuterDialogue(QDialog& d)
{
    // When a runner is set, it replaces exec and its return value becomes the dialog's result.
    if (Executeur())
        return Executeur()(d);
    return d.exec();
}

QPushButton* AjouterBoutonAide(QDialog* d, QDialogButtonBox* boutons, int contexte)
{
    QPushButton* aide = boutons->addButton(QStringLiteral("Aide"), QDialogButtonBox::HelpRole);
    aide->setObjectName(QStringLiteral("BtnAide"));
    // autoDefault off keeps Enter from opening the help instead of the dialog's default button.
    aide->setAutoDefault(false);
    DefinirContexteAide(d, contexte);
    // The dialog's context at the click: a derived window may have changed it.
    QObject::connect(aide, &QPushButton::clicked, d, [d] { OuvrirAide(ContexteAide(d)); });
    return aide;
}

QHBoxLayout* BarreAideFermer(QDialog* d, int contexte)
{
    auto* barre = new QHBoxLayout;
    auto* aide = new QPushButton(QStringLiteral("Aide"), d);
    aide->setObjectName(QStringLiteral("BtnAide"));
    aide->setAutoDefault(false);
    DefinirContexteAide(d, contexte);
    QObject::connect(aide, &QPushButton::clicked, d, [d] { OuvrirAide(ContexteAide(d)); });
    auto* fermer = new QPushButton(QStringLiteral("Fermer"), d);
    fermer->setObjectName(QStringLiteral("BtnFermer"));
    fermer->setAutoDefault(false);
    // Fermer goes through QDialog::close, the same path as the title bar's close button.
    QObject::connect(fermer, &QPushButton::clicked, d, &QDialog::close);
    barre->addWidget(aide);
    barre->addStretch();
    barre->addWidget(fermer);
    return barre;
}

void LargeurPourTitre(QDialog* d)
{
    // Room for the title bar's icon and buttons besides the text.
    constexpr int bordsEtBoutons = 160;
    // The width never shrinks: it takes the larger of the current minimum and the title text width
    // plus 160 pixels.
    d->setMinimumWidth(std::max(d->minimumWidth(),
                                d->fontMetrics().horizontalAdvance(d->windowTitle()) + bordsEtBoutons));
}

Secondes SecondesDepuisQDateTime(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime h = t.time();
    return SecondesDepuisCivile(d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second());
}

QDateTime QDateTimeDepuisSecondes(Secondes s)
{
    const DateCivile c = CivileDepuisSecondes(s);
    return DateHeure(QDate(c.annee, c.mois, c.jour), QTime(c.heure, c.minute, c.seconde));
}

QString ErreurLatitude(const QString& chiffres)
{
    return ErreurCoordonnee(chiffres, 4, 90, QStringLiteral("Latitude"));
}

QString ErreurLongitude(const QString& chiffres)
{
    return ErreurCoordonnee(chiffres, 5, 180, QStringLiteral("Longitude"));
}

QString ChiffresCoordonnee(const QString& texteMasque)
{
    QString r;
    for (QChar c : texteMasque)
        if (c.isDigit())
            r += c;
    return r;
}

double DegresDecimaux(const QString& chiffres, bool positif)
{
    // Digits packed as DDDMM become a decimal number. "4830" gives 48.30, the whole part is 48,
    // and 0.30 / 0.6 = 0.5, so the result is 48.5, negated when positif is false. Non-numeric text
    // reads as 0.
    const double v = chiffres.trimmed().toInt() / 100.0;
    const double entier = std::trunc(v);
    const double d = entier + (v - entier) / 0.6;
    return positif ? d : -d;
}

bool EtreExisteDeja(TMdAstro& md, const Etre& e)
{
    return TableEtres(md).AutreAvecMemesCoordonnees(e);
}

void MarquerChamp(QWidget* w, bool invalide, const QString& raison)
{
    if (!w)
        return;
    // The reason stays under the pointer as long as the field is red; the field's own
    // tip comes back once it is fixed.
    const char* bulleOrigine = "bulleOrigine";
    // The first call saves the widget's original tip in a dynamic property. Later calls restore
    // from it, so repeated marking never loses it.
    if (!w->property(bulleOrigine).isValid())
        w->setProperty(bulleOrigine, w->toolTip());
    w->setToolTip(invalide && !raison.isEmpty() ? raison : w->property(bulleOrigine).toString());
    // The tip is updated on every call, so a new reason replaces the old one. The style sheet
    // changes only when the invalid state flips.
    if (w->property(ProprieteInvalide).toBool() == invalide)
        return;
    w->setProperty(ProprieteInvalide, invalide);
    w->setStyleSheet(invalide ? QStringLiteral("border: 2px solid #c00000;") : QString());
}

QString TexteSansTempsUniversel()
{
    return QStringLiteral("Le temps universel de naissance n'est pas calculé : calculez-le ou indiquez-le avant de "
                          "valider.");
}

QString TexteThemeSansTempsUniversel(const QString& nomPersonne)
{
    return QStringLiteral("Le temps universel de naissance de %1 n'est pas indiqué : aucun thème ne peut être "
                          "dressé.\n\nIndiquez directement le Temps Universel dans le champ de saisie prévu à cet "
                          "effet dans la fenêtre des coordonnées natales, ou calculez-le depuis l'heure légale.")
        .arg(nomPersonne);
}

} // namespace kelvarinth
