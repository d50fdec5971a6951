// Writing Paradox level 7 tables (non-keyed, code page 1252) with Debian's pxlib, and
// the set of files one export writes under temporary names and renames together.
//
// pxlib is used for the file layout only: the text is converted to Windows-1252 here
// (pxlib's own conversion empties a field on an error), each value's byte length is
// checked before it is written (pxlib overruns the record on a long Alpha value), and
// the table name is set explicitly (pxlib would store the file's full path).
#pragma once

#include "data/echange/paradox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace kelvarinth {

struct ColonnePx {
    QString nom;
    TypePx type;
    int taille = 0;  // Alpha: characters; Memo: bytes in the record (11..250); others: 0
};

class EcrivainPx {
public:
    // Creates `fichier` (and `fichierMb` when a column is a memo). Throws ErreurParadox.
    EcrivainPx(const QString& fichier, const QString& nomTable, const QList<ColonnePx>& colonnes,
               const QString& fichierMb = {});
    ~EcrivainPx();
    EcrivainPx(const EcrivainPx&) = delete;
    EcrivainPx& operator=(const EcrivainPx&) = delete;

    // One record, a value per column (null QVariant: empty field). Throws ErreurParadox
    // when a value does not fit its column; the record is then not written. Characters
    // outside the code page become "?" and are reported in Remplacements().
    void Ajoute(const QList<QVariant>& valeurs);
    // Closes the files; throws ErreurParadox when pxlib reported an error.
    void Ferme();
    qsizetype Nombre() const { return nombre_; }
    // One line per value in which characters were replaced by "?".
    const QStringList& Remplacements() const { return remplacements_; }

private:
    struct Etat;
    std::unique_ptr<Etat> e_;
    QList<ColonnePx> colonnes_;
    QString fichier_;
    qsizetype nombre_ = 0;
    QStringList remplacements_;
};

// The files of one export: each is written under a temporary name in the target
// folder, and Valide() puts them all under their names at once; files of those names
// are kept aside until then and put back when a rename fails. Files not validated are
// removed when the object goes.
class LotFichiers {
public:
    explicit LotFichiers(const QString& dossier) : dossier_(dossier) {}
    ~LotFichiers();
    LotFichiers(const LotFichiers&) = delete;
    LotFichiers& operator=(const LotFichiers&) = delete;
    // The temporary path to write `nom` (a file name of the folder) under.
    QString Temporaire(const QString& nom);
    // Throws ErreurParadox when a file cannot be put in place; the folder then holds
    // the files it held before.
    void Valide();

private:
    struct Fichier {
        QString nom, temporaire;
    };
    QString dossier_;
    QList<Fichier> fichiers_;
    bool valide_ = false;
};

} // namespace kelvarinth
