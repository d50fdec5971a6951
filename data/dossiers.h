// Folder checks shared by the data modules: a folder the program cannot write is
// reported as such, not as a missing installation.
#pragma once

#include <QString>

namespace kelvarinth {

// The folder that holds what the program reads beside itself (BdTmpA13, BdTmpG02,
// help): the program's own folder in a build tree or a portable copy, else the
// installed data folder (<prefix>/share/kelvarinth for <prefix>/bin/kelvarinth).
QString DossierDonneesProgramme();

// Why new files cannot be made in `dossier`, or in the folders still to be created on
// the way to it; empty when they can. The text names the folder at fault, in French:
// "le dossier « /home/u/Documents » n'accepte pas l'écriture".
QString RaisonDossierNonInscriptible(const QString& dossier);

// Why an existing file cannot be modified; empty when it can (or does not exist).
QString RaisonFichierNonModifiable(const QString& fichier);

} // namespace kelvarinth
