/*
 * Builds the chart-family choice list. Each family in FamillesListe becomes an item, with its
 * label as text and its enum value as data, and the list opens on the family of the given chart
 * type. FamilleChoisie maps the current index back through the same array, so the item order and
 * the FamillesListe order must stay the same.
 */
#include "shell/reglages/familles.h"

#include <QComboBox>

namespace kelvarinth {

QString LibelleFamille(TFamille f)
{
    switch (f) {
    case TFamille::Natal: return QStringLiteral("Thème natal");
    case TFamille::RevSol: return QStringLiteral("Révolution solaire");
    case TFamille::Compo: return QStringLiteral("Thème composite");
    case TFamille::Compar: return QStringLiteral("Comparaison thèmes");
    case TFamille::ThmPro: return QStringLiteral("Thème progressé");
    case TFamille::RevLun: return QStringLiteral("Révolution lunaire");
    case TFamille::Mondia: return QStringLiteral("Thème mondial");
    }
    return {};
}

QComboBox* ListeFamilles(QWidget* parent, const char* nom, int typeTheme)
{
    auto* liste = new QComboBox(parent);
    liste->setObjectName(QString::fromLatin1(nom));
    // A negative type code means no chart window is active, so the list opens on the natal family.
    const TFamille choisie = typeTheme < 0 ? TFamille::Natal : FamillePourType(typeTheme);
    for (std::size_t i = 0; i < FamillesListe.size(); ++i) {
        liste->addItem(LibelleFamille(FamillesListe[i]), int(FamillesListe[i]));
        if (FamillesListe[i] == choisie)
            liste->setCurrentIndex(int(i));
    }
    return liste;
}

TFamille FamilleChoisie(const QComboBox* liste)
{
    const int i = liste->currentIndex();
    // An index out of range, such as -1 on an empty list, falls back to the natal family.
    return i >= 0 && i < int(FamillesListe.size()) ? FamillesListe[std::size_t(i)] : TFamille::Natal;
}

} // namespace kelvarinth
