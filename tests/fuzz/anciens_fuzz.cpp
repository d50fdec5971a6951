// Fuzz target of the readers of the DOS and Gem editions' record files: the first byte
// chooses the format (".coo", ".co2", ".vi2", Vetera), the rest is the file. Every
// record is read as the import reads it; a record kept for storing must carry
// coordinates in range and a real universal time, and its texts must fit their fields.
#include "data/anciennes/formatsdos.h"
#include "data/anciennes/lecteurbinaire.h"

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

void VerifiePersonne(const kelvarinth::PersonneAncienne& p, int capaciteNom)
{
    using namespace kelvarinth;
    Exige(p.Nom.size() <= capaciteNom && p.Prenom.size() <= capaciteNom && p.Pseudo.size() <= 20);
    Exige(p.NatVille.size() <= 26 && p.RevVille.size() <= 26 && p.NatPays.size() <= 21 && p.RevPays.size() <= 21);
    if (!p.refus.isEmpty())
        return;
    Exige(LatitudeValide(p.NatLatitude) && LongitudeValide(p.NatLongitude));
    Exige(LatitudeValide(p.RevLatitude) && LongitudeValide(p.RevLongitude));
    Exige(p.TpsUniversel.isValid());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    using namespace kelvarinth;
    if (taille == 0)
        return 0;
    const int format = donnees[0] % 4;
    const QByteArray fichier(reinterpret_cast<const char*>(donnees + 1), qsizetype(taille - 1));
    if (format == 3) {
        const EtatVetera etat = EtatFichierVetera(fichier);
        if (fichier.size() < TailleVetera)
            Exige(etat == EtatVetera::NonReconnu);
        if (etat != EtatVetera::Reconnu)
            return 0;
        const PersonneAncienne p = LitVetera(fichier.constData());
        VerifiePersonne(p, 15);
        for (const QString& n : {p.Nom, p.Prenom}) {
            Exige(!n.endsWith(QLatin1Char(' ')));
            for (QChar c : n)
                Exige(c == QLatin1Char(' ') || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')));
        }
        return 0;
    }
    const int tailleEnr = format == 0 ? TailleCoo : format == 1 ? TailleCo2 : TailleVi2;
    for (qsizetype pos = 0; pos + tailleEnr <= fichier.size(); pos += tailleEnr) {
        const char* enr = fichier.constData() + pos;
        if (format == 2) {
            const LieuAncien v = LitVi2(enr);
            Exige(v.Nom.size() <= 26);
            if (v.refus.isEmpty())
                Exige(!v.Nom.isEmpty() && LatitudeValide(v.Latitude) && LongitudeValide(v.Longitude));
        } else {
            VerifiePersonne(format == 0 ? LitCoo(enr) : LitCo2(enr), format == 0 ? 15 : 20);
        }
    }
    // The bounded reader over the short tail, as a record cut short would be read.
    const qsizetype reste = fichier.size() % tailleEnr;
    LecteurEnregistrement l(fichier.constData() + fichier.size() - reste, reste);
    while (!l.Depasse())
        l.ChaineComptee(l.Position() % 2 ? 26 : 4);
    Exige(l.Position() <= reste);
    return 0;
}
