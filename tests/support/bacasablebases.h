// The sandbox the program's databases live in: <dossier>/Documents/Kelvarinth for the
// user's files, <dossier>/programme for the installed templates (its astro template
// folder made, empty), <dossier>/run/kelvarinth3.lock for the single-copy lock.
#pragma once

#include "bacasable.h"
#include "data/gnsbase.h"
#include "data/schema.h"

#include <QString>

namespace kelvarinth::test {

class BacASableBases : public BacASable {
public:
    BacASableBases();
    ~BacASableBases();

    // The template databases the program copies at its first start, both written.
    void CreerModeles() const;
    // Where the astro template goes (not written by the constructor).
    QString Modele() const;
    // The user's astro database and its folder.
    QString DossierBase() const;
    QString Base() const;
    // A language chosen already, so that no first-start dialog waits for an answer.
    void LangueChoisie(const QString& code = QStringLiteral("FRA")) const;

    QString documents, programme, verrou;
};

} // namespace kelvarinth::test
