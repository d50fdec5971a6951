// kelvarinth-cli export-xlsx: one natal chart written as the spreadsheet export of the
// program, in any layout of "ExpExcelFormat", into an .xlsx workbook. The chart takes the
// natal settings of the store (or of the --settings profile) as `chart` does; without
// --layout the stored "ExpExcelFormat" applies.
#include "command.h"

#include "chart_json.h"

#include "chart/derives.h"
#include "chart/exportpositions.h"
#include "data/classeur.h"
#include "settings/nomsreglages.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace kelvarinth::cli {

namespace {

// Unlike chart, there is no --json; --out is required, and --layout is optional.
const std::string kSynopsis = "export-xlsx " + SynopsisNaissance() + " " + OptionsThemeSynopsis +
                              " [--layout LGN1|LGN2|LGN3|LGN3.1|LGN4|COL1|COL2] [--settings FICHIER.ini] --out FICHIER.xlsx";

// reglages is the --settings path; when it is empty, MagasinCli opens the user's stored settings.
struct Options {
    Naissance naissance;
    OptionsTheme theme;
    std::optional<std::string> reglages;
    std::optional<std::string> format;
    std::string sortie;
};

Options LitOptions(const std::vector<std::string>& args)
{
    Options o;
    LecteurOptions l(args);
    std::string nom;
    while (l.Suivante(nom)) {
        // --layout and --out are checked before the shared readers, so those readers never see
        // them.
        if (nom == "--layout")
            o.format = l.Valeur();
        else if (nom == "--out")
            o.sortie = l.Valeur();
        else if (!LitOptionReglages(l, nom, o.reglages) && !LitOptionNaissance(l, nom, o.naissance) &&
                 !LitOptionTheme(l, nom, o.theme))
            l.Inconnue();
    }
    VerifieNaissance(o.naissance);
    // Checked after the loop, so --out may appear anywhere; an empty value counts as missing.
    if (o.sortie.empty())
        throw UsageError("option obligatoire manquante : --out");
    return o;
}

int ExportXlsx(const std::vector<std::string>& args)
{
    const Options o = LitOptions(args);
    const TFmReg reg = MagasinCli(o.reglages);
    const SourceReglagesReg source(reg);
    ConnecterJournalTheme();

    // --layout wins; otherwise the stored ExpExcelFormat string is parsed.
    const std::string valeur = o.format.value_or(reg.Lire(reg::ExpExcelFormat).toStdString());
    const FormatExport format = LitFormatExport(valeur);
    // A parse error position above 0, or a format read as different text, only prints a warning to
    // standard error; the export still goes ahead with the format as parsed.
    if (format.positionErreur > 0)
        std::cerr << "Erreur lors de la lecture de la version du format: " << format.positionErreur << " (" << valeur
                  << " lu comme " << format.texte << ")\n";
    else if (format.texte != valeur)
        std::cerr << "Format « " << valeur << " » inconnu, lu comme " << format.texte << "\n";

    Theme th;
    th.Reglages = LireParametresTheme(source, 0);
    AppliqueOptionsTheme(o.theme, th.Reglages);
    const Naissance& n = o.naissance;
    // With a working date, the transit and progression display flags are switched on, as in chart.
    const bool mobiles = o.theme.dateTravail.has_value();
    th.Affichage = AffichageTheme{true, mobiles, mobiles, mobiles, mobiles, mobiles};
    InitThemeNatal(th, PersonneCli(n.ut, n.lat, n.lon, n.lat, n.lon), o.theme.dateTravail.value_or(n.ut));
    th.Lieu = LieuDepuisDegres(n.lat, n.lon);
    CalculeThemeGraphique(th);

    const QString sortie = QString::fromStdString(o.sortie);
    // EcrireClasseur returns an empty string on success, or else the reason, which is printed
    // before exiting with status 1.
    if (const QString raison = EcrireClasseur(sortie, FeuillePositions(th, format)); !raison.isEmpty()) {
        std::cerr << "Impossible d'écrire " << o.sortie << " : " << raison.toStdString() << "\n";
        return 1;
    }
    return 0;
}

const Register enregistrement("export-xlsx", kSynopsis, ExportXlsx,
                              std::string(AideNaissance) +
                                  "  --layout : disposition des cellules (par défaut le réglage ExpExcelFormat)\n"
                                  "  --out : classeur écrit en entier, ou laissé tel quel en cas d'échec\n");

} // namespace

} // namespace kelvarinth::cli
