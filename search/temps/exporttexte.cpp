/*
 * Helpers shared by the search windows' text exports: a file name from a title, the padded header
 * lines about the person, the whole-file write through QSaveFile, and the choice of the target
 * file. That choice goes through a function object kept in a function-local static; once
 * DefinirChoixFichierExport has set one, ChoisirFichierExport calls it instead of showing the
 * dialog.
 */
#include "search/temps/exporttexte.h"

#include "calc/timeangles.h"
#include "chart/theme.h"
#include "data/dateformats.h"

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>

namespace kelvarinth {

namespace {

// Built on first use and empty until set; while empty, ChoisirFichierExport shows the dialog.
ChoixFichierExport& Choix()
{
    static ChoixFichierExport c;
    return c;
}

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

QString Coordonnee(const std::string& chiffres, bool positif, bool latitude)
{
    try {
        // Any std::exception from the formatting functions leaves the digits unchanged.
        return Q(latitude ? TexteLatitudeCompactee(chiffres, positif) : TexteLongitudeCompactee(chiffres, positif));
    } catch (const std::exception&) {
        // A place the database could not read is written as stored.
        return Q(chiffres);
    }
}

} // namespace

QString NomFichierExport(const QString& titre)
{
    static const QString interdits = QStringLiteral("\\/:*?\"<>|");
    QString nom;
    nom.reserve(titre.size());
    for (const QChar c : titre) {
        if (interdits.contains(c))
            nom += QLatin1Char(' ');
        else if (c.category() != QChar::Other_Control && c != QChar::LineSeparator && c != QChar::ParagraphSeparator)
            nom += c;
    }
    qsizetype debut = 0;
    // Leading dots and white space are skipped, then the rest is trimmed: "../a:b" becomes ".. a
    // b" and then "a b", giving "a b.doc".
    while (debut < nom.size() && (nom[debut] == QLatin1Char('.') || nom[debut].isSpace()))
        ++debut;
    nom = nom.mid(debut).trimmed();
    if (nom.isEmpty())
        nom = QStringLiteral("Resultats");
    return nom + QStringLiteral(".doc");
}

QString Cadre(const QString& texte, int n)
{
    // The text is cut first, then padded: Cadre("Latitude", 5) gives "Latit" and Cadre("TU", 4)
    // gives "TU  ".
    return texte.left(n).leftJustified(n, QLatin1Char(' '));
}

QStringList EnteteExport(const PersonneTheme& p, int largeur, bool deuxPointsCadres)
{
    const QString nom = (Q(p.Nom) + QLatin1Char(' ') + Q(p.Pseudo));
    // Trailing blanks are removed, so an empty Pseudo leaves no blank after the name.
    QString nomSansBlancs = nom;
    while (nomSansBlancs.endsWith(QLatin1Char(' ')))
        nomSansBlancs.chop(1);
    // The date is left empty when the legal time is unknown; the TU line is written in any case.
    const QString date = p.TpsLegalConnu ? QDateTimeDepuis(p.TpsLegal).toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
    const std::pair<QString, QString> lignes[] = {
        {QStringLiteral("Prénom"), Q(p.Prenom)},
        {QStringLiteral("Nom"), nomSansBlancs},
        {QStringLiteral("Date"), date},
        {QStringLiteral("Pays"), Q(p.Natal.Pays)},
        {QStringLiteral("Lieu"), Q(p.Natal.Ville)},
        {QStringLiteral("Latitude"), Coordonnee(p.Natal.Latitude, p.Natal.LatNord, true)},
        {QStringLiteral("Longitude"), Coordonnee(p.Natal.Longitude, p.Natal.LongEst, false)},
        {QStringLiteral("TU"), TexteDateHeure(QDateTimeDepuis(p.TpsUniversel))},
    };
    QStringList r;
    // With largeur 6 the label "Nom" gives "Nom:  " followed by a tab when the colon is framed,
    // and "Nom   :" followed by a tab when it is not.
    for (const auto& [libelle, valeur] : lignes)
        r << (deuxPointsCadres ? Cadre(libelle + QLatin1Char(':'), largeur)
                               : Cadre(libelle, largeur) + QLatin1Char(':')) +
                 QLatin1Char('\t') + valeur;
    return r;
}

bool EcrireLignes(const QString& chemin, const QStringList& lignes, QString* erreur)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly)) {
        if (erreur)
            *erreur = f.errorString();
        return false;
    }
    QByteArray contenu;
    for (const QString& l : lignes)
        contenu += l.toUtf8() + '\n';
    // On a short write, cancelWriting makes the following commit do nothing, so the target stays
    // as it was.
    if (f.write(contenu) != contenu.size()) {
        if (erreur)
            *erreur = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (erreur)
            *erreur = f.errorString();
        return false;
    }
    return true;
}

QString ChoisirFichierExport(QWidget* parent, const QString& dossier, const QString& nom)
{
    // The test function receives the whole proposed path, not the folder and name apart.
    const QString propose = QDir(dossier).filePath(nom);
    if (Choix())
        return Choix()(parent, propose);
    QFileDialog d(parent, QString(), propose);
    d.setNameFilter(QStringLiteral("fichier texte (*.doc)"));
    d.setDefaultSuffix(QStringLiteral("doc"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.selectFile(nom);
    // A cancelled dialog or one with no selection gives an empty string.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().constFirst();
}

void DefinirChoixFichierExport(ChoixFichierExport choix)
{
    Choix() = std::move(choix);
}

} // namespace kelvarinth
