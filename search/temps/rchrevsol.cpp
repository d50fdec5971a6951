/*
 * Searches a person's solar returns for those where a chosen house cusp lies in a chosen sign, or
 * a chosen body lies in a chosen house, and lists them in a sortable grid. The user picks a mode
 * with two radio buttons, an element in the list that ChangerMode fills for that mode, and a
 * condition in the radio group of that mode. BtsDemarrerClick writes a definition row under a new
 * theme id, runs ChercheRevolutionsSolaires while collecting the matching returns in memory,
 * writes them to the results table, and then calls AfficherResultats. AfficherResultats reloads
 * that theme id's rows with the sort held in colonneTri_ and descendant_. TracerRevolution opens a
 * chart window for a listed row through HoteDateFixe.
 */
#include "search/temps/rchrevsol.h"

#include "calc/names.h"
#include "calc/timeangles.h"
#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "data/tablerecherches.h"
#include "display/fenetres/hotetheme.h"
#include "display/fenetres/thmnatal.h"
#include "display/fenetres/thmrvsolactu.h"
#include "search/temps/exporttexte.h"
#include "settings/chartsettings.h"
#include "settings/journal.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

// Turns the std::string names of the calculation code into QString.
QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Stored field names by grid column, passed as the sort column to ResultatsRevSol; the six entries
// line up with the six headers set in AfficherResultats, so a sort index must lie in 0..5.
const char* const ChampsGrille[] = {"DateHeure", "Age", "Annees", "Ascendant", "MilieuDuCiel", "Soleil"};

// The host of a chart opened from a row: the row's date as reference date, everything
// else from the window's own host.
class HoteDateFixe : public HoteTheme {
public:
    // Keeps a reference to the window's host, which must outlive this object; TracerRevolution
    // deletes it when the chart window it serves is destroyed.
    HoteDateFixe(HoteTheme& hote, double date) : hote_(hote), date_(date) {}
    double DateReference() const override { return date_; }
    // The reference date is the row's fixed date, not the clock's.
    bool SourceEstHorloge() const override { return false; }
    double DateMemo(int k) const override { return hote_.DateMemo(k); }
    void DefinirDateMemo(int k, double d) override { hote_.DefinirDateMemo(k, d); }
    bool SynchronisationAutomatique() const override { return hote_.SynchronisationAutomatique(); }
    void ActualiserBarreOutils() override { hote_.ActualiserBarreOutils(); }
    void ActualiserDetailleur() override { hote_.ActualiserDetailleur(); }
    bool DetailleurVisible() const override { return hote_.DetailleurVisible(); }
    bool PeutAjouterEvenement() const override { return hote_.PeutAjouterEvenement(); }
    bool AjouterEvenement(int idEtre, double d, const QString& t) override { return hote_.AjouterEvenement(idEtre, d, t); }
    void OuvrirFenetre(QWidget* w) override { hote_.OuvrirFenetre(w); }

private:
    HoteTheme& hote_;
    double date_;
};

// Grid model: column 0 shows the stored timestamp in the user's date-time text, or an empty string
// when it cannot be read; other columns and other roles pass through as stored. Code that needs
// the raw timestamp calls QSqlQueryModel::data directly to skip this formatting.
class ModeleRevSol : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant v = QSqlQueryModel::data(index, role);
        if (role == Qt::DisplayRole && index.column() == 0) {
            const QDateTime t = LitHorodatage(v);
            return t.isValid() ? TexteDateHeure(t) : QString();
        }
        return v;
    }
};

// Labels of the "Astre en" group; button id i is house i, with no offset, so the id is used
// directly as the condition.
QStringList NomsMaisonsCondition()
{
    return {QStringLiteral("Maison I - ASC"), QStringLiteral("Maison II"),      QStringLiteral("Maison III"),
            QStringLiteral("Maison IV - FC"), QStringLiteral("Maison V"),       QStringLiteral("Maison VI"),
            QStringLiteral("Maison VII - DS"), QStringLiteral("Maison VIII"),   QStringLiteral("Maison IX"),
            QStringLiteral("Maison X - MC"),  QStringLiteral("Maison XI"),      QStringLiteral("Maison XII")};
}

} // namespace

