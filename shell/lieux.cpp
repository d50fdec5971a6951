/*
 * A place-search dialog with two tabs: the program's own places, read from the Lieu table for the
 * chosen country, and atlas (GNS) places, read from a per-country table when the atlas base is
 * open and the country has a code. Changing the country runs ChoisirPays. It reloads the own list,
 * positions it on the search text with AllerA, and refills the atlas list through ChercherGns.
 * Selecting a row in either grid updates that tab's label and, through ActualiserBoutons, its OK
 * button. OK or a double-click copies the row into resultat_ and accepts. Signal blockers keep
 * selection changes made in code from re-entering these handlers.
 */
#include "shell/lieux.h"

#include "data/calcfields.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/gnsbase.h"
#include "data/gnsnoms.h"
#include "data/mdastro.h"
#include "settings/messages.h"
#include "shell/etrecommun.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

constexpr char TexteOk[] = "Implanter latitude et longitude dans les coordonnées natales";

// Builds a read-only grid where one whole row is selected at a time. Each row is the font height
// plus 6 pixels tall.
QTableView* Grille(const char* nom, QWidget* parent)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(nom));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Uses the same words as the SQL CASE in ChargerLieux, so both grids hold their flags as
// "Vrai"/"Faux". Code reading either grid can then test columns 2 and 4 against "Vrai" in the same
// way.
QString Booleen(bool b)
{
    return b ? QStringLiteral("Vrai") : QStringLiteral("Faux");
}

} // namespace

