/*
 * Edits, for one chart family chosen in the combo box, which bodies, points and aspects are shown.
 * Eight check lists on two tab pages are built once with fixed labels. Charger then sets their
 * check marks from the values the family reads now and hides the lists the family does not have. A
 * user click goes through Coche, which marks its list as changed. Enregistrer writes every changed
 * list that is visible, item by item, under the key that StockageDe gives. It runs before the
 * family switches and when the dialog hides. Row k of a list must match identifier k in StockageDe
 * and value k in ValeursDe.
 */
#include "shell/reglages/pointsvisibles.h"

#include "calc/names.h"
#include "settings/messages.h"
#include "shell/reglages/familles.h"
#include "widgets/aide.h"
#include "widgets/dialogues.h"
#include "widgets/fabriques.h"

#include <QLabel>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

namespace kelvarinth {

namespace {

constexpr int AidePointsVisibles = 110;

// One caption per body. Row k of the three body lists is stored under IdentsAstres[k], so this
// order must follow that array.
const std::array<const char*, NbAstres> LibellesAstres{
    "Soleil", "Lune", "Mercure", "Vénus", "Mars", "Jupiter", "Saturne",
    "Uranus", "Neptune", "Pluton", "Noeud nord", "Noeud sud", "Lilith", "Part de fortune"};

// DefListes[i] describes the list ListePoints(i), so its entries must stay in enum order.
struct DefListe {
    const char* nom;     // component name
    const char* titre;   // caption
    int page;            // 0 bodies and points, 1 aspects
};
const std::array<DefListe, TFmPointsVisibles::NbListes> DefListes{{
    {"LbxTheme", "Thème", 0},
    {"LbxTransits", "Transits", 0},
    {"LbxProgSec", "Progress. secondaires", 0},
    {"LbxProgSym", "Progress. symboliques", 0},
    {"LbxParts", "Parts", 0},
    {"LbxPoints", "Autres points", 0},
    {"LbxTypes", "Types", 1},
    {"LbxAvec", "Avec", 1},
}};

QString Texte(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Key and identifiers of a list for a family.
struct Stockage {
    QString cle;
    std::vector<std::string_view> idents;
};

// Gives the settings key and identifiers for a list. The keys of the chart, transit, aspect type
// and aspect partner lists depend on the family, and the other keys are fixed. The symbolic
// progressions list takes NbAstres - 1 identifiers, which drops the last body.
Stockage StockageDe(TFmPointsVisibles::ListePoints l, TFamille f)
{
    Stockage s;
    const auto prendre = [&s](const auto& idents, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            s.idents.push_back(idents[i]);
    };
    switch (l) {
    case TFmPointsVisibles::lsTheme: s.cle = CleAstresVisibles(f); prendre(IdentsAstres, NbAstres); break;
    case TFmPointsVisibles::lsTransits: s.cle = CleTransitsVisibles(f); prendre(IdentsAstres, NbAstres); break;
    case TFmPointsVisibles::lsProgSec: s.cle = QString::fromLatin1(reg::CleProgres); prendre(IdentsAstres, NbAstres); break;
    // The symbolic ring never shows Fortune.
    case TFmPointsVisibles::lsProgSym: s.cle = QString::fromLatin1(reg::CleProgSym); prendre(IdentsAstres, NbAstres - 1); break;
    case TFmPointsVisibles::lsParts: s.cle = QString::fromLatin1(reg::CleParts); prendre(IdentsParts, NbParts); break;
    case TFmPointsVisibles::lsPoints: s.cle = QString::fromLatin1(reg::ClePoints); prendre(IdentsPoints, NbPoints); break;
    case TFmPointsVisibles::lsTypes: s.cle = CleAspectsVisibles(f); prendre(IdentsAspects, NbAspects); break;
    case TFmPointsVisibles::lsAvec: s.cle = CleAspectsAvec(f); prendre(IdentsAstresGrille, NbAstresGrille); break;
    }
    return s;
}

// The values the family reads now (stored or default), in list order.
std::vector<bool> ValeursDe(TFmPointsVisibles::ListePoints l, TFamille f)
{
    // Each copier call keeps the first n values of the array read for the family. The counts match
    // those in StockageDe, so value k pairs with identifier k.
    const TFmReg reg;
    const auto copier = [](const auto& tableau, std::size_t n) {
        return std::vector<bool>(tableau.begin(), tableau.begin() + std::ptrdiff_t(n));
    };
    switch (l) {
    case TFmPointsVisibles::lsTheme: return copier(LireAstresVisibles(f, reg), NbAstres);
    case TFmPointsVisibles::lsTransits: return copier(LireTransitsVisibles(f, reg), NbAstres);
    case TFmPointsVisibles::lsProgSec: return copier(LireProgresVisibles(reg), NbAstres);
    case TFmPointsVisibles::lsProgSym: return copier(LireProgSymVisibles(reg), NbAstres - 1);
    case TFmPointsVisibles::lsParts: return copier(LirePartsVisibles(reg), NbParts);
    case TFmPointsVisibles::lsPoints: return copier(LirePointsVisibles(reg), NbPoints);
    case TFmPointsVisibles::lsTypes: return copier(LireAspectsVisibles(f, reg), NbAspects);
    case TFmPointsVisibles::lsAvec: return copier(LireAspectsAvec(f, reg), NbAstresGrille);
    }
    return {};
}

} // namespace

// The chart, aspect type and aspect partner lists exist for every family. Transits exist for every
// family except Compar. The remaining four lists exist only for Natal.
bool TFmPointsVisibles::FamilleALaListe(TFamille f, ListePoints l)
{
    switch (l) {
    case lsTheme:
    case lsTypes:
    case lsAvec: return true;
    case lsTransits: return f != TFamille::Compar;
    case lsProgSec:
    case lsProgSym:
    case lsParts:
    case lsPoints: return f == TFamille::Natal;
    }
    return false;
}

TFmPointsVisibles::TFmPointsVisibles(int typeTheme, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmPointsVisibles"));
    setWindowTitle(QStringLiteral("Astres et aspects visibles sur le thème"));
    DefinirContexteAide(this, AidePointsVisibles);

    auto* haut = new QHBoxLayout;
    haut->addWidget(Etiquette(this, "LbType", QStringLiteral("Type")));
    cbType_ = ListeFamilles(this, "CbType", typeTheme);
    haut->addWidget(cbType_, 1);
    btnDefaut_ = Bouton(this, "BtnDefaut", QStringLiteral("Défaut"),
                        QStringLiteral("Effacer vos réglages|Revenir aux réglages définis par défaut dans "
                                       "l'application pour le type de thème affiché"));
    haut->addWidget(btnDefaut_);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PcPages"));
    // Page 0 holds the body and point lists and page 1 the aspect lists, as chosen by
    // DefListe.page.
    std::array<QWidget*, 2> page{new QWidget(pages_), new QWidget(pages_)};
    page[0]->setObjectName(QStringLiteral("TsAstres"));
    page[1]->setObjectName(QStringLiteral("TsAspects"));
    std::array<QHBoxLayout*, 2> rangee{new QHBoxLayout(page[0]), new QHBoxLayout(page[1])};
    for (std::size_t i = 0; i < NbListes; ++i) {
        const DefListe& d = DefListes[i];
        cadres_[i] = new QGroupBox(QString::fromUtf8(d.titre), page[std::size_t(d.page)]);
        // The group box name replaces the first three characters of the list name with "Gb", so
        // "LbxTheme" becomes "GbTheme".
        cadres_[i]->setObjectName(QString::fromLatin1(d.nom).replace(0, 3, QStringLiteral("Gb")));
        listes_[i] = new QListWidget(cadres_[i]);
        listes_[i]->setObjectName(QString::fromLatin1(d.nom));
        auto* v = new QVBoxLayout(cadres_[i]);
        v->addWidget(listes_[i]);
        rangee[std::size_t(d.page)]->addWidget(cadres_[i]);
        QStringList libelles;
        const ListePoints l = ListePoints(i);
        switch (l) {
        case lsTheme:
        case lsTransits:
        case lsProgSec:
            for (const char* n : LibellesAstres)
                libelles << QString::fromUtf8(n);
            break;
        case lsProgSym:
            // Stops one caption short, so this list has one row fewer, matching StockageDe.
            for (std::size_t k = 0; k + 1 < NbAstres; ++k)
                libelles << QString::fromUtf8(LibellesAstres[k]);
            break;
        case lsParts:
            for (std::size_t k = 0; k < NbParts; ++k)
                libelles << QString::fromStdString(NomPart(int(k)));
            break;
        case lsPoints:
            for (std::size_t k = 0; k < NbPoints; ++k)
                libelles << QString::fromStdString(NomPoint(int(k)));
            break;
        case lsTypes:
            for (std::size_t k = 0; k < NbAspects; ++k)
                libelles << QString::fromStdString(NomAspect(int(k)));
            break;
        case lsAvec:
            for (std::size_t k = 0; k < NbAstresGrille; ++k)
                libelles << QString::fromStdString(NomAstreGrille(int(k)));
            break;
        }
        for (const QString& t : libelles) {
            auto* item = new QListWidgetItem(t, listes_[i]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            // Every item starts unchecked. Charger sets the real state afterwards.
            item->setCheckState(Qt::Unchecked);
        }
        // l is captured by value, so each list reports its own ListePoints to Coche.
        connect(listes_[i], &QListWidget::itemChanged, this, [this, l](QListWidgetItem* item) { Coche(l, item); });
    }
    pages_->addTab(page[0], QStringLiteral("Astres et points visibles"));
    pages_->addTab(page[1], QStringLiteral("Aspects visibles"));

    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addWidget(pages_, 1);
    v->addLayout(BarreAideFermer(this, AidePointsVisibles));

    // The first load runs before the combo box is connected, so opening the dialog writes nothing.
    famille_ = FamilleChoisie(cbType_);
    Charger();
    connect(cbType_, &QComboBox::currentIndexChanged, this, [this] {
        // The lists are written while famille_ still names the old family, so the changes go under
        // that family's keys and are not lost by the reload.
        Enregistrer();
        famille_ = FamilleChoisie(cbType_);
        Charger();
    });
    connect(btnDefaut_, &QPushButton::clicked, this, &TFmPointsVisibles::BtnDefautClick);
    LargeurPourTitre(this);
}

void TFmPointsVisibles::Charger()
{
    for (std::size_t i = 0; i < NbListes; ++i) {
        const ListePoints l = ListePoints(i);
        const bool present = FamilleALaListe(famille_, l);
        cadres_[i]->setVisible(present);
        // A hidden list gets no values. Its check marks are cleared, and valeurs is never indexed
        // because present is false.
        const std::vector<bool> valeurs = present ? ValeursDe(l, famille_) : std::vector<bool>();
        // Loading is not a user's click.
        const QSignalBlocker b(listes_[i]);
        for (int k = 0; k < listes_[i]->count(); ++k)
            listes_[i]->item(k)->setCheckState(present && valeurs[std::size_t(k)] ? Qt::Checked : Qt::Unchecked);
        // A freshly loaded list matches the stored values, so it has nothing to write.
        modifiees_[i] = false;
    }
}

void TFmPointsVisibles::Enregistrer()
{
    const TFmReg reg;
    for (std::size_t i = 0; i < NbListes; ++i) {
        const ListePoints l = ListePoints(i);
        // Lists that are unchanged, or that the family does not have, are left untouched in the
        // settings.
        if (!modifiees_[i] || !FamilleALaListe(famille_, l))
            continue;
        const Stockage s = StockageDe(l, famille_);
        for (std::size_t k = 0; k < s.idents.size(); ++k)
            reg.EcrireBooleen(s.cle, Texte(s.idents[k]), listes_[i]->item(int(k))->checkState() == Qt::Checked);
        modifiees_[i] = false;
    }
}

void TFmPointsVisibles::Coche(ListePoints l, QListWidgetItem* item)
{
    modifiees_[std::size_t(l)] = true;
    QListWidget* theme = listes_[lsTheme];
    bool recoche = false;
    {
        // After any click in any list, Sun through Saturn are checked again in the chart list.
        // Signals are blocked so this does not call Coche again.
        const QSignalBlocker b(theme);
        for (int k = plSol; k <= plSat; ++k)
            if (theme->item(k)->checkState() != Qt::Checked) {
                theme->item(k)->setCheckState(Qt::Checked);
                recoche = true;
            }
    }
    // Each warning is shown at most twice during the life of the dialog.
    if (recoche && avertissementsSaturne_ < 2) {
        ++avertissementsSaturne_;
        MessageJournal(QStringLiteral("Les planètes du Soleil à Saturne doivent toujours être activées dans cette liste."),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
    }
    if (l == lsTheme && avertissementsParts_ < 2) {
        const int k = theme->row(item);
        // The Parts warning is given only when one of Uranus to Pluto has just been unchecked in
        // the chart list.
        if (k >= plUra && k <= plPlu && item->checkState() != Qt::Checked) {
            ++avertissementsParts_;
            MessageJournal(QStringLiteral("Certaines Parts ne seront pas calculées même si elles sont activées car "
                                          "leurs calculs utilisent la position de ces planètes."),
                           TypeMessage::Avertissement, BoutonsMessage::Ok);
        }
    }
}

void TFmPointsVisibles::BtnDefautClick()
{
    // The second question is asked only if the first is answered Oui. Any other answer leaves the
    // settings as they are.
    if (MessageJournal(QStringLiteral("Attention, confirmez-vous la remise à zéro de vos réglages personnels pour le "
                                      "type de thème affiché?"),
                       TypeMessage::Confirmation, BoutonsMessage::OuiNon, AidePointsVisibles)
            != ReponseMessage::Oui
        || MessageJournal(QStringLiteral("Etes-vous certain de vouloir effacer les réglages pour ce type de thème?"),
                          TypeMessage::Confirmation, BoutonsMessage::OuiNon, AidePointsVisibles)
               != ReponseMessage::Oui)
        return;
    const TFmReg reg;
    for (std::size_t i = 0; i < NbListes; ++i) {
        const ListePoints l = ListePoints(i);
        if (!FamilleALaListe(famille_, l))
            continue;
        const Stockage s = StockageDe(l, famille_);
        for (std::string_view id : s.idents)
            reg.SupprimerValeur(s.cle, Texte(id));
    }
    // Reloading also clears the changed flags, so unsaved clicks are dropped rather than written
    // over the defaults.
    Charger();
}

void TFmPointsVisibles::hideEvent(QHideEvent* e)
{
    // Hiding the dialog, including closing it, writes the pending changes.
    Enregistrer();
    QDialog::hideEvent(e);
}

} // namespace kelvarinth
