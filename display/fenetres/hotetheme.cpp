/*
 * Default host for chart windows without a main window. The reference date is the current
 * universal time, while date memos and automatic synchronisation go through the settings store.
 * Adding events fails, and an opened window is shown and deleted on close.
 */
#include "display/fenetres/hotetheme.h"

#include "calc/timeangles.h"
#include "settings/fmreg.h"

#include <QWidget>

namespace kelvarinth {

namespace {

// Indices 1 and 2 select Gamma and Oméga; any other index, negative ones included, uses Alpha.
const ReglageReel& Memo(int k)
{
    switch (k) {
    case 1: return reg::DateGamma;
    case 2: return reg::DateOmega;
    default: return reg::DateAlpha;
    }
}

} // namespace

HoteTheme::~HoteTheme() = default;

double HoteTheme::DateReference() const
{
    return MaintenantTU();
}

bool HoteTheme::SourceEstHorloge() const
{
    return true;
}

double HoteTheme::DateMemo(int k) const
{
    return TFmReg().Lire(Memo(k));
}

void HoteTheme::DefinirDateMemo(int k, double dateHeure)
{
    TFmReg().Ecrire(Memo(k), dateHeure);
}

bool HoteTheme::SynchronisationAutomatique() const
{
    return TFmReg().Lire(reg::MajSynchroAuto);
}

bool HoteTheme::AjouterEvenement(int, double, const QString&)
{
    return false;
}

void HoteTheme::OuvrirFenetre(QWidget* fenetre)
{
    fenetre->setAttribute(Qt::WA_DeleteOnClose);
    fenetre->show();
}

HoteTheme& HoteAutonome()
{
    static HoteTheme hote;
    return hote;
}

QString NomDateMemo(int k)
{
    switch (k) {
    case 1: return QStringLiteral("Gamma");
    case 2: return QStringLiteral("Oméga");
    default: return QStringLiteral("Alpha");
    }
}

} // namespace kelvarinth
