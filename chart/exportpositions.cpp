#include "chart/exportpositions.h"

#include "calc/names.h"
#include "calc/parts.h"
#include "calc/timeangles.h"
#include "chart/pipeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace kelvarinth {

namespace {

// Degrees, minutes and seconds of a D.MM or D.MMSS value, as the angle texts read them
// (a hair below a whole minute is the next minute).
struct Dms {
    long long degres = 0;
    int minutes = 0;
    int secondes = 0;
};

Dms DecomposeDms(double x)
{
    // The sign is dropped and the value scaled so that degrees, minutes and seconds fall into
    // fixed digit pairs; the 1e-6 nudge lifts a value stored a hair below a whole unit, so
    // 12.29999999995 gives n = 123000, read as 12°30'00".
    const long long n = static_cast<long long>(std::floor(std::fabs(x) * 10000.0 + 1e-6));
    Dms d{n / 10000, static_cast<int>((n / 100) % 100), static_cast<int>(n % 100)};
    // Carries ripple upward: 12.5960 first reads as 12°59'60", then becomes 12°60'00", then
    // 13°00'00".
    if (d.secondes == 60) {
        d.secondes = 0;
        ++d.minutes;
    }
    if (d.minutes == 60) {
        d.minutes = 0;
        ++d.degres;
    }
    return d;
}

std::string DeuxChiffres(int n)
{
    char b[16];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

// A grid cell holds an aspect index only when an aspect was found, so any value outside
// 0..NbAspects-1 means no aspect.
bool EstAspect(int code)
{
    return code >= 0 && code < static_cast<int>(NbAspects);
}

// Only bodies from plMer to plLil have a retrograde flag, which IndiceRetro locates in
// DrapeauxRetro; every other body reads as direct.
bool Retrograde(const DrapeauxRetro& retro, int astre)
{
    return astre >= plMer && astre <= plLil && retro[IndiceRetro(static_cast<TAstre>(astre))];
}

// Columns of a section (1-based; 0 = not written).
struct Colonnes {
    // With no values given, label, value and third text go in columns 1-3 and no detail column is
    // written; a short list such as Colonnes{40, 41, 42} keeps these zeros for the rest.
    int libelle = 1, valeur = 2, troisieme = 3, r = 0, marque = 0, degres = 0, minutes = 0, secondes = 0;
};

// Which sections a chart code carries.
enum class Famille { Complete, Mondiale, Composite };

// Code 17 is the mondial family and code 5 the composite; every other code, listed in
// TypeExportable or not, writes the complete set of sections.
Famille FamilleExport(int type)
{
    if (type == 17)
        return Famille::Mondiale;
    if (type == 5)
        return Famille::Composite;
    return Famille::Complete;
}

// Caption of the Thème cell, upper-cased by MajusculesFrancais before it is written; any unlisted
// code reads as natal.
std::string CaptionTheme(int type)
{
    switch (type) {
    case 9: return "Thème progressé";
    case 16: return "Thème horaire";
    case 4:
    case 41: return "Révolution solaire";
    case 7:
    case 8:
    case 42: return "Révolution lunaire";
    case 5: return "Thème composite";
    case 17: return "Thème mondial";
    default: return "Thème natal";
    }
}

// One person's coordinate values.
struct BlocCoordonnees {
    std::string prenom, nom, sexe, pays, lieu;
    double legal = 0.0;
    bool legalConnu = false;
    double instant = 0.0;
    std::string latitude = "0000", longitude = "00000";
    bool nord = true, est = true;
};

std::string SansBlancsFinaux(std::string t)
{
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.pop_back();
    return t;
}

BlocCoordonnees BlocPersonne(const PersonneTheme& p, const CoordonneesLieu& lieu, double instant)
{
    BlocCoordonnees b;
    b.prenom = p.Prenom;
    // Nom and Pseudo are joined by a space, and trailing blanks are cut so that an empty Pseudo
    // leaves no trailing space.
    b.nom = SansBlancsFinaux(p.Nom + " " + p.Pseudo);
    b.sexe = p.Sexe;
    b.legal = p.TpsLegal;
    b.legalConnu = p.TpsLegalConnu;
    b.pays = lieu.Pays;
    b.lieu = lieu.Ville;
    b.latitude = lieu.Latitude;
    b.nord = lieu.LatNord;
    b.longitude = lieu.Longitude;
    b.est = lieu.LongEst;
    b.instant = instant;
    return b;
}

// Only "M" and "F" get a word; anything else gives an empty string, which Texte leaves as an empty
// cell.
std::string TexteSexe(const std::string& s)
{
    if (s == "M")
        return "Masculin";
    if (s == "F")
        return "Féminin";
    return {};
}

class Redacteur {
public:
    Redacteur(const Theme& th, const FormatExport& f, const MotsExport& mots)
        : th_(th), f_(f), mots_(mots), famille_(FamilleExport(th.TypeTheme)), astres_(AstresCalcules(th))
    {
        // Detail columns (R, sign mark, numeric degrees, minutes, seconds) are written in both
        // column layouts, and in the line layout only above version 2.0.
        detail_ = f.colonnes || f.version > 2.0 + 1e-9;
    }

    FeuilleClasseur Ecrire()
    {
        // A1 always holds FORMAT; the line layout puts the format text beside it and starts its
        // sections on row 3, while the column layouts put it in A2.
        Texte(1, 1, "FORMAT");
        if (!f_.colonnes) {
            Texte(1, 2, f_.texte);
            ligne_ = 3;
            Lignes();
        } else if (f_.version < 1.5) {
            Texte(2, 1, f_.texte);
            Colonnes1();
        } else {
            Texte(2, 1, f_.texte);
            // Colonnes2 reads a single person through Bloc, so a code-5 chart gets a message in
            // row 3 instead of data.
            if (th_.TypeTheme == 5)
                Texte(3, 1, "Format export impossible pour ce type de thème");
            else
                Colonnes2();
        }
        // The sheet is moved out, so a Redacteur writes only once.
        return std::move(feuille_);
    }

private:
    // ---- Cells, 1-based as the layouts are described ----
    // An empty value leaves the cell empty.
    void Texte(int l, int c, const std::string& t, bool arobase = false)
    {
        // Rows and columns arrive 1-based, as the layouts list them, and are shifted to the
        // sheet's 0-based cells; column 0 marks a field the layout does not write.
        if (c > 0 && !t.empty())
            feuille_.Texte(l - 1, c - 1, t, arobase);
    }
    void Nombre(int l, int c, double x)
    {
        if (c > 0)
            feuille_.Nombre(l - 1, c - 1, x);
    }

    // Column layouts pass every version test. LitFormatExport builds the version by adding digit
    // times 0.1, 0.01, ..., so 3.1 may miss the literal by a rounding step; the 1e-9 allowance
    // absorbs it.
    bool VersionAuMoins(double v) const { return f_.colonnes || f_.version >= v - 1e-9; }
    // Orbs exist only in the line layout from 3.1 on, which is why Aspects and AspectsMobiles may
    // write them at the fixed columns 4 to 8.
    bool Ecarts() const { return !f_.colonnes && f_.version >= 3.1 - 1e-9; }
    bool AvecMaisons() const { return th_.Reglages.SystemeMaisons != dmAuc; }

    // ---- Section frame: rows one below the other (LGN) or side by side (COL1) ----
    void Debut(const std::string& titre, const Colonnes& c)
    {
        // In a column layout each section starts at the top of its own columns, with the title in
        // row 1, the optional header in row 2 and items from row 3; in the line layout the title
        // takes the next row.
        if (f_.colonnes) {
            Texte(1, c.libelle, titre);
            ligne_ = 3;
        } else {
            Texte(ligne_++, c.libelle, titre);
        }
    }
    void Entete(const Colonnes& c, const std::string& a, const std::string& b, const std::string& d)
    {
        const int l = f_.colonnes ? 2 : ligne_++;
        Texte(l, c.libelle, a);
        Texte(l, c.valeur, b);
        Texte(l, c.troisieme, d);
    }
    void Fin()
    {
        // A blank row separates stacked sections; sections side by side need none.
        if (!f_.colonnes)
            ++ligne_;
    }

    // ---- Items ----
    void Invisible(const Colonnes& c, const std::string& nom)
    {
        Texte(ligne_, c.libelle, nom);
        Texte(ligne_, c.valeur, "invisible");
        ++ligne_;
    }

    void Position(const Colonnes& c, const std::string& nom, double lambda, bool retro)
    {
        // The longitude is reduced to its place within the sign and turned into D.MM once, so the
        // text and the numeric columns come from the same value.
        const double dmm = DecimalVersDMM(Degres(PosDansSigne(lambda)));
        Texte(ligne_, c.libelle, nom);
        // Built by append: the concatenated form trips GCC 12's -Wrestrict once inlined.
        std::string valeur = retro ? "-" : "";
        valeur.append(TexteDegMin(dmm));
        Texte(ligne_, c.valeur, valeur, true);
        Texte(ligne_, c.troisieme, NomSigne(NumSigne(lambda)));
        // With detail, a retrograde body gets R and a minus mark, then whole degrees and minutes
        // as numbers; positions never write seconds.
        if (detail_) {
            if (retro) {
                Texte(ligne_, c.r, "R");
                Texte(ligne_, c.marque, "-");
            }
            const Dms d = DecomposeDms(dmm);
            Nombre(ligne_, c.degres, static_cast<double>(d.degres));
            Nombre(ligne_, c.minutes, d.minutes);
        }
        ++ligne_;
    }

    // Bodies of one ring: natal, transits, progressions. The natal ring lacks what the
    // chart did not compute (Fortune without houses); a moving ring shows what it lists.
    void Anneau(const std::string& titre, const Colonnes& c, bool montre, const ParAstre<bool>& visibles,
                const ParAstre<double>& bel, const DrapeauxRetro* retro, bool natal = false)
    {
        Debut(titre, c);
        for (int i = 0; i < static_cast<int>(NbAstres); ++i) {
            // Every body takes a row, so each ring section has NbAstres items. A body is shown
            // only when the ring is shown and the body is visible in that ring, and in the natal
            // ring only if it was computed too; a null retro, as for symbolic progressions, reads
            // as direct.
            if (montre && visibles[i] && (!natal || astres_[i]))
                Position(c, NomAstre(i), bel[i], retro && Retrograde(*retro, i));
            else
                Invisible(c, NomAstre(i));
        }
        Fin();
    }

    void Coordonnees(const Colonnes& c)
    {
        // Column layouts always count as 3.0 here; from 3.0 the block gets a COORDONNEES heading,
        // a Sexe line and numeric latitude and longitude detail.
        const bool v3 = VersionAuMoins(3.0);
        if (v3)
            Debut("COORDONNEES", c);
        else if (f_.colonnes)
            ligne_ = 3;
        Texte(ligne_, c.libelle, "Thème");
        Texte(ligne_, c.valeur, MajusculesFrancais(CaptionTheme(th_.TypeTheme)));
        ++ligne_;
        // A composite chart writes the natal block of each of its two persons, with labels
        // prefixed (1) and (2).
        if (th_.TypeTheme == 5) {
            EcritBloc(c, BlocPersonne(th_.EtreA, th_.EtreA.Natal, th_.EtreA.TpsUniversel), "(1) ", v3);
            EcritBloc(c, BlocPersonne(th_.EtreB, th_.EtreB.Natal, th_.EtreB.TpsUniversel), "(2) ", v3);
        } else {
            EcritBloc(c, Bloc(), "", v3);
        }
        Fin();
    }

    // The coordinate values of a single-person chart.
    BlocCoordonnees Bloc() const
    {
        const int t = th_.TypeTheme;
        const double instant = TVersDateHeure(th_.SiecleTheme);
        // A mondial chart carries no person: only the chart's instant, with empty names and the
        // default coordinates.
        if (t == 17) {
            BlocCoordonnees b;
            b.instant = instant;
            return b;
        }
        // For these codes the person's residence gives country and town, but latitude and
        // longitude come from the chart's own place, and the instant is the chart's time rather
        // than the birth time.
        if (t == 4 || t == 41 || t == 7 || t == 8 || t == 42) {
            CoordonneesLieu lieu = th_.Etre.Residence;
            lieu.Latitude = th_.Lieu.Latitude;
            lieu.LatNord = th_.Lieu.LatNord;
            lieu.Longitude = th_.Lieu.Longitude;
            lieu.LongEst = th_.Lieu.LongEst;
            return BlocPersonne(th_.Etre, lieu, instant);
        }
        return BlocPersonne(th_.Etre, th_.Etre.Natal, th_.Etre.TpsUniversel);
    }

    std::string TexteCompacte(const std::string& chiffres, bool positif, bool latitude) const
    {
        // Formatting throws invalid_argument on digits it cannot read; the raw digits are then
        // written, so one bad field does not stop the export.
        try {
            return latitude ? TexteLatitudeCompactee(chiffres, positif, mots_.nord, mots_.sud)
                            : TexteLongitudeCompactee(chiffres, positif, mots_.est, mots_.ouest);
        } catch (const std::invalid_argument&) {
            // Digits a damaged record holds are shown as they are.
            return chiffres;
        }
    }

    void DetailCompacte(int l, const Colonnes& c, const std::string& chiffres, std::size_t nDegres, const std::string& lettre)
    {
        // Writes the hemisphere letter, then degrees and minutes as numbers when the first nDegres
        // characters and the two after them are all digits: "4852" with nDegres 2 gives 48 and 52.
        // A shorter or non-digit string leaves those cells empty.
        Texte(l, c.marque, lettre);
        const auto nombre = [](const std::string& t) -> std::optional<int> {
            if (t.empty())
                return std::nullopt;
            int v = 0;
            for (char ch : t) {
                if (ch < '0' || ch > '9')
                    return std::nullopt;
                v = v * 10 + (ch - '0');
            }
            return v;
        };
        if (chiffres.size() >= nDegres + 2) {
            const auto d = nombre(chiffres.substr(0, nDegres));
            const auto m = nombre(chiffres.substr(nDegres, 2));
            if (d && m) {
                Nombre(l, c.degres, *d);
                Nombre(l, c.minutes, *m);
            }
        }
    }

    void EcritBloc(const Colonnes& c, const BlocCoordonnees& b, const std::string& p, bool v3)
    {
        const auto ligne = [&](const std::string& libelle, const std::string& valeur, bool arobase = false) {
            Texte(ligne_, c.libelle, p + libelle);
            Texte(ligne_, c.valeur, valeur, arobase);
            ++ligne_;
        };
        ligne("Prénom", b.prenom);
        ligne("Nom", b.nom);
        if (v3)
            ligne("Sexe", TexteSexe(b.sexe));
        // An unknown legal time gives an empty Date cell rather than a date decoded from zero.
        ligne("Date", b.legalConnu ? TexteDateHeureExport(b.legal) : std::string(), true);
        ligne("Pays", b.pays);
        ligne("Lieu", b.lieu);
        // Called before ligne() advances ligne_, so the numeric detail lands on the same row as
        // the Latitude label; the same holds for Longitude.
        if (v3)
            DetailCompacte(ligne_, c, b.latitude, 2, b.nord ? "N" : "S");
        ligne("Latitude", TexteCompacte(b.latitude, b.nord, true), true);
        if (v3)
            DetailCompacte(ligne_, c, b.longitude, 3, b.est ? "E" : "O");
        ligne("Longitude", TexteCompacte(b.longitude, b.est, false), true);
        ligne(v3 ? "TU" : "Temps Universel", TexteDateHeureExport(b.instant), true);
    }

    void Maisons(const Colonnes& c)
    {
        Debut("MAISONS", c);
        // Without houses the section has a single invisible row with no cusp names.
        if (!AvecMaisons()) {
            Texte(ligne_, c.valeur, "invisible");
            ++ligne_;
        } else {
            for (int k = 0; k < static_cast<int>(NbMaisons); ++k)
                Position(c, NomMaison(k), th_.MsBel[static_cast<std::size_t>(k)], false);
        }
        Fin();
    }

    double LongitudeGrille(std::size_t k) const
    {
        // Indexes avMaison01 and avMaison10 of the aspect grid read the cusps msMaison1 and
        // msMaison10; every other index is read as a body in PlBel.
        if (k == avMaison01)
            return th_.MsBel[msMaison1];
        if (k == avMaison10)
            return th_.MsBel[msMaison10];
        return th_.PlBel[k];
    }

    void Aspects(const Colonnes& c)
    {
        Debut("ASPECTS", c);
        // Without natal aspects shown the grid was never computed: nothing in it is true.
        if (!th_.Affichage.AspectsNatal) {
            Texte(ligne_, c.valeur, "invisible");
            ++ligne_;
            Fin();
            return;
        }
        // Only the upper triangle i < j is read, so each pair is listed once.
        for (std::size_t i = 0; i + 1 < NbAstresGrille; ++i)
            for (std::size_t j = i + 1; j < NbAstresGrille; ++j) {
                const int a = th_.GrilleAsp[i][j];
                if (!EstAspect(a))
                    continue;
                Texte(ligne_, c.libelle, NomAstreGrille(static_cast<int>(i)));
                Texte(ligne_, c.valeur, NomAspect(a));
                Texte(ligne_, c.troisieme, NomAstreGrille(static_cast<int>(j)));
                // The orb is the distance between the two longitudes minus the aspect's exact
                // angle, made absolute: points 93.5 degrees apart on an aspect whose angle is 90
                // give 3.5, written from its D.MM form.
                if (Ecarts()) {
                    const double ecart = std::fabs(Degres(DistanceAngulaire(LongitudeGrille(i), LongitudeGrille(j))) -
                                                   AnglesAspectsDegres[static_cast<std::size_t>(a)]);
                    const double dmm = DecimalVersDMM(ecart);
                    Texte(ligne_, 4, TexteLibre(dmm), true);
                    const Dms d = DecomposeDms(dmm);
                    Nombre(ligne_, 7, static_cast<double>(d.degres));
                    Nombre(ligne_, 8, d.minutes);
                }
                ++ligne_;
            }
        Fin();
    }

    void AspectsMobiles(const std::string& titre, const Colonnes& c, bool montres, const GrilleMobiles& grille,
                        const ParAstre<double>& bel, const std::string& mobile)
    {
        Debut(titre, c);
        if (!montres) {
            Texte(ligne_++, c.libelle, "invisible");
            Fin();
            return;
        }
        Entete(c, mobile, "(Aspect)", "(Thème)");
        // Each moving body i is paired with every natal grid entry j, so the whole rectangle is
        // scanned rather than a triangle.
        for (std::size_t i = 0; i < NbAstres; ++i)
            for (std::size_t j = 0; j < NbAstresGrille; ++j) {
                const int a = grille[i][j];
                if (!EstAspect(a))
                    continue;
                Texte(ligne_, c.libelle, NomAstre(static_cast<int>(i)));
                Texte(ligne_, c.valeur, NomAspect(a));
                Texte(ligne_, c.troisieme, NomAstreGrille(static_cast<int>(j)));
                if (Ecarts()) {
                    // Column 4 gets the separation itself, column 5 the orb, and columns 7 and 8
                    // the orb's degrees and minutes as numbers.
                    const double separation = Degres(DistanceAngulaire(bel[i], LongitudeGrille(j)));
                    const double ecart = std::fabs(separation - AnglesAspectsDegres[static_cast<std::size_t>(a)]);
                    Texte(ligne_, 4, TexteLongSigne(DecimalVersDMM(separation)), true);
                    Texte(ligne_, 5, TexteLongSigne(DecimalVersDMM(ecart)), true);
                    const Dms d = DecomposeDms(DecimalVersDMM(ecart));
                    Nombre(ligne_, 7, static_cast<double>(d.degres));
                    Nombre(ligne_, 8, d.minutes);
                }
                ++ligne_;
            }
        Fin();
    }

    void Sabians(const Colonnes& c)
    {
        Debut("DEGRES SABIANS", c);
        for (int i = 0; i < static_cast<int>(NbAstres); ++i) {
            if (!th_.Reglages.AstresVisibles[i] || !astres_[i]) {
                Invisible(c, NomAstre(i));
                continue;
            }
            const double lambda = th_.PlBel[static_cast<std::size_t>(i)];
            // Only the whole degree within the sign is exported, as text and, with detail, as a
            // number.
            const int degre = DegreDansSigne(lambda);
            Texte(ligne_, c.libelle, NomAstre(i));
            Texte(ligne_, c.valeur, TexteDeg2(degre), true);
            Texte(ligne_, c.troisieme, NomSigne(NumSigne(lambda)));
            if (detail_)
                Nombre(ligne_, c.degres, degre);
            ++ligne_;
        }
        Fin();
    }

    void Declinaisons(const Colonnes& c)
    {
        Debut("DECLINAISONS", c);
        // Declinations and daily pace cover only the first NbPlanetes bodies.
        for (int i = 0; i < static_cast<int>(NbPlanetes); ++i) {
            if (!th_.Reglages.AstresVisibles[i] || !astres_[i]) {
                Invisible(c, NomAstre(i));
                continue;
            }
            const double delta = Degres(th_.PlDecl[static_cast<std::size_t>(i)]);
            // The value is written without its sign; the sign shows as the hemisphere letter and,
            // with detail, as a minus mark.
            const double dmm = DecimalVersDMM(std::fabs(delta));
            Texte(ligne_, c.libelle, NomAstre(i));
            Texte(ligne_, c.valeur, TexteDegMin(dmm), true);
            Texte(ligne_, c.troisieme, LettreHemisphere(delta));
            if (detail_) {
                if (delta < 0.0)
                    Texte(ligne_, c.marque, "-");
                const Dms d = DecomposeDms(dmm);
                Nombre(ligne_, c.degres, static_cast<double>(d.degres));
                Nombre(ligne_, c.minutes, d.minutes);
            }
            ++ligne_;
        }
        Fin();
    }

    void PasJournalier(const Colonnes& c)
    {
        Debut("PAS JOURNALIER", c);
        for (int i = 0; i < static_cast<int>(NbPlanetes); ++i) {
            if (!th_.Reglages.AstresVisibles[i] || !astres_[i]) {
                Invisible(c, NomAstre(i));
                continue;
            }
            const double vitesse = Degres(th_.PlVit[static_cast<std::size_t>(i)]);
            // Daily speed uses D.MMSS so that seconds are kept; a negative speed gets a leading
            // minus and, with detail, the same mark in its own column.
            const double dmmss = DecimalVersDMMSS(std::fabs(vitesse));
            const std::string marque = vitesse < 0.0 ? "-" : "";
            Texte(ligne_, c.libelle, NomAstre(i));
            std::string valeur = marque;
            valeur.append(TexteCourtSecondes(dmmss));
            Texte(ligne_, c.valeur, valeur, true);
            if (detail_) {
                if (!marque.empty())
                    Texte(ligne_, c.marque, marque);
                const Dms d = DecomposeDms(dmmss);
                Nombre(ligne_, c.degres, static_cast<double>(d.degres));
                Nombre(ligne_, c.minutes, d.minutes);
                Nombre(ligne_, c.secondes, d.secondes);
            }
            ++ligne_;
        }
        Fin();
    }

    void Parts(const Colonnes& c)
    {
        Debut("LISTE DES PARTS", c);
        // Fortune comes from the bodies and needs only visibility and computation; each listed
        // part also needs houses and PartDisponible's approval given the computed bodies.
        if (th_.Reglages.AstresVisibles[plFor] && astres_[plFor])
            Position(c, "Fortune", th_.PlBel[plFor], false);
        else
            Invisible(c, "Fortune");
        for (std::size_t p = 0; p < NbParts; ++p) {
            const bool montre =
                AvecMaisons() && th_.Reglages.PartsVisibles[p] && PartDisponible(static_cast<TPart>(p), true, astres_);
            if (montre)
                Position(c, NomPart(static_cast<int>(p)), th_.PaBel[p], false);
            else
                Invisible(c, NomPart(static_cast<int>(p)));
        }
        Fin();
    }

    // ---- Layouts ----
    void Lignes()
    {
        // One column set serves every section: r in column 4, mark, degrees, minutes and seconds
        // in 6-9; column 5 only ever receives the orb of moving aspects.
        const Colonnes c{1, 2, 3, 4, 6, 7, 8, 9};
        const ParametresTheme& r = th_.Reglages;
        const AffichageTheme& a = th_.Affichage;
        const bool complete = famille_ == Famille::Complete;
        Coordonnees(c);
        Maisons(c);
        Anneau("LONGITUDES", c, true, r.AstresVisibles, th_.PlBel, &th_.PlRetro, true);
        // Section order is fixed, and the version gates some sections: natal aspects above 2.0,
        // parts above 1.0, moving aspects from 4.0.
        if (f_.version > 2.0 + 1e-9)
            Aspects(c);
        Sabians(c);
        // Composite charts skip declinations and daily pace, mondial charts skip the transits, and
        // only complete charts get parts and progressions.
        if (famille_ != Famille::Composite) {
            Declinaisons(c);
            PasJournalier(c);
        }
        if (complete && f_.version > 1.0 + 1e-9)
            Parts(c);
        if (famille_ != Famille::Mondiale) {
            Anneau("TRANSITS", c, a.Transits, r.TransitsVisibles, th_.TrBel, &th_.TrRetro);
            if (VersionAuMoins(4.0))
                AspectsMobiles("ASPECTS EN TRANSIT", c, a.Transits && a.AspectsTransits, th_.GrilleTra, th_.TrBel,
                               "(Transit)");
        }
        if (complete) {
            Anneau("PROGRESSIONS SECONDAIRES", c, a.ProgSec, r.ProgresVisibles, th_.PsBel, &th_.PsRetro);
            if (VersionAuMoins(4.0))
                AspectsMobiles("ASPECTS EN PROGRESSION SECONDAIRE", c, a.ProgSec && a.AspectsProgSec, th_.GrillePro,
                               th_.PsBel, "(Progression)");
            Anneau("PROGRESSIONS SYMBOLIQUES", c, a.ProgSym, r.ProgSymVisibles, th_.SyBel, nullptr);
        }
    }

    void Colonnes1()
    {
        // Row 1 holds a blank in every column first, so that the row is never empty.
        for (int col = 2; col <= 150; ++col)
            Texte(1, col, " ");
        const ParametresTheme& r = th_.Reglages;
        const AffichageTheme& a = th_.Affichage;
        const bool complete = famille_ == Famille::Complete;
        const bool composite = famille_ == Famille::Composite;
        // Each section owns a fixed group of columns, and the groups are separated by a blank
        // column; every section writes its items from row 3.
        Coordonnees(Colonnes{3, 4, 0, 0, 5, 6, 7, 0});
        Maisons(Colonnes{9, 10, 11, 0, 0, 12, 13, 0});
        Anneau("LONGITUDES", Colonnes{15, 16, 17, 18, 19, 20, 21, 0}, true, r.AstresVisibles, th_.PlBel, &th_.PlRetro, true);
        Aspects(Colonnes{23, 24, 25, 0, 0, 0, 0, 0});
        Sabians(Colonnes{27, 28, 29, 0, 0, 31, 0, 0});
        if (!composite) {
            Declinaisons(Colonnes{33, 34, 35, 0, 36, 37, 38, 0});
            PasJournalier(Colonnes{40, 41, 0, 0, 42, 43, 44, 45});
        }
        if (complete)
            Parts(Colonnes{47, 48, 49, 0, 0, 50, 51, 0});
        if (famille_ != Famille::Mondiale) {
            // A composite chart writes no declinations or daily pace, so its transits and transit
            // aspects reuse columns 33 to 42.
            const Colonnes tr = composite ? Colonnes{33, 34, 35, 0, 36, 37, 38, 0} : Colonnes{53, 54, 55, 0, 56, 57, 58, 0};
            const Colonnes at = composite ? Colonnes{40, 41, 42} : Colonnes{60, 61, 62};
            Anneau("TRANSITS", tr, a.Transits, r.TransitsVisibles, th_.TrBel, &th_.TrRetro);
            AspectsMobiles("ASPECTS EN TRANSIT", at, a.Transits && a.AspectsTransits, th_.GrilleTra, th_.TrBel,
                           "(Transit)");
        }
        if (complete) {
            Anneau("PROGRESSIONS SECONDAIRES", Colonnes{64, 65, 66, 0, 67, 68, 69, 0}, a.ProgSec, r.ProgresVisibles,
                   th_.PsBel, &th_.PsRetro);
            AspectsMobiles("ASPECTS EN PROGRESSION SECONDAIRE", Colonnes{71, 72, 73}, a.ProgSec && a.AspectsProgSec,
                           th_.GrillePro, th_.PsBel, "(Progression)");
            Anneau("PROGRESSIONS SYMBOLIQUES", Colonnes{75, 76, 77, 0, 0, 78, 79, 0}, a.ProgSym, r.ProgSymVisibles,
                   th_.SyBel, nullptr);
        }
    }

    void Colonnes2()
    {
        // One header row and one value row, with a column per field from column 2; houses and
        // bodies take two columns each, value then sign.
        const BlocCoordonnees b = Bloc();
        const DateHeureDecodee legal = DecodeDateHeure(b.legal);
        const DateHeureDecodee tu = DecodeDateHeure(th_.Etre.TpsUniversel);
        const auto date = [](const DateHeureDecodee& d) {
            return DeuxChiffres(d.jour) + "/" + DeuxChiffres(d.mois) + "/" + std::to_string(d.annee);
        };
        const auto heure = [](const DateHeureDecodee& d) { return DeuxChiffres(d.heure) + ":" + DeuxChiffres(d.minute); };
        int col = 2;
        const auto colonne = [&](const std::string& titre, const std::string& valeur, bool arobase) {
            Texte(1, col, titre);
            Texte(2, col, valeur, arobase);
            ++col;
        };
        colonne("Thème", MajusculesFrancais(CaptionTheme(th_.TypeTheme)), false);
        colonne("Prénom", b.prenom, false);
        colonne("Nom", b.nom, false);
        colonne("Sexe", TexteSexe(b.sexe), false);
        colonne("Date", b.legalConnu ? date(legal) : std::string(), true);
        colonne("Heure", b.legalConnu ? heure(legal) : std::string(), true);
        colonne("Pays", b.pays, false);
        colonne("Lieu", b.lieu, false);
        colonne("Latitude", TexteCompacte(b.latitude, b.nord, true), true);
        colonne("Longitude", TexteCompacte(b.longitude, b.est, false), true);
        colonne("TU (date)", date(tu), true);
        colonne("TU (heure)", heure(tu), true);
        const auto paire = [&](const std::string& titre, const std::string& valeur, const std::string& signe) {
            Texte(1, col, titre);
            Texte(2, col, valeur, true);
            Texte(2, col + 1, signe);
            col += 2;
        };
        for (int k = 0; k < static_cast<int>(NbMaisons); ++k) {
            const double lambda = th_.MsBel[static_cast<std::size_t>(k)];
            // Without houses each cusp still takes its two columns, holding invisible and an empty
            // sign, so the body columns always start at the same place.
            if (AvecMaisons())
                paire(NomMaison(k), TexteDegMin(DecimalVersDMM(Degres(PosDansSigne(lambda)))), NomSigne(NumSigne(lambda)));
            else
                paire(NomMaison(k), "invisible", "");
        }
        for (int i = 0; i < static_cast<int>(NbAstres); ++i) {
            const double lambda = th_.PlBel[static_cast<std::size_t>(i)];
            // A retrograde body gets " R" appended to its value text, since this layout has no
            // detail columns.
            if (th_.Reglages.AstresVisibles[i] && astres_[i])
                paire(NomAstre(i),
                      TexteDegMin(DecimalVersDMM(Degres(PosDansSigne(lambda)))) +
                          (Retrograde(th_.PlRetro, i) ? " R" : ""),
                      NomSigne(NumSigne(lambda)));
            else
                paire(NomAstre(i), "invisible", "");
        }
    }

    const Theme& th_;
    const FormatExport& f_;
    const MotsExport& mots_;
    Famille famille_;
    // Bodies the chart actually computed, from AstresCalcules; the natal sections, Sabians,
    // declinations, pace and parts hide the rest.
    ParAstre<bool> astres_;
    bool detail_ = false;
    // Next row to write, 1-based, shared by every section and advanced as each one writes.
    int ligne_ = 1;
    FeuilleClasseur feuille_;
};

} // namespace

FormatExport LitFormatExport(std::string_view valeur)
{
    FormatExport f;
    // The first three characters pick the kind; any other kind returns the default FormatExport
    // with no error position.
    const std::string_view genre = valeur.substr(0, std::min<std::size_t>(3, valeur.size()));
    if (genre != "LGN" && genre != "COL")
        return f;
    // A plain decimal: digits, at most one ".", at least one digit.
    const std::string_view version = valeur.substr(3);
    double v = 0.0, echelle = 0.0;
    bool chiffre = false;
    // The rest must be a plain decimal; the first bad character, a second "." included, sets
    // positionErreur counted from 1 after the kind, so "LGN3.a" gives 3.
    for (std::size_t i = 0; i < version.size(); ++i) {
        const char ch = version[i];
        if (ch >= '0' && ch <= '9') {
            chiffre = true;
            if (echelle == 0.0) {
                v = v * 10.0 + (ch - '0');
            } else {
                v += (ch - '0') * echelle;
                echelle /= 10.0;
            }
        } else if (ch == '.' && echelle == 0.0) {
            echelle = 0.1;
        } else {
            f.positionErreur = static_cast<int>(i) + 1;
            return f;
        }
    }
    // With no digit at all the position points just past the text: "LGN" gives 1 and "LGN." gives
    // 2.
    if (!chiffre) {
        f.positionErreur = static_cast<int>(version.size()) + 1;
        return f;
    }
    // COL is only accepted in versions 1 and 2; any other COL version returns the default with no
    // error position.
    if (genre == "COL" && v != 1.0 && v != 2.0)
        return f;
    f.colonnes = genre == "COL";
    f.version = v;
    f.texte = std::string(valeur);
    return f;
}

bool TypeExportable(int t)
{
    switch (t) {
    case 0:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 16:
    case 17:
    case 41:
    case 42: return true;
    default: return false;
    }
}

FeuilleClasseur FeuillePositions(const Theme& th, const FormatExport& format, const MotsExport& mots)
{
    return Redacteur(th, format, mots).Ecrire();
}

std::string MajusculesFrancais(std::string_view t)
{
    std::string r;
    r.reserve(t.size());
    // Upper-cases UTF-8 French text: a-z shift by 32, and two-byte letters 0xC3 0xA0..0xBE shift
    // their second byte down by 0x20, with 0xB7 left alone as it is not a letter, so é becomes É;
    // ÿ and œ map to capitals coded under 0xC5. Every other byte passes through unchanged.
    for (std::size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        const auto suivant = i + 1 < t.size() ? static_cast<unsigned char>(t[i + 1]) : 0;
        if (c >= 'a' && c <= 'z') {
            r += static_cast<char>(c - 32);
        } else if (c == 0xC3 && suivant >= 0xA0 && suivant <= 0xBE && suivant != 0xB7) {
            r += static_cast<char>(c);
            r += static_cast<char>(suivant - 0x20);
            ++i;
        } else if (c == 0xC3 && suivant == 0xBF) {  // ÿ
            r += "\xC5\xB8";
            ++i;
        } else if (c == 0xC5 && suivant == 0x93) {  // œ
            r += "\xC5\x92";
            ++i;
        } else {
            r += static_cast<char>(c);
        }
    }
    return r;
}

// Day and month are padded to two digits and the year is not, then HH:MM follows; seconds are
// dropped.
std::string TexteDateHeureExport(double dateHeure)
{
    const DateHeureDecodee d = DecodeDateHeure(dateHeure);
    return DeuxChiffres(d.jour) + "/" + DeuxChiffres(d.mois) + "/" + std::to_string(d.annee) + " " + DeuxChiffres(d.heure) +
           ":" + DeuxChiffres(d.minute);
}

} // namespace kelvarinth
