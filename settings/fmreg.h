// TFmReg: the only code that touches QSettings. The store holds no state in memory:
// each operation opens the store, does its work and lets it go, so every read sees
// every earlier write. Defaults live in the readers; writers write at once.
//
// Stored encodings (text only, as the INI store keeps it):
//   string   as is
//   integer  decimal text of a signed 32-bit value
//   boolean  "1" or "0"; any non-zero integer reads true
//   real     8-byte little-endian IEEE-754 double as a byte array; any other length
//            is a read error
//   colour   identifier ("clGray") or "$" + 8 upper-case hex digits; any integer
//            literal reads back
// A value that cannot be read as its type (a type the store does not know included)
// gives the default and one log line. A store file that is not a settings file at all
// reads as empty, is reported once, and is set aside before the first write.
// A write the store refuses shows "Erreur d'écriture dans la base de registres.\n"
// and the store's own message, logs it, and the program goes on.
//
// Keys are paths below the root with "/" as separator ("Aspect/Orbe/Natal"); the
// root itself is the empty path.
#pragma once

#include "settings/couleur.h"
#include "settings/nomsreglages.h"

#include <QAnyStringView>
#include <QString>

#include <memory>

class QSettings;
class QVariant;

namespace kelvarinth {

// The message shown before the store's own text when a write fails.
inline constexpr char TexteErreurEcritureRegistre[] = "Erreur d'écriture dans la base de registres.\n";

// A key opened for reading a run of values (never created by opening it).
class CleReg {
public:
    CleReg(CleReg&&) noexcept;
    CleReg& operator=(CleReg&&) noexcept;
    ~CleReg();

    // The key holds at least one value or sub-key.
    bool Existe() const;
    const QString& Chemin() const { return cle_; }

    bool ValeurExiste(QAnyStringView nom) const;
    QString LireChaine(QAnyStringView nom, const QString& defaut) const;
    qint32 LireEntier(QAnyStringView nom, qint32 defaut) const;
    bool LireBooleen(QAnyStringView nom, bool defaut) const;
    double LireReel(QAnyStringView nom, double defaut) const;
    TCouleur LireCouleur(QAnyStringView nom, TCouleur defaut) const;
    // Overwrite the variable only when the value exists and reads as its type;
    // true when it was overwritten.
    bool LireEntierSiPresent(QAnyStringView nom, qint32& variable) const;
    bool LireBooleenSiPresent(QAnyStringView nom, bool& variable) const;
    // A glyph label's colour, stored under the label's name.
    TCouleur LireCouleurEtiquette(QAnyStringView etiquette, TCouleur defaut) const
    {
        return LireCouleur(etiquette, defaut);
    }

private:
    friend class TFmReg;
    CleReg(std::unique_ptr<QSettings> s, QString cle);
    std::unique_ptr<QSettings> s_;
    QString cle_;
};

class TFmReg {
public:
    // The current store: the user's, or the file given to RedirigerMagasin.
    TFmReg() = default;
    // A given INI file, whatever the current store is.
    explicit TFmReg(QString fichierIni);

    // Sends every TFmReg() of the run to this INI file (tests, "--settings"
    // profiles); an empty text goes back to the user's store.
    static void RedirigerMagasin(const QString& fichierIni);
    // Checks a settings profile before redirecting to it ("--settings <file>"): an
    // empty text when it can be used, else the French reason (missing, a folder,
    // unreadable, not an INI file).
    static QString VerifierFichier(const QString& fichierIni);
    // The user's own store: organisation "Kelvarinth", per-user INI file.
    static QString FichierMagasinUtilisateur();
    // Looks at the store before anything uses it (start-up, once a presenter shows
    // messages): one that is not a settings file (binary, a folder, a device) or that
    // cannot be written is reported on screen and in the log, once per run. Every
    // operation does the same check; an unreadable store reads as empty (defaults)
    // and is set aside under another name before the first write.
    void VerifierMagasin() const;
    // The same report as a text, without showing or logging it (command line); empty
    // when the store can be read and written.
    QString ProblemeMagasin() const;
    // The file this instance works on.
    QString Fichier() const;