TFmThmRchRevSol::TFmThmRchRevSol(TMdAstro& md, const PersonneTheme& etre, HoteTheme* hote, QWidget* parent)
    : TFmRecherche(md, etre, TypeRechercheRevSol, hote, parent)
{
    setObjectName(QStringLiteral("FmThmRchRevSol"));
    setWindowTitle(TitreRecherche());
    auto* racine = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    racine->addLayout(haut);

    auto* boiteMode = new QGroupBox(this);
    boiteMode->setObjectName(QStringLiteral("GbxMode"));
    auto* lm = new QVBoxLayout(boiteMode);
    rbCuspide_ = new QRadioButton(QStringLiteral("Cuspide de Maison"), boiteMode);
    rbCuspide_->setObjectName(QStringLiteral("RbCuspide"));
    rbAstre_ = new QRadioButton(QStringLiteral("Astre réel ou fictif"), boiteMode);
    rbAstre_->setObjectName(QStringLiteral("RbAstre"));
    lm->addWidget(rbCuspide_);
    lm->addWidget(rbAstre_);
    lstElement_ = new QListWidget(boiteMode);
    lstElement_->setObjectName(QStringLiteral("LstElement"));
    lm->addWidget(lstElement_);
    haut->addWidget(boiteMode);

    // Builds a group box with one radio button per item, gives each button its item index as id,
    // and hands the new QButtonGroup back through g.
    const auto groupe = [this](const char* nom, const QString& titre, const QStringList& items, QButtonGroup*& g) {
        auto* boite = new QGroupBox(titre, this);
        boite->setObjectName(QString::fromLatin1(nom));
        auto* l = new QVBoxLayout(boite);
        g = new QButtonGroup(boite);
        for (int i = 0; i < items.size(); ++i) {
            auto* rb = new QRadioButton(items[i], boite);
            l->addWidget(rb);
            g->addButton(rb, i);
        }
        return boite;
    };
    // "Tous" goes first, which shifts the sign buttons by one id.
    QStringList signes = {QStringLiteral("Tous")};
    for (int s = 0; s < static_cast<int>(NbSignes); ++s)
        signes << Q(NomSigne(s));
    // In the cusp group button 0 is "Tous" and button k + 1 the sign k.
    boiteCuspide_ = groupe("RgpCuspideEn", QStringLiteral("Cuspide en"), signes, grpCuspide_);
    // Ids in the body group are house indices starting at 0.
    boiteAstre_ = groupe("RgpAstreEn", QStringLiteral("Astre en"), NomsMaisonsCondition(), grpAstre_);
    haut->addWidget(boiteCuspide_);
    haut->addWidget(boiteAstre_);

    auto* boutons = new QVBoxLayout;
    btsDemarrer_ = new QPushButton(QStringLiteral("Démarrer"), this);
    btsDemarrer_->setObjectName(QStringLiteral("BtsDemarrer"));
    btsFermer_ = new QPushButton(QStringLiteral("Fermer"), this);
    btsFermer_->setObjectName(QStringLiteral("BtsFermer"));
    boutons->addWidget(btsDemarrer_);
    boutons->addWidget(btsFermer_);
    boutons->addStretch(1);
    haut->addLayout(boutons);
    connect(btsDemarrer_, &QPushButton::clicked, this, &TFmThmRchRevSol::BtsDemarrerClick);
    connect(btsFermer_, &QPushButton::clicked, this, &QWidget::close);
    // toggled fires both when this button is checked and when it is unchecked by checking rbAstre_
    // (both sit in the same box), so either mode change rebuilds the list.
    connect(rbCuspide_, &QRadioButton::toggled, this, [this] { ChangerMode(); });

    racine->addWidget(Progression());
    lblResultat_ = new QLabel(this);
    lblResultat_->setObjectName(QStringLiteral("LblResultat"));
    racine->addWidget(lblResultat_);
    modele_ = new ModeleRevSol(this);
    // The grid is given this window's SQL model; its header clicks sort and a double click draws
    // the row's return.
    grdResultats_ = CreerGrilleResultats(this, modele_);
    connect(grdResultats_->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFmThmRchRevSol::TrierColonne);
    connect(grdResultats_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { TracerRevolution(i.row()); });
    racine->addWidget(grdResultats_, 1);

    pmResultats_ = new QMenu(this);
    pmResultats_->setObjectName(QStringLiteral("PmResultats"));
    QAction* tracer = pmResultats_->addAction(QStringLiteral("Tracer la révolution solaire"));
    tracer->setObjectName(QStringLiteral("MniTracerRevSol"));
    connect(tracer, &QAction::triggered, this, [this] { TracerRevolution(grdResultats_->currentIndex().row()); });
    // The action is enabled only while the grid has a current row.
    connect(pmResultats_, &QMenu::aboutToShow, this,
            [this, tracer] { tracer->setEnabled(grdResultats_->currentIndex().isValid()); });
    AttacherMenu(grdResultats_, pmResultats_);

    // Defaults: cusp mode, element msMaison1, condition -1, which selects the "Tous" button.
    DefinirRecherche(ModeRevSol::Cuspide, msMaison1, -1);
}

