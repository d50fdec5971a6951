// Place names of the GNS atlas: folding of gazetteer names to the plain letters the
// atlas stores, the update's own name rule, and the form a typed search text takes so
// that it finds what the update stored ("Saint-Étienne" finds ST ETIENNE).
#pragma once

#include <QString>

namespace kelvarinth {

// Longest place name the atlas stores (NOM is Alpha(40)).
inline constexpr int LongueurNomGnsMax = 40;

// Folds a gazetteer name to Latin letters without diacritics: letters are decomposed
// and stripped of their marks, letters that do not decompose are spelt out (Ł → L,
// Ø → O, ß → ss, Æ → AE, Þ → TH…), apostrophes of every kind, hyphens and dashes,
// slashes, dots and brackets become blanks, and blank runs collapse to one blank.
// Case is kept; anything else (other scripts, commas) is left for the name rule to refuse.
QString PlieNomLieu(const QString& nom);

enum class EtatNomGns {
    Accepte,
    Vide,           // nothing left once normalised
    TropLong,       // longer than LongueurNomGnsMax
    CaractereRefuse // something else than blanks, letters a-z / A-Z and digits
};

struct NomGns {
    QString nom;  // the normalised name (also when refused, for the log)
    EtatNomGns etat = EtatNomGns::Vide;
};

// The update's normalisation of an upper-cased, trimmed FULL_NAME_ND, then its name
// rule. Every digit is accepted, 0 included ("PARIS 03 TEMPLE", "100 MILE HOUSE").
NomGns NormaliseNomGns(const QString& nomMajuscule);

// The steps of the normalisation alone, without the acceptance test.
QString NormaliseNomGnsSansTest(const QString& nomMajuscule);

// The place cleaning's normalisation: the same steps with a smaller character list
// ("Â", "â" -> A, "Î" -> I, "é", "É" -> E, "Ç" -> C, "-" -> blank; "Ä", "`", "™", "€"
// stay), and no acceptance test.
QString NormaliseNomNettoyage(const QString& nom);

// A typed search text in the form of the stored names: folded, upper-cased with
// Unicode rules, trimmed and normalised ("Saint-Étienne" → "ST ETIENNE",
// "São Paulo" → "SAO PAULO").
QString NomRechercheLieu(const QString& texte);

} // namespace kelvarinth