    QString LireChaine(QAnyStringView cle, QAnyStringView nom, const QString& defaut) const;
    qint32 LireEntier(QAnyStringView cle, QAnyStringView nom, qint32 defaut) const;
    bool LireBooleen(QAnyStringView cle, QAnyStringView nom, bool defaut) const;
    double LireReel(QAnyStringView cle, QAnyStringView nom, double defaut) const;
    TCouleur LireCouleur(QAnyStringView cle, QAnyStringView nom, TCouleur defaut) const;
    // A boolean read that never writes to the log: the log's own "TraceLog" switch.
    bool LireBooleenSilencieux(QAnyStringView cle, QAnyStringView nom, bool defaut) const noexcept;

    // Each writer creates the key path as needed; false when the store refused
    // the write (already reported and logged).
    bool EcrireChaine(QAnyStringView cle, QAnyStringView nom, const QString& valeur) const;
    bool EcrireEntier(QAnyStringView cle, QAnyStringView nom, qint32 valeur) const;
    bool EcrireBooleen(QAnyStringView cle, QAnyStringView nom, bool valeur) const;
    bool EcrireReel(QAnyStringView cle, QAnyStringView nom, double valeur) const;
    bool EcrireCouleur(QAnyStringView cle, QAnyStringView nom, TCouleur valeur) const;
    bool EcrireCouleurEtiquette(QAnyStringView cle, QAnyStringView etiquette, TCouleur valeur) const
    {
        return EcrireCouleur(cle, etiquette, valeur);
    }

    // Deletes the value; a missing key or value is no error. False when the store
    // refused the change (reported and logged).
    bool SupprimerValeur(QAnyStringView cle, QAnyStringView nom) const;
    bool ValeurExiste(QAnyStringView cle, QAnyStringView nom) const;

    CleReg OuvrirCle(QAnyStringView cle) const;

    // The same operations through the settings table (settings/nomsreglages.h).
    QString Lire(const ReglageChaine& r) const { return LireChaine(r.cle, r.nom, QString::fromUtf8(r.defaut)); }
    qint32 Lire(const ReglageEntier& r) const { return LireEntier(r.cle, r.nom, r.defaut); }
    bool Lire(const ReglageBooleen& r) const { return LireBooleen(r.cle, r.nom, r.defaut); }
    double Lire(const ReglageReel& r) const { return LireReel(r.cle, r.nom, r.defaut); }
    TCouleur Lire(const ReglageCouleur& r) const { return LireCouleur(r.cle, r.nom, r.defaut); }
    bool Ecrire(const ReglageChaine& r, const QString& v) const { return EcrireChaine(r.cle, r.nom, v); }
    bool Ecrire(const ReglageEntier& r, qint32 v) const { return EcrireEntier(r.cle, r.nom, v); }
    bool Ecrire(const ReglageBooleen& r, bool v) const { return EcrireBooleen(r.cle, r.nom, v); }
    bool Ecrire(const ReglageReel& r, double v) const { return EcrireReel(r.cle, r.nom, v); }
    bool Ecrire(const ReglageCouleur& r, TCouleur v) const { return EcrireCouleur(r.cle, r.nom, v); }
    // Restores the default by deleting the value.
    template <typename R>
    bool Restaurer(const R& r) const { return SupprimerValeur(r.cle, r.nom); }
    template <typename R>
    bool Existe(const R& r) const { return ValeurExiste(r.cle, r.nom); }

private:
    QString FichierCourant() const;
    std::unique_ptr<QSettings> Ouvrir() const;
    bool EcrireValeur(QAnyStringView cle, QAnyStringView nom, const QVariant& valeur) const;
    QString fichier_;  // empty: follow the current store
};

} // namespace kelvarinth
