// Country names for the legal-time template: English and French names from Debian's
// iso-codes (the JSON list and the French message catalogue), the short forms kept in
// country_names.tsv, and the GNS country codes of tools/fips/iso_fips.tsv.
#pragma once

#include <QHash>
#include <QString>

namespace kelvarinth::tzgen {

// A GNU message catalogue (.mo), read whole: original text -> translation.
// Throws std::runtime_error when the file is not a catalogue.
QHash<QString, QString> LitCatalogue(const QString& fichier);

class NomsPays {
public:
    // Throws std::runtime_error when a file cannot be read.
    NomsPays(const QString& jsonIso, const QString& catalogueFr, const QString& tableNoms,
             const QString& tableFips);

    // Names of a country (ISO alpha-2), short forms applied; empty when unknown.
    QString francais(const QString& iso) const;
    QString anglais(const QString& iso) const;
    // Whole-row names kept in the table for one zone (IANA name); empty when none.
    QString francaisZone(const QString& zone) const;
    QString anglaisZone(const QString& zone) const;
    // GNS code of a country, or of the entity named like the zone's region comment
    // (zone.tab's last column) when the country has several; empty when none.
    QString gns(const QString& iso, const QString& commentaireZone) const;

private:
    struct Noms {
        QString fr, en;
    };
    QHash<QString, Noms> iso_;
    QHash<QString, Noms> courts_;
    QHash<QString, QString> gnsPays_;
    QHash<QString, QHash<QString, QString>> gnsEntites_; // iso -> entity name -> code
};

} // namespace kelvarinth::tzgen