QString TFmThmRchRevSol::TitreRecherche() const
{
    return QStringLiteral("Recherche dans les révolutions solaires");
}

// Refills the element list for the current mode and keeps the former row where it still fits,
// clamped to the new list; a former row of -1 (nothing selected) becomes row 0.
void TFmThmRchRevSol::ChangerMode()
{
    const bool cuspide = rbCuspide_->isChecked();
    const int ancien = lstElement_->currentRow();
    lstElement_->clear();
    if (cuspide) {
        for (int k = 0; k < static_cast<int>(NbMaisons); ++k)
            lstElement_->addItem(Q(NomLongMaison(k)) + QLatin1Char(' '));
    } else {
        for (int a = 0; a < static_cast<int>(NbAstres); ++a)
            lstElement_->addItem(Q(NomAstre(a)));
    }
    lstElement_->setCurrentRow(std::clamp(ancien, 0, lstElement_->count() - 1));
    // Only the condition group of the current mode is visible.
    boiteCuspide_->setVisible(cuspide);
    boiteAstre_->setVisible(!cuspide);
}

void TFmThmRchRevSol::DefinirRecherche(ModeRevSol mode, int element, int condition)
{
    (mode == ModeRevSol::Cuspide ? rbCuspide_ : rbAstre_)->setChecked(true);
    ChangerMode();
    // Set only after ChangerMode has rebuilt the list, since the rebuild resets the current row.
    lstElement_->setCurrentRow(element);
    QButtonGroup* g = mode == ModeRevSol::Cuspide ? grpCuspide_ : grpAstre_;
    // Maps a condition to a button id. Cusp mode: -1 gives id 0 ("Tous"), sign 3 gives id 4. Body
    // mode: any value below 0 becomes 0, the first house. An id with no button leaves the group's
    // checked button as it was.
    const int id = mode == ModeRevSol::Cuspide ? std::max(condition, -1) + 1 : std::max(condition, 0);
    if (QAbstractButton* b = g->button(id))
        b->setChecked(true);
}