TFmLieux::TFmLieux(TMdAstro& md, TMdGns* gns, const QString& texte, const QString& idPays, QWidget* parent)
    : QDialog(parent), md_(md), gns_(gns), texte_(texte.trimmed())
{
    setObjectName(QStringLiteral("FmLieux"));
    setWindowTitle(QStringLiteral("Recherche d'un lieu"));
    auto* l = new QVBoxLayout(this);
    auto* haut = new QFormLayout;
    auto* lblTexte = new QLabel(texte_, this);
    lblTexte->setObjectName(QStringLiteral("LblRecherche"));
    haut->addRow(QStringLiteral("Rechercher :"), lblTexte);
    cbPays_ = new QComboBox(this);
    cbPays_->setObjectName(QStringLiteral("CbPays"));
    haut->addRow(QStringLiteral("Pays"), cbPays_);
    l->addLayout(haut);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PgLieux"));
    // Own places.
    auto* pg = new QWidget(pages_);
    auto* v = new QVBoxLayout(pg);
    auto* aller = new QHBoxLayout;
    edAllerA_ = new QLineEdit(pg);
    edAllerA_->setObjectName(QStringLiteral("EdAllerA"));
    aller->addWidget(new QLabel(QStringLiteral("Aller à"), pg));
    aller->addWidget(edAllerA_);
    v->addLayout(aller);
    lieux_ = new QSqlQueryModel(this);
    grille_ = Grille("DbGridLieux", pg);
    grille_->setModel(lieux_);
    v->addWidget(grille_);
    lblLieu_ = new QLabel(pg);
    lblLieu_->setObjectName(QStringLiteral("LblLieu"));
    v->addWidget(lblLieu_);
    btnOk_ = new QPushButton(QString::fromUtf8(TexteOk), pg);
    btnOk_->setObjectName(QStringLiteral("BtnOk"));
    v->addWidget(btnOk_);
    pages_->addTab(pg, QStringLiteral("Kelvarinth"));
    // Atlas places.
    auto* pgGns = new QWidget(pages_);
    auto* vg = new QVBoxLayout(pgGns);
    lblGns_ = new QLabel(pgGns);
    lblGns_->setObjectName(QStringLiteral("LblGns"));
    lblGns_->setWordWrap(true);
    vg->addWidget(lblGns_);
    auto* cherche = new QHBoxLayout;
    edChercheGns_ = new QLineEdit(pgGns);
    edChercheGns_->setObjectName(QStringLiteral("EdChercheGns"));
    edChercheGns_->setText(texte_);
    cherche->addWidget(new QLabel(QStringLiteral("Aller à"), pgGns));
    cherche->addWidget(edChercheGns_);
    vg->addLayout(cherche);
    // The five columns follow the first five of the own list (name, latitude, north flag,
    // longitude, east flag). ChoisirLieuGns and BtnOkGnsClick therefore read the same column
    // indices as the own-places code.
    lieuxGns_ = new QStandardItemModel(0, 5, this);
    lieuxGns_->setHorizontalHeaderLabels({QStringLiteral("NOM"), QStringLiteral("LATIT"), QStringLiteral("LATNORD"),
                                          QStringLiteral("LONGT"), QStringLiteral("LONGEST")});
    grilleGns_ = Grille("DbGridGns", pgGns);
    grilleGns_->setModel(lieuxGns_);
    vg->addWidget(grilleGns_);
    lblLieuGns_ = new QLabel(pgGns);
    lblLieuGns_->setObjectName(QStringLiteral("LblLieuGns"));
    vg->addWidget(lblLieuGns_);
    btnOkGns_ = new QPushButton(QString::fromUtf8(TexteOk), pgGns);
    btnOkGns_->setObjectName(QStringLiteral("BtnOkGns"));
    vg->addWidget(btnOkGns_);
    pages_->addTab(pgGns, QStringLiteral("GNS"));
    l->addWidget(pages_);

    auto* abandon = new QPushButton(QStringLiteral("Abandon"), this);
    abandon->setObjectName(QStringLiteral("BtnAbandon"));
    abandon->setToolTip(QStringLiteral("Fermer et ignorer les résultats"));
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(abandon);
    l->addLayout(bas);
    resize(720, 560);

    try {
        QSqlQuery q(md_.Base());
        // Each combo item shows "Nom - Anglais", or only Nom when Anglais is empty. Its data holds
        // IdPays under Qt::UserRole and the IdGNS code under UserRole + 1, which ChoisirPays reads
        // back.
        Prepare(q, QStringLiteral("SELECT IdPays, Nom, Anglais, IdGNS FROM Pays ORDER BY Nom, IdPays"));
        Execute(q);
        while (q.next()) {
            const QString anglais = LitTexte(q.value(2));
            cbPays_->addItem(LitTexte(q.value(1)) + (anglais.isEmpty() ? QString() : QStringLiteral(" - ") + anglais),
                             LitTexte(q.value(0)));
            cbPays_->setItemData(cbPays_->count() - 1, LitTexte(q.value(3)), Qt::UserRole + 1);
        }
    } catch (const ErreurBase& e) {
        // On failure the combo may stay empty. The index then becomes -1, and ChoisirPays runs
        // with an empty country id, which gives empty lists.
        ErreurJournal(QStringLiteral("[TFmLieux.FormShow] ") + e.texte());
    }

    // The signals are connected only after the combo is filled, so adding items does not trigger
    // ChoisirPays.
    connect(cbPays_, &QComboBox::currentIndexChanged, this,
            [this] { ChoisirPays(cbPays_->currentData().toString()); });
    connect(edAllerA_, &QLineEdit::textEdited, this, &TFmLieux::AllerA);
    // The field is cleared with clear(), which does not emit textEdited. The place already
    // selected therefore stays selected.
    connect(edAllerA_, &QLineEdit::editingFinished, edAllerA_, &QLineEdit::clear);
    connect(edChercheGns_, &QLineEdit::textEdited, this, &TFmLieux::ChercherGns);
    connect(grille_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { ChoisirLieu(i.row()); });
    connect(grilleGns_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { ChoisirLieuGns(i.row()); });
    connect(grille_, &QTableView::doubleClicked, this, &TFmLieux::BtnOkClick);
    connect(grilleGns_, &QTableView::doubleClicked, this, &TFmLieux::BtnOkGnsClick);
    connect(btnOk_, &QPushButton::clicked, this, &TFmLieux::BtnOkClick);
    connect(btnOkGns_, &QPushButton::clicked, this, &TFmLieux::BtnOkGnsClick);
    connect(abandon, &QPushButton::clicked, this, &QDialog::reject);

    // The person's country, else the first one.
    const int i = cbPays_->findData(idPays);
    {
        // The blocker stops currentIndexChanged. ChoisirPays then runs exactly once, from the
        // explicit call below, even when the index does not change (for example when index 0 is
        // already current).
        QSignalBlocker b(cbPays_);
        cbPays_->setCurrentIndex(i >= 0 ? i : (cbPays_->count() > 0 ? 0 : -1));
    }
    ChoisirPays(cbPays_->currentData().toString());
}

