// Dies of an exception nobody catches, with the log in the folder given.
#include "settings/erreursapp.h"
#include "settings/fmreg.h"
#include "settings/journal.h"

#include <QString>

#include <stdexcept>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    kelvarinth::TFmReg::RedirigerMagasin(dossier + QStringLiteral("/k.ini"));
    kelvarinth::RedirigerJournal(dossier);
    kelvarinth::InstallerGestionnaireErreurs();
    throw std::runtime_error("plus de mémoire pour le thème");
}