void TFmThmRchRevSol::BtsDemarrerClick()
{
    if (EnCours())
        return;
    const bool cuspide = rbCuspide_->isChecked();
    RechercheRevSol r;
    r.Mode = cuspide ? ModeRevSol::Cuspide : ModeRevSol::Astre;
    // With no current row the first element is searched.
    r.Element = std::max(lstElement_->currentRow(), 0);
    QButtonGroup* g = cuspide ? grpCuspide_ : grpAstre_;
    // In cusp mode the id shift is undone: "Tous" (id 0) gives -1 and the button of sign k gives
    // k. With no checked button checkedId() is -1; the next test stops that case.
    const int condition = cuspide ? g->checkedId() - 1 : g->checkedId();
    if (!g->checkedButton()) {
        MessageJournal(cuspide ? QStringLiteral("Choisir le signe de la cuspide.") : QStringLiteral("Choisir la maison de l'astre."),
                       TypeMessage::Avertissement, BoutonsMessage::Ok);
        return;
    }
    // For "Tous" in cusp mode the condition stays at its default, which the result label later
    // tests with !r.Condition.
    if (!(cuspide && condition < 0))
        r.Condition = condition;
    const QString quoi = lstElement_->currentItem() ? lstElement_->currentItem()->text() : QString();
    const QString dans = g->checkedButton()->text();

    TableRecherches table(md_);
    // One new id keys both the definition and the result rows; kept in idTheme_ so later sorts
    // reload this run's rows only.
    idTheme_ = table.NouveauIdTheme();
    DefinitionRevSol def;
    def.IdTheme = idTheme_;
    def.Personne = PersonneDeRecherche(etre_);
    // Only the first letter, "M" or "A", is stored.
    def.Recherche = (cuspide ? QStringLiteral("Maison") : QStringLiteral("Astre")).left(1);
    def.Quoi = quoi.trimmed();
    def.Dans = dans;
    // A failed definition write stops the run before any button is disabled or any search starts.
    try {
        table.EcrireDefinition(def);
    } catch (const ErreurBase& e) {
        Signaler(QStringLiteral("Erreur lors de l'écriture de la définition de la recherche dans la table.") +
                     QLatin1Char('\n') + e.texte(),
                 QStringLiteral("[TFmThmRchRevSol.BtsMarcheClick] Erreur écriture définition recherche dans la table.") +
                     QLatin1Char('\n') + e.texte());
        return;
    }
    btsDemarrer_->setEnabled(false);
    btsFermer_->setEnabled(false);
    // "Toutes les révolutions solaires :" for cusp mode with "Tous", otherwise for example
    // "<element> en <sign or house> :".
    lblResultat_->setText(cuspide && !r.Condition ? QStringLiteral("Toutes les révolutions solaires") + QStringLiteral(" :")
                                                  : quoi.trimmed() + QLatin1Char(' ') + QStringLiteral("en") +
                                                        QLatin1Char(' ') + dans + QStringLiteral(" :"));
    // Results stay in memory and are written to the table only after the search ends.
    QList<ResultatRevSol> lignes;
    // The progress range is the number of returns the search goes through.
    DebutRecherche(r.NbRevolutions);
    try {
        const ParametresTheme reglages = LireParametresTheme(SourceReglagesReg(), TypeTheme());
        // The first callback receives each matching return; the second runs at each step and hands
        // PasSuivant()'s result back to the search as its answer whether to go on.
        ChercheRevolutionsSolaires(
            etre_, LieuDepuisCoordonnees(etre_.Residence), reglages, r,
            [&](const LigneRevSol& l) {
                ResultatRevSol res;
                res.IdTheme = idTheme_;
                res.DateHeure = QDateTimeDepuis(l.DateHeure);
                res.Age = l.Age;
                // Shown as "first/second", from the two years the calculation gives for the
                // return.
                res.Annees = QString::number(l.Annee1) + QLatin1Char('/') + QString::number(l.Annee2);
                res.Ascendant = Q(NomSigne(l.SigneAscendant));
                res.MilieuDuCiel = Q(NomSigne(l.SigneMilieuCiel));
                // A negative house leaves the Sun column empty.
                if (l.MaisonSoleil >= 0)
                    res.Soleil = QStringLiteral("Maison") + QLatin1Char(' ') + Q(NomMaison(l.MaisonSoleil));
                lignes << res;
            },
            [this](double) { return PasSuivant(); });
    } catch (const std::exception& e) {
        const QString texte = QStringLiteral("Erreur pendant la recherche.") + QLatin1Char('\n') + QString::fromUtf8(e.what());
        Signaler(texte, QStringLiteral("[TFmThmRchRevSol.BtsMarcheClick] (") + windowTitle() + QStringLiteral(") ") + texte);
    }
    // Each row that fails to write is reported through the callback; a failure of the whole write
    // is caught below.
    try {
        table.EcrireResultats(lignes, [](int, const QString& erreur) {
            const QString texte = QStringLiteral("Erreur lors de l'écriture du résultat dans la table.") + QLatin1Char('\n') + erreur;
            Signaler(texte, QStringLiteral("[TFmThmRchRevSol.AjouteResultat] ") + texte);
        });
    } catch (const ErreurBase& e) {
        const QString texte = QStringLiteral("Erreur lors de l'écriture du résultat dans la table.") + QLatin1Char('\n') + e.texte();
        Signaler(texte, QStringLiteral("[TFmThmRchRevSol.AjouteResultat] ") + texte);
    }
    FinRecherche();
    btsDemarrer_->setEnabled(true);
    btsFermer_->setEnabled(true);
    // A new run drops the previous sort, so its rows appear in the query's default order.
    colonneTri_ = -1;
    descendant_ = false;
    AfficherResultats();
}

