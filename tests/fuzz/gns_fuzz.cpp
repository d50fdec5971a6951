// Fuzz target of the GNS file reader: any bytes, read as a GNS file line by line, must
// give only well-formed places and names that obey the atlas's name rule, and the line
// count of the reader must be the file's.
#include "data/gnslecteur.h"
#include "data/gnsnoms.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Exige(bool condition)
{
    if (!condition)
        std::abort();
}

bool Chiffres(const QString& s, int n, int maximum)
{
    if (s.size() != n)
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int v = s.toInt();
    return v % 100 < 60 && v <= maximum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    using namespace kelvarinth;
    const QByteArray octets(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    QBuffer b;
    b.setData(octets);
    b.open(QIODevice::ReadOnly);
    const qint64 lignes = CompteLignesGns(b);
    b.seek(0);
    LecteurFichierGns lecteur(b);
    QString ligne;
    bool tropLongue = false;
    LieuLuGns lieu;
    qint64 lues = 0;
    while (lecteur.LigneSuivante(ligne, tropLongue)) {
        ++lues;
        Exige(lecteur.NumeroLigne() == lues);
        if (tropLongue)
            continue;
        Exige(ligne.size() <= LongueurLigneGnsMax);
        if (AnalyseLigneGns(ligne, lieu) != EtatLigneGns::Valide)
            continue;
        Exige(Chiffres(lieu.latitude, 4, 9000));
        Exige(Chiffres(lieu.longitude, 5, 18000));
        const NomGns n = NormaliseNomGns(lieu.nom.trimmed().toUpper());
        if (n.etat == EtatNomGns::Accepte) {
            Exige(!n.nom.isEmpty() && n.nom.size() <= LongueurNomGnsMax);
            Exige(n.nom.front() != QLatin1Char(' ') && n.nom.back() != QLatin1Char(' '));
            for (QChar c : n.nom)
                Exige(c == QLatin1Char(' ') || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                      || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')));
        }
        // The search form of any name is stable.
        const QString r = NomRechercheLieu(lieu.nom);
        Exige(NomRechercheLieu(r) == r);
    }
    Exige(lues == lignes);
    return 0;
}