QString TFmLieux::PaysCourant() const
{
    return cbPays_->currentData().toString();
}

int TFmLieux::NombreLieux() const
{
    return lieux_->rowCount();
}

int TFmLieux::NombreLieuxGns() const
{
    return lieuxGns_->rowCount();
}

int TFmLieux::LieuCourant() const
{
    return grille_->currentIndex().row();
}

int TFmLieux::LieuGnsCourant() const
{
    return grilleGns_->currentIndex().row();
}

QString TFmLieux::NomLieu(int ligne) const
{
    return lieux_->data(lieux_->index(ligne, 0)).toString();
}

QString TFmLieux::NomLieuGns(int ligne) const
{
    return lieuxGns_->data(lieuxGns_->index(ligne, 0)).toString();
}

bool TFmLieux::OkGnsActif() const
{
    return btnOkGns_->isEnabled();
}

QString TFmLieux::TexteGns() const
{
    return lblGns_->text();
}

// Called both from the combo signal and directly. When the id differs from the combo's, the combo
// is synced under a blocker so this method does not run twice. An unknown id gives index -1 and an
// empty selection.
void TFmLieux::ChoisirPays(const QString& idPays)
{
    if (cbPays_->currentData().toString() != idPays) {
        QSignalBlocker b(cbPays_);
        cbPays_->setCurrentIndex(cbPays_->findData(idPays));
    }
    ChargerLieux();
    AllerA(texte_);

    // The atlas list of this country only: a country without a code, or whose table is
    // missing, shows an empty list.
    lieuxGns_->removeRows(0, lieuxGns_->rowCount());
    // codeGns_ stays empty unless every check below passes. ChercherGns and ActualiserBoutons then
    // treat the atlas tab as unavailable.
    codeGns_.clear();
    const QString code = cbPays_->currentData(Qt::UserRole + 1).toString();
    if (!gns_ || !gns_->Ouverte())
        lblGns_->setText(QStringLiteral("Base GNS non disponible : la recherche porte sur les lieux Kelvarinth."));
    else if (code.isEmpty())
        lblGns_->setText(QStringLiteral("Ce pays n'a pas de code GNS."));
    else if (!gns_->OuvreTableLieux(code))
        lblGns_->setText(QStringLiteral("Les lieux GNS de ce pays ne sont pas installés."));
    else {
        codeGns_ = code;
        lblGns_->setText(QStringLiteral("Code GNS : ") + code);
        ChercherGns(texte_);
    }
    ActualiserBoutons();
}

void TFmLieux::ChargerLieux()
{
    try {
        QSqlQuery q(md_.Base());
        // The flags are turned into "Vrai"/"Faux" text for display and for the string tests in
        // ChoisirLieu. Ordering by Nom first is what lets AllerA compute a row number by counting
        // names.
        Prepare(q, QStringLiteral("SELECT Nom, Latitude, CASE WHEN LatNord THEN 'Vrai' ELSE 'Faux' END, Longitude, "
                                  "CASE WHEN LongEst THEN 'Vrai' ELSE 'Faux' END, Note FROM Lieu WHERE IdPays = ? "
                                  "ORDER BY Nom, Latitude, Longitude, LatNord, LongEst"));
        q.addBindValue(PaysCourant());
        Execute(q);
        lieux_->setQuery(std::move(q));
        // These labels replace the SQL column names, which for the CASE expressions have no alias.
        const char* titres[] = {"Nom", "Latitude", "Nord", "Longitude", "Est", "Note"};
        for (int c = 0; c < 6; ++c)
            lieux_->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titres[c]));
    } catch (const ErreurBase& e) {
        ErreurJournal(QStringLiteral("[TFmLieux.ChargerLieux] ") + e.texte());
        // Clearing leaves zero rows, so the AllerA call that follows selects nothing.
        lieux_->clear();
    }
}

