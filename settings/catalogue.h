// Every value the program reads from the store, with its type and default, built from
// the name tables (settings/nomsreglages.h, calc/names.h) and the readers' defaults; and
// the reading and writing of one of them in the store's own text forms ("clWhite",
// "1", "-29"). The command line's "settings" command works through it.
#pragma once

#include "settings/fmreg.h"

#include <QString>

#include <optional>
#include <vector>

namespace kelvarinth {

enum class TypeReglage { Chaine, Entier, Booleen, Reel, Couleur };

struct EntreeReglage {
    QString cle;     // key path below the root, "/" separated ("" the root)
    QString nom;     // value name
    TypeReglage type;
    QString defaut;  // the readers' default in its text form ("" for a folder or a list end)

    // "Couleur\Ecran\FondThmColor": key and value name joined by backslashes.
    QString Chemin() const;
};

// Type names as the command line shows them: "chaine", "entier", "booleen", "reel",
// "couleur".
QString NomType(TypeReglage t);

// Every value, keys in a fixed order (root values first, then the sub-keys).
const std::vector<EntreeReglage>& CatalogueReglages();

// The entry of a path written with "\" or "/" ("Couleur\Ecran\FondThmColor",
// "MajFenetreAuto"); exact spelling.
std::optional<EntreeReglage> TrouverReglage(const QString& chemin);

// The value the program reads now, in its text form: the stored value, else the
// default.
QString LireTexteReglage(const EntreeReglage& e, const TFmReg& reg = {});
// Whether the value is stored.
bool ReglageStocke(const EntreeReglage& e, const TFmReg& reg = {});
// The same on the entry's key opened once for a run of entries of that key.
QString LireTexteReglage(const EntreeReglage& e, const CleReg& cle);
bool ReglageStocke(const EntreeReglage& e, const CleReg& cle);

// Checks a text against the entry's type and writes it; an empty optional when
// written, else the French reason (nothing written). Booleans take "1"/"0" (also
// "true"/"false", "oui"/"non"), colours an identifier or "$" + hex digits, integers a
// 32-bit decimal, reals a decimal number.
std::optional<QString> EcrireTexteReglage(const EntreeReglage& e, const QString& texte, const TFmReg& reg = {});

} // namespace kelvarinth