void TFmThmRchRevSol::AfficherResultats()
{
    QString colonne;
    // Any index outside 0..5 means no sort column.
    if (colonneTri_ >= 0 && colonneTri_ < 6)
        colonne = QString::fromLatin1(ChampsGrille[colonneTri_]);
    try {
        modele_->setQuery(TableRecherches(md_).ResultatsRevSol(idTheme_, colonne, descendant_));
        // All rows are fetched so that rowCount(), used for export and NombreLignesAffichees,
        // counts the whole result and not only the first batch.
        while (modele_->canFetchMore())
            modele_->fetchMore();
    } catch (const ErreurBase& e) {
        Signaler(e.texte(), TexteErreur("TFmThmRchRevSol.AfficherResultats", e.texte()));
        return;
    }
    // Headers are set again after every query load.
    const QString titres[6] = {QStringLiteral("Date heure"), QStringLiteral("Age"), QStringLiteral("Années"),
                               QStringLiteral("Ascendant"), QStringLiteral("Milieu-du-Ciel"), QStringLiteral("Soleil")};
    for (int i = 0; i < 6; ++i)
        modele_->setHeaderData(i, Qt::Horizontal, titres[i]);
    MarquerTri(grdResultats_, colonne.isEmpty() ? -1 : colonneTri_, descendant_);
    grdResultats_->resizeColumnsToContents();
}

void TFmThmRchRevSol::TrierColonne(int colonne)
{
    if (EnCours())
        return;
    // Clicking the sorted column again flips the direction; another column starts ascending.
    // Clicking column 2 three times gives ascending, descending, then ascending.
    descendant_ = colonne == colonneTri_ && !descendant_;
    colonneTri_ = colonne;
    AfficherResultats();
}

int TFmThmRchRevSol::NombreLignesAffichees() const
{
    return modele_->rowCount();
}

void TFmThmRchRevSol::TracerRevolution(int ligne)
{
    if (ligne < 0 || ligne >= modele_->rowCount())
        return;
    // Raw stored timestamp, read without the display formatting of ModeleRevSol.
    const QDateTime t = LitHorodatage(modele_->QSqlQueryModel::data(modele_->index(ligne, 0)));
    if (!t.isValid())
        return;
    // The return found from the day after the listed one is that return.
    auto* h = new HoteDateFixe(*hote_, DecaleDateHeure(DateHeureDepuis(t), 1.0));
    auto* w = new TFmThmRvSolActu(etre_, h);
    // Deleting the window, here or when it closes, emits destroyed and frees the host with it, so
    // the invalid case below needs no separate delete of h.
    connect(w, &QObject::destroyed, [h] { delete h; });
    if (!w->Valide()) {
        delete w;
        return;
    }
    // The window is handed to the real host, not to the fixed-date one.
    hote_->OuvrirFenetre(w);
}

QStringList TFmThmRchRevSol::LignesExport() const
{
    QStringList l = EnteteExport(etre_, 9, false);
    const QChar tab = QLatin1Char('\t');
    l << QStringLiteral(" ") << QStringLiteral("Rch. Rév. Solaires sur natal") << QStringLiteral(" ");
    // Fixed widths of 19, 3, 9, 11 and 14 characters, tab separated, with the Sun column unpadded
    // last; each row uses the same widths.
    l << Cadre(QStringLiteral("Date heure"), 19) + tab + Cadre(QStringLiteral("Age"), 3) + tab +
             Cadre(QStringLiteral("Années"), 9) + tab + Cadre(QStringLiteral("Ascendant"), 11) + tab +
             Cadre(QStringLiteral("Milieu-du-Ciel"), 14) + tab + QStringLiteral("Soleil");
    l << QStringLiteral(" ");
    for (int i = 0; i < modele_->rowCount(); ++i) {
        // Display role, so dates come out in the user's format as in the grid.
        const auto c = [&](int k) { return modele_->data(modele_->index(i, k), Qt::DisplayRole).toString(); };
        l << Cadre(c(0), 19) + tab + Cadre(c(1), 3) + tab + Cadre(c(2), 9) + tab + Cadre(c(3), 11) + tab + Cadre(c(4), 14) +
                 tab + c(5);
    }
    return l;
}

const QAbstractItemModel* TFmThmRchRevSol::ModeleExport() const
{
    // The export model is the same model the grid shows, with its current sort.
    return modele_;
}

} // namespace kelvarinth