// Example: the names ABBEVILLE, ANNECY, ARLES with the text "an" become "AN". One name is below
// "AN", so row 1 is checked, and ANNECY starts with AN, so it is chosen. With "AM" the count is
// also 1, but ANNECY does not match, so row 0 is chosen. With "AZ" the count is 3, which is past
// the last row, so row 0 is chosen.
void TFmLieux::AllerA(const QString& texte)
{
    if (lieux_->rowCount() == 0) {
        ChoisirLieu(-1);
        return;
    }
    // Names are stored upper case, in the list's order: the place is the first name not
    // below the text; it is taken when it starts with the text, else the first place.
    const QString cherche = texte.trimmed().toUpper();
    int ligne = 0;
    if (!cherche.isEmpty()) {
        try {
            QSqlQuery q(md_.Base());
            Prepare(q, QStringLiteral("SELECT count(*) FROM Lieu WHERE IdPays = ? AND Nom < ?"));
            q.addBindValue(PaysCourant());
            q.addBindValue(cherche);
            Execute(q);
            // If the query fails or returns no row, the row stays 0, which is the first place.
            ligne = q.next() ? q.value(0).toInt() : 0;
        } catch (const ErreurBase& e) {
            ErreurJournal(QStringLiteral("[TFmLieux.AllerA] ") + e.texte());
        }
        // The model fetches rows lazily. The loop keeps fetching until the counted row is loaded
        // or nothing is left to fetch.
        while (ligne >= lieux_->rowCount() && lieux_->canFetchMore())
            lieux_->fetchMore();
        if (ligne >= lieux_->rowCount() || !NomLieu(ligne).startsWith(cherche))
            ligne = 0;
    }
    ChoisirLieu(ligne);
}

void TFmLieux::ChercherGns(const QString& texte)
{
    lieuxGns_->removeRows(0, lieuxGns_->rowCount());
    // Also reached from typing on a country without an atlas table. The list stays empty and the
    // atlas OK button is disabled.
    if (codeGns_.isEmpty() || !gns_) {
        ActualiserBoutons();
        return;
    }
    try {
        // Typed text takes the form of the atlas names ("Saint-Étienne" -> "ST ETIENNE").
        auto lieux = LieuxGnsCommencantPar(gns_->Base(), codeGns_, NomRechercheLieu(texte));
        // When nothing starts with the typed text, the search is repeated with an empty prefix
        // instead of showing an empty list.
        if (lieux.empty())
            lieux = LieuxGnsCommencantPar(gns_->Base(), codeGns_, QString());
        for (const LieuGns& g : lieux)
            lieuxGns_->appendRow({new QStandardItem(g.nom), new QStandardItem(g.latitude),
                                  new QStandardItem(Booleen(g.latNord)), new QStandardItem(g.longitude),
                                  new QStandardItem(Booleen(g.longEst))});
    } catch (const ErreurBase& e) {
        ErreurJournal(QStringLiteral("[TFmLieux.ChercherGns] ") + e.texte());
    }
    // The first row is selected, or no row when the list is empty.
    ChoisirLieuGns(lieuxGns_->rowCount() > 0 ? 0 : -1);
}

