/*
 * Decodes one fixed-size record of the older formats into a PersonneAncienne or LieuAncien, each
 * reader taking the record's fields in layout order through a LecteurEnregistrement. Shared
 * helpers turn hemisphere bytes into flags, keep characters at given positions, add the reader's
 * length corrections to notes, and build a date-time only when both date and time convert. A
 * reader leaves refus empty or sets the first reason the record cannot be stored; the date is
 * checked before the coordinates, so a date failure wins. A Vetera record is expected to have
 * passed EtatFichierVetera first.
 */
#include "data/anciennes/formatsdos.h"

#include "data/anciennes/lecteurbinaire.h"
#include "data/fieldtypes.h"

namespace kelvarinth {

namespace {

// The hemisphere flag: the stored byte marks south (west) with 1.
bool Drapeau(unsigned char octet)
{
    // Any byte other than 1, including 0, reads as north or east, so the flag is true.
    return octet != 1;
}

// Keeps only ASCII digits, so "12/03/1950" becomes "12031950"; used on the .co2 legal date and
// time.
QString Chiffres(const QString& s)
{
    QString r;
    for (QChar c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
    return r;
}

// Characters at 1-based positions, as the record tables give them.
QString Positions(const QString& s, std::initializer_list<std::pair<int, int>> morceaux)
{
    QString r;
    // Each pair is inclusive and 1-based: for "12.34", {{1,2},{4,5}} gives "1234"; positions past
    // the end give fewer characters.
    for (const auto& [debut, fin] : morceaux)
        r += s.mid(debut - 1, fin - debut + 1);
    return r;
}

// Only the first failure is reported: once refus is set, whether by the date check or an earlier
// field, the later checks return at once.
void VerifieCoordonnees(PersonneAncienne& p)
{
    auto verifie = [&p](const QString& v, bool latitude, const char* nom) {
        if (!p.refus.isEmpty())
            return;
        if (!(latitude ? LatitudeValide(v) : LongitudeValide(v)))
            p.refus = QStringLiteral("%1 incorrecte: \"%2\"").arg(QString::fromLatin1(nom), v);
    };
    verifie(p.NatLatitude, true, "Latitude de naissance");
    verifie(p.NatLongitude, false, "Longitude de naissance");
    verifie(p.RevLatitude, true, "Latitude actuelle");
    verifie(p.RevLongitude, false, "Longitude actuelle");
}

// One note per record, however many fields were clamped.
void Notes(const LecteurEnregistrement& l, QStringList& notes)
{
    if (l.LongueurCorrigee())
        notes << QStringLiteral("longueur de texte supérieure à son champ, texte coupé");
}

// An invalid QDateTime when either part failed, which the readers turn into refus.
QDateTime Instant(const std::optional<QDate>& d, const std::optional<QTime>& t)
{
    if (!d || !t)
        return {};
    return DateHeure(*d, *t);
}

} // namespace

PersonneAncienne LitCoo(const char* octets)
{
    LecteurEnregistrement l(octets, TailleCoo);
    PersonneAncienne p;
    // The first two bytes are skipped; byte 2 is the in-use flag.
    l.Saute(2);
    p.enUsage = l.Octet() != 0;
    p.Nom = l.ChaineComptee(15).trimmed();
    p.Prenom = l.ChaineComptee(15).trimmed();
    const QString date = l.ChaineComptee(10);
    const QString heure = l.ChaineComptee(5);
    // The latitude keeps characters 1-2 and 4-5 of its field and the longitude 1-3 and 5-6,
    // dropping the character in between; the result has the four and five characters that .co2
    // stores directly.
    p.NatLatitude = Positions(l.ChaineComptee(5), {{1, 2}, {4, 5}});
    p.NatLongitude = Positions(l.ChaineComptee(6), {{1, 3}, {5, 6}});
    p.NatLatNord = Drapeau(l.Octet());
    p.NatLongEst = Drapeau(l.Octet());
    p.RevLatitude = Positions(l.ChaineComptee(5), {{1, 2}, {4, 5}});
    p.RevLongitude = Positions(l.ChaineComptee(6), {{1, 3}, {5, 6}});
    p.RevLatNord = Drapeau(l.Octet());
    p.RevLongEst = Drapeau(l.Octet());
    p.Commentaire = l.ChaineComptee(60).trimmed();
    Notes(l, p.notes);
    // Characters 3 and 6 of the date and 3 of the time are dropped, giving the eight and four
    // characters that DateJJMMAAAA and HeureHHMM take, as in .co2.
    p.TpsUniversel = Instant(DateJJMMAAAA(Positions(date, {{1, 2}, {4, 5}, {7, 10}})),
                             HeureHHMM(Positions(heure, {{1, 2}, {4, 5}})));
    if (!p.TpsUniversel.isValid())
        p.refus = QStringLiteral("Date ou heure incorrecte: \"%1 %2\"").arg(date, heure);
    VerifieCoordonnees(p);
    return p;
}

PersonneAncienne LitCo2(const char* octets)
{
    LecteurEnregistrement l(octets, TailleCo2);
    PersonneAncienne p;
    // ImporteFichier sets aside records whose version is not 3.
    p.version = l.Octet();
    p.enUsage = l.Octet() != 0;
    p.Nom = l.ChaineComptee(20).trimmed();
    p.Prenom = l.ChaineComptee(20).trimmed();
    p.Pseudo = l.ChaineComptee(20).trimmed();
    const QString dateLegale = l.ChaineComptee(8);
    const QString heureLegale = l.ChaineComptee(4);
    const QString date = l.ChaineComptee(8);
    const QString heure = l.ChaineComptee(4);
    l.Saute(6);  // Julian centuries: the Julian day follows from the universal time
    p.NatVille = l.ChaineComptee(26).trimmed();
    p.NatPays = l.ChaineComptee(21).trimmed();
    p.NatLatitude = l.ChaineComptee(4);
    p.NatLongitude = l.ChaineComptee(5);
    p.NatLatNord = Drapeau(l.Octet());
    p.NatLongEst = Drapeau(l.Octet());
    p.RevVille = l.ChaineComptee(26).trimmed();
    p.RevPays = l.ChaineComptee(21).trimmed();
    p.RevLatitude = l.ChaineComptee(4);
    p.RevLongitude = l.ChaineComptee(5);
    p.RevLatNord = Drapeau(l.Octet());
    p.RevLongEst = Drapeau(l.Octet());
    const QString profession = l.ChaineComptee(25).trimmed();
    const QString source = l.ChaineComptee(25).trimmed();
    const QString deces = l.ChaineComptee(44).trimmed();
    const QString fichier = l.ChaineComptee(8).trimmed();
    const QString notes = l.ChaineComptee(60).trimmed();
    Notes(l, p.notes);
    // The optional texts join Commentaire in this fixed order, each labelled and ending with a
    // newline; the file name gets ".TXT" and no newline.
    if (!profession.isEmpty())
        p.Commentaire += QStringLiteral("Profession: ") + profession + QLatin1Char('\n');
    if (!source.isEmpty())
        p.Commentaire += QStringLiteral("Source : ") + source + QLatin1Char('\n');
    if (!deces.isEmpty())
        p.Commentaire += QStringLiteral("Décès : ") + deces + QLatin1Char('\n');
    if (!notes.isEmpty())
        p.Commentaire += QStringLiteral("Notes : ") + notes + QLatin1Char('\n');
    if (!fichier.isEmpty())
        p.Commentaire += QStringLiteral("Fichier complémentaire: ") + fichier + QStringLiteral(".TXT");
    // A legal date without a year (or one that does not convert) leaves the legal time empty.
    const QString dl = Chiffres(dateLegale);
    // The legal date and time pass through Chiffres, while the universal date and time are used as
    // stored.
    if (dl.size() == 8)
        p.TpsLegal = Instant(DateJJMMAAAA(dl), HeureHHMM(Chiffres(heureLegale)));
    p.TpsUniversel = Instant(DateJJMMAAAA(date), HeureHHMM(heure));
    if (!p.TpsUniversel.isValid())
        p.refus = QStringLiteral("Date ou heure incorrecte: \"%1 %2\"").arg(date, heure);
    VerifieCoordonnees(p);
    return p;
}

LieuAncien LitVi2(const char* octets)
{
    LecteurEnregistrement l(octets, TailleVi2);
    LieuAncien v;
    v.Nom = l.ChaineComptee(26).trimmed();
    v.Latitude = l.ChaineComptee(4);
    v.Longitude = l.ChaineComptee(5);
    v.LatNord = Drapeau(l.Octet());
    v.LongEst = Drapeau(l.Octet());
    // One byte between the hemisphere flags and the deletion flag is not used.
    l.Saute(1);
    v.supprime = l.Octet() != 0;
    Notes(l, v.notes);
    // Checks stop at the first failure: empty name, then latitude, then longitude.
    if (v.Nom.isEmpty())
        v.refus = QStringLiteral("Nom de lieu vide");
    else if (!LatitudeValide(v.Latitude))
        v.refus = QStringLiteral("Latitude incorrecte: \"%1\"").arg(v.Latitude);
    else if (!LongitudeValide(v.Longitude))
        v.refus = QStringLiteral("Longitude incorrecte: \"%1\"").arg(v.Longitude);
    return v;
}

EtatVetera EtatFichierVetera(const QByteArray& fichier)
{
    // A file shorter than 68 bytes, say 40, is NonReconnu before its marker is looked at.
    if (fichier.size() < TailleVetera)
        return EtatVetera::NonReconnu;
    if (static_cast<unsigned char>(fichier[0]) != 0xFF || static_cast<unsigned char>(fichier[1]) != 0xFF)
        return EtatVetera::NonReconnu;
    // Bytes 2-3 form a big-endian version: 0x00 0x6E gives 110, which is recognised; any other
    // value after a good marker is VersionInconnue.
    const int version = (static_cast<unsigned char>(fichier[2]) << 8) | static_cast<unsigned char>(fichier[3]);
    return version == 100 || version == 110 ? EtatVetera::Reconnu : EtatVetera::VersionInconnue;
}

QString PlieNomVetera(const QByteArray& octets)
{
    // Each byte gives exactly one character: the listed high values fold to the letter their case
    // names, a-z is upper-cased, A-Z kept, and anything else (digits, punctuation) becomes a
    // blank.
    QString r;
    for (const char c : octets) {
        const unsigned char o = static_cast<unsigned char>(c);
        char l = ' ';
        switch (o) {
        case 128: case 135: l = 'C'; break;
        case 130: case 136: case 137: case 138: case 144: l = 'E'; break;
        case 131: case 132: case 133: case 134: case 142: case 143: case 160: l = 'A'; break;
        case 139: case 140: case 157: case 161: l = 'I'; break;
        case 147: case 148: case 149: case 153: case 162: l = 'O'; break;
        case 150: case 151: case 154: case 163: l = 'U'; break;
        default:
            if (o >= 'a' && o <= 'z')
                l = char(o - 'a' + 'A');
            else if (o >= 'A' && o <= 'Z')
                l = char(o);
        }
        r += QLatin1Char(l);
    }
    // Only trailing blanks go; blanks from unmapped bytes inside the name stay.
    while (r.endsWith(QLatin1Char(' ')))
        r.chop(1);
    return r;
}

PersonneAncienne LitVetera(const char* octets)
{
    LecteurEnregistrement l(octets, TailleVetera);
    PersonneAncienne p;
    l.Saute(4);  // marker and version, checked by EtatFichierVetera
    // The names are taken straight from offsets 4 and 19, 15 bytes each, outside the reader;
    // Saute(30) then moves the reader over those same bytes, so the date is read from offset 34.
    p.Nom = PlieNomVetera(QByteArray(octets + 4, 15));
    p.Prenom = PlieNomVetera(QByteArray(octets + 19, 15));
    l.Saute(30);
    const QString date = l.Caracteres(8);
    const QString heure = l.Caracteres(4);
    p.NatLatitude = l.Caracteres(4);
    p.NatLongitude = l.Caracteres(5);
    p.RevLatitude = l.Caracteres(4);
    p.RevLongitude = l.Caracteres(5);
    // One pair of hemisphere bytes serves both the birth and the current coordinates.
    p.NatLatNord = p.RevLatNord = Drapeau(l.Octet());
    p.NatLongEst = p.RevLongEst = Drapeau(l.Octet());
    // The two further flag bytes are read and not used.
    l.Saute(2);
    p.TpsUniversel = Instant(DateJJMMAAAA(date), HeureHHMM(heure));
    if (!p.TpsUniversel.isValid())
        p.refus = QStringLiteral("Date ou heure incorrecte: \"%1 %2\"").arg(date, heure);
    VerifieCoordonnees(p);
    return p;
}

} // namespace kelvarinth
