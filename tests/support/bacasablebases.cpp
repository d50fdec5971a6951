/*
 * Lays out the paths a program under test expects, all inside the sandbox's temporary folder:
 * documents, the program folder and the lock file. It also builds the template astro and GNS
 * databases in the program folder. Modele, DossierBase and Base only join strings; they create
 * nothing on disk.
 */
#include "bacasablebases.h"

#include "data/gnsbase.h"
#include "data/mdastro.h"
#include "data/schema.h"
#include "settings/fmreg.h"

#include <QDir>

namespace kelvarinth::test {

BacASableBases::BacASableBases()
{
    documents = dossier.filePath(QStringLiteral("Documents/Kelvarinth"));
    programme = dossier.filePath(QStringLiteral("programme"));
    verrou = dossier.filePath(QStringLiteral("run/kelvarinth3.lock"));
    // Only the folder for the initial database is made here. CreerModeles makes the GNS folder
    // when it needs it.
    QDir().mkpath(programme + QLatin1Char('/') + QString::fromLatin1(NomDossierBaseInitiale));
    // The stop reason is cleared both on construction and on destruction, so a reason left by one
    // test cannot affect the next one.
    RaisonArret().clear();
}

BacASableBases::~BacASableBases()
{
    RaisonArret().clear();
}

void BacASableBases::CreerModeles() const
{
    const QString g = programme + QLatin1Char('/') + QString::fromLatin1(NomDossierBaseGnsInitiale);
    QDir().mkpath(g);
    // The template astro database is written at Modele(), inside the folder created in the
    // constructor.
    CreeBaseAstro(Modele());
    CreeBaseGns(g + QLatin1Char('/') + QString::fromLatin1(NomFichierBaseGns), {});
}

QString BacASableBases::Modele() const
{
    return programme + QLatin1Char('/') + QString::fromLatin1(NomDossierBaseInitiale) + QLatin1Char('/')
        + QString::fromLatin1(NomFichierBase);
}

QString BacASableBases::DossierBase() const
{
    // The working database's folder under documents; nothing here creates it.
    return documents + QStringLiteral("/BDD/BDAST13");
}

QString BacASableBases::Base() const
{
    return DossierBase() + QLatin1Char('/') + QString::fromLatin1(NomFichierBase);
}

void BacASableBases::LangueChoisie(const QString& code) const
{
    // A temporary TFmReg writes the language key, so the setting is in the store before the
    // program is started.
    TFmReg().Ecrire(reg::Langue, code);
}

} // namespace kelvarinth::test