void TFmLieux::ChoisirLieu(int ligne)
{
    // The selection moves only when the row differs. The blocker stops currentRowChanged from
    // calling this method again. Row -1 gives an invalid index, which clears the current row.
    if (grille_->currentIndex().row() != ligne) {
        QSignalBlocker b(grille_->selectionModel());
        grille_->setCurrentIndex(lieux_->index(ligne, 0));
        grille_->selectRow(ligne);
        if (ligne >= 0)
            grille_->scrollTo(lieux_->index(ligne, 0));
    }
    // Nomlatlong takes its arguments in the order name, latitude, longitude, north, east. Those
    // are columns 0, 1, 3, 2 and 4.
    lblLieu_->setText(ligne < 0 ? QString()
                                : Nomlatlong(NomLieu(ligne), lieux_->data(lieux_->index(ligne, 1)).toString(),
                                             lieux_->data(lieux_->index(ligne, 3)).toString(),
                                             lieux_->data(lieux_->index(ligne, 2)).toString() == QLatin1String("Vrai"),
                                             lieux_->data(lieux_->index(ligne, 4)).toString() == QLatin1String("Vrai")));
    ActualiserBoutons();
}

void TFmLieux::ChoisirLieuGns(int ligne)
{
    if (grilleGns_->currentIndex().row() != ligne) {
        QSignalBlocker b(grilleGns_->selectionModel());
        grilleGns_->setCurrentIndex(lieuxGns_->index(ligne, 0));
        grilleGns_->selectRow(ligne);
    }
    const auto t = [this, ligne](int c) { return lieuxGns_->data(lieuxGns_->index(ligne, c)).toString(); };
    lblLieuGns_->setText(ligne < 0 ? QString()
                                   : Nomlatlong(t(0), t(1), t(3), t(2) == QLatin1String("Vrai"),
                                                t(4) == QLatin1String("Vrai")));
    ActualiserBoutons();
}

void TFmLieux::ActualiserBoutons()
{
    btnOk_->setEnabled(LieuCourant() >= 0);
    // The atlas OK button also requires codeGns_. A stale row alone cannot enable it after the
    // country has lost its table.
    btnOkGns_->setEnabled(!codeGns_.isEmpty() && LieuGnsCourant() >= 0);
}

void TFmLieux::BtnOkClick()
{
    const int r = LieuCourant();
    if (r < 0)
        return;
    const auto t = [this, r](int c) { return lieux_->data(lieux_->index(r, c)).toString(); };
    // The result holds the country, name, latitude, longitude, north flag and east flag. Both tabs
    // fill it the same way, so an atlas place takes the country from the combo.
    resultat_ = {PaysCourant(), t(0), t(1), t(3), t(2) == QLatin1String("Vrai"), t(4) == QLatin1String("Vrai")};
    accept();
}

void TFmLieux::BtnOkGnsClick()
{
    const int r = LieuGnsCourant();
    if (r < 0 || codeGns_.isEmpty())
        return;
    const auto t = [this, r](int c) { return lieuxGns_->data(lieuxGns_->index(r, c)).toString(); };
    resultat_ = {PaysCourant(), t(0), t(1), t(3), t(2) == QLatin1String("Vrai"), t(4) == QLatin1String("Vrai")};
    accept();
}

bool TFmLieux::AjouterLieu(const QString& nom, const QString& latitude, const QString& longitude, bool nord, bool est)
{
    // A latitude error takes precedence. The longitude is checked only when the latitude is valid.
    const QString erreur = ErreurLatitude(latitude).isEmpty() ? ErreurLongitude(longitude) : ErreurLatitude(latitude);
    if (!erreur.isEmpty()) {
        MessageJournal(erreur, TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    }
    Lieu lieu = md_.NouveauLieu();
    // An empty or blank name falls back to the search text the dialog was opened with.
    lieu.Nom = nom.trimmed().isEmpty() ? texte_ : nom.trimmed();
    lieu.Latitude = latitude;
    lieu.Longitude = longitude;
    lieu.LatNord = nord;
    lieu.LongEst = est;
    lieu.IdPays = PaysCourant();
    try {
        // When AjouteLieu returns false, the method returns false without reloading the list.
        if (!md_.AjouteLieu(lieu))
            return false;
    } catch (const ErreurBase& e) {
        ErreurJournal(QStringLiteral("[TFmLieux.AjouterLieu] ") + e.texte());
        return false;
    }
    ChargerLieux();
    // AllerA upper-cases the name and selects the new place when a stored name starts with it.
    // Otherwise it selects the first place.
    AllerA(lieu.Nom);
    return true;
}

} // namespace kelvarinth
