/*
 * Searches every person's natal chart for a body or a house cusp in a chosen sign, and for a body
 * also in a chosen house, then lists each match with its time, place and name. The window reads
 * the condition from its radio groups and element list. BtnDemarrerClick feeds persons one at a
 * time to ChercheNatals and appends each match, in the same order, to the results table, the
 * visible list and ids_. It also pumps events every PersonnesParPas persons so that Arrêt and
 * closing can act mid-run. Thème and Coord hand the selected person's id to the actions the caller
 * supplied.
 */
#include "search/recherche/rchsimplenatals.h"

#include "calc/names.h"
#include "calc/timeangles.h"
#include "data/calcfields.h"
#include "data/dateformats.h"
#include "data/dberror.h"
#include "data/mdastro.h"
#include "data/tableetres.h"
#include "settings/chartsettings.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "widgets/fabriques.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

// Converts with QString::fromStdString, which reads the bytes as UTF-8.
QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// A radio group in a box: "Ignorer" (id -1, when asked) then the given texts (ids 0..n-1).
QGroupBox* GroupeRadio(QWidget* parent, const char* nom, const QString& titre, const QStringList& textes,
                       bool ignorer, QButtonGroup*& groupe)
{
    auto* boite = new QGroupBox(titre, parent);
    boite->setObjectName(QString::fromLatin1(nom));
    groupe = new QButtonGroup(boite);
    auto* g = new QGridLayout(boite);
    // i counts every button, Ignorer included, and names and places them. With Ignorer and 12
    // signs, "RgSigne0" is Ignorer and "RgSigne1" is the first sign.
    int i = 0;
    const auto ajoute = [&](const QString& texte, int id) {
        auto* rb = new QRadioButton(texte, boite);
        rb->setObjectName(QString::fromLatin1(nom) + QString::number(i));
        groupe->addButton(rb, id);
        // Seven rows per column: 13 buttons fill rows 0 to 6 of column 0, then rows 0 to 5 of
        // column 1.
        g->addWidget(rb, i % 7, i / 7);
        ++i;
    };
    if (ignorer)
        ajoute(QStringLiteral("Ignorer"), -1);
    for (int k = 0; k < textes.size(); ++k)
        ajoute(textes[k], k);
    // The first button starts checked: Ignorer when present, else the first text.
    groupe->buttons().constFirst()->setChecked(true);
    return boite;
}

QStringList Signes()
{
    QStringList r;
    for (int i = 0; i < 12; ++i)
        r << Q(NomSigne(i));
    return r;
}

// "Maison I - ASC" ... "Maison XII".
QStringList Maisons()
{
    static const char* const romains[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    QStringList r;
    for (int i = 0; i < 12; ++i)
        r << QStringLiteral("Maison ") + QString::fromLatin1(romains[i]) +
                 (i == 0 ? QStringLiteral(" - ASC") : i == 9 ? QStringLiteral(" - MC") : QString());
    return r;
}

std::optional<int> Choix(const QButtonGroup* g)
{
    // Ignorer's id of -1 means no condition, and so does an unchecked group, whose checkedId is
    // also -1.
    const int id = g->checkedId();
    return id >= 0 ? std::optional<int>(id) : std::nullopt;
}

void Coche(QButtonGroup* g, std::optional<int> id)
{
    // nullopt looks for the Ignorer button (id -1). In a group without one, button() returns null
    // and the check stays as it was.
    if (QAbstractButton* b = g->button(id ? *id : -1))
        b->setChecked(true);
}

// "(TU:<date-time>)  <latitude> <longitude>:  <display name>".
QString TexteLigne(const PersonneTheme& e)
{
    QString lieu;
    // If the compact coordinates cannot be formatted, the stored latitude and longitude strings
    // are shown unchanged.
    try {
        lieu = Q(TexteLatitudeCompactee(e.Natal.Latitude, e.Natal.LatNord)) + QLatin1Char(' ') +
               Q(TexteLongitudeCompactee(e.Natal.Longitude, e.Natal.LongEst));
    } catch (const std::exception&) {
        lieu = Q(e.Natal.Latitude) + QLatin1Char(' ') + Q(e.Natal.Longitude);
    }
    return QStringLiteral("(") + QStringLiteral("TU") + QStringLiteral(":") +
           TexteDateHeure(QDateTimeDepuis(e.TpsUniversel)) + QStringLiteral(")  ") + lieu + QStringLiteral(":  ") +
           CapitaliseNom(PreNomPsd(Q(e.Prenom), Q(e.Nom), Q(e.Pseudo)));
}

} // namespace

TFmRchSimpleNatals::TFmRchSimpleNatals(TMdAstro& md, Actions actions, QWidget* parent)
    : QWidget(parent), md_(md), actions_(std::move(actions)), table_(md.Base())
{
    setObjectName(QStringLiteral("FmRchSimpleNatals"));
    setWindowTitle(QStringLiteral("Recherche dans tous les thèmes natals"));
    // Qt deletes the window once it closes, and closeEvent defers the close while a search runs.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* mode = new QGroupBox(QStringLiteral("Rechercher"), this);
    mode->setObjectName(QStringLiteral("GbMode"));
    rbAstre_ = new QRadioButton(QStringLiteral("Astre réel ou fictif"), mode);
    rbAstre_->setObjectName(QStringLiteral("RbAstre"));
    rbCuspide_ = new QRadioButton(QStringLiteral("Cuspide de Maison"), mode);
    rbCuspide_->setObjectName(QStringLiteral("RbCuspide"));
    lstElements_ = new QListWidget(mode);
    lstElements_->setObjectName(QStringLiteral("LstElements"));
    auto* vm = new QVBoxLayout(mode);
    vm->addWidget(rbAstre_);
    vm->addWidget(rbCuspide_);
    vm->addWidget(lstElements_);

    gbSigne_ = GroupeRadio(this, "RgSigne", QStringLiteral("En signe"), Signes(), true, rgSigne_);
    gbMaison_ = GroupeRadio(this, "RgMaison", QStringLiteral("En maison"), Maisons(), true, rgMaison_);
    gbCuspideSigne_ = GroupeRadio(this, "RgCuspideSigne", QStringLiteral("Cuspide en signe"), Signes(), false,
                                  rgCuspideSigne_);

    btnDemarrer_ = Bouton(this, "BtnDemarrer", QStringLiteral("Démarrer"));
    btnArret_ = Bouton(this, "BtnArret", QStringLiteral("Arrêt"));
    btnTheme_ = Bouton(this, "BtnTheme", QStringLiteral("Thème"));
    btnCoord_ = Bouton(this, "BtnCoord", QStringLiteral("Coord..."));
    lstResultats_ = new QListWidget(this);
    lstResultats_->setObjectName(QStringLiteral("LstResultats"));
    lstResultats_->setContextMenuPolicy(Qt::CustomContextMenu);
    pmResultats_ = new QMenu(this);
    pmResultats_->setObjectName(QStringLiteral("PmResultats"));
    // The context menu runs the same handlers as the Thème and Coord... buttons.
    QAction* mniTheme = pmResultats_->addAction(QStringLiteral("Thème natal"), this, [this] { BtnThemeClick(); });
    mniTheme->setObjectName(QStringLiteral("MniThemeNatal"));
    QAction* mniCoord =
        pmResultats_->addAction(QStringLiteral("Ouvrir les coordonnées..."), this, [this] { BtnCoordClick(); });
    mniCoord->setObjectName(QStringLiteral("MniCoordonnees"));

    barreEtat_ = new QWidget(this);
    barreEtat_->setObjectName(QStringLiteral("StatusBar"));
    lbEtat_ = new QLabel(barreEtat_);
    lbEtat_->setObjectName(QStringLiteral("LbEtat"));
    progression_ = new QProgressBar(barreEtat_);
    progression_->setObjectName(QStringLiteral("PbProgression"));
    auto* he = new QHBoxLayout(barreEtat_);
    he->setContentsMargins(0, 0, 0, 0);
    he->addWidget(lbEtat_, 1);
    he->addWidget(progression_, 2);
    // The status bar is shown only while a search runs.
    barreEtat_->hide();

    auto* conditions = new QHBoxLayout;
    conditions->addWidget(mode);
    conditions->addWidget(gbSigne_);
    conditions->addWidget(gbMaison_);
    conditions->addWidget(gbCuspideSigne_);
    auto* boutons = new QHBoxLayout;
    for (QPushButton* b : {btnDemarrer_, btnArret_, btnTheme_, btnCoord_})
        boutons->addWidget(b);
    boutons->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(conditions);
    v->addLayout(boutons);
    v->addWidget(lstResultats_, 1);
    v->addWidget(barreEtat_);

    connect(rbAstre_, &QRadioButton::clicked, this, [this] { RbAstreClick(); });
    connect(rbCuspide_, &QRadioButton::clicked, this, [this] { RbCuspideClick(); });
    connect(btnDemarrer_, &QPushButton::clicked, this, [this] { BtnDemarrerClick(); });
    connect(btnArret_, &QPushButton::clicked, this, [this] { BtnArretClick(); });
    connect(btnTheme_, &QPushButton::clicked, this, [this] { BtnThemeClick(); });
    connect(btnCoord_, &QPushButton::clicked, this, [this] { BtnCoordClick(); });
    connect(lstResultats_, &QListWidget::currentRowChanged, this, [this] { ActualiserBoutons(); });
    connect(lstResultats_, &QListWidget::itemDoubleClicked, this, [this] { BtnThemeClick(); });
    connect(lstResultats_, &QListWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // Menu entries follow the same rule as the two buttons: a result must be selected and no
        // search running.
        const bool choisi = IdSelectionne().has_value() && !enCours_;
        for (QAction* a : pmResultats_->actions())
            a->setEnabled(choisi);
        pmResultats_->popup(lstResultats_->viewport()->mapToGlobal(p));
    });

    rbAstre_->setChecked(true);
    // ChoisirMode fills the element list and sets the visible groups before the buttons are first
    // refreshed.
    ChoisirMode(false);
    try {
        // Results left in the table are cleared. A database error is logged, and the window still
        // opens.
        table_.Vider();
    } catch (const ErreurBase& e) {
        ErreurJournal(QStringLiteral("[TFmRchSimpleNatals.FormCreate] ") + e.texte());
    }
}

TFmRchSimpleNatals::~TFmRchSimpleNatals() = default;

void TFmRchSimpleNatals::ChoisirMode(bool cuspide)
{
    {
        // Signals are blocked while code sets the pair, so neither radio button emits a toggle
        // here.
        QSignalBlocker a(rbAstre_), b(rbCuspide_);
        rbAstre_->setChecked(!cuspide);
        rbCuspide_->setChecked(cuspide);
    }
    // The list is rebuilt on every mode change, so the element choice resets to row 0.
    lstElements_->clear();
    if (cuspide) {
        for (int i = 0; i < 12; ++i)
            lstElements_->addItem(Q(NomLongMaison(i)) + QLatin1Char(' '));
    } else {
        for (int i = 0; i < static_cast<int>(NbAstres); ++i)
            lstElements_->addItem(Q(NomAstre(i)));
    }
    lstElements_->setCurrentRow(0);
    // Body mode shows the sign and house groups; cusp mode shows only the cusp-sign group.
    gbSigne_->setVisible(!cuspide);
    gbMaison_->setVisible(!cuspide);
    gbCuspideSigne_->setVisible(cuspide);
    ActualiserBoutons();
}

void TFmRchSimpleNatals::RbAstreClick()
{
    ChoisirMode(false);
}

void TFmRchSimpleNatals::RbCuspideClick()
{
    ChoisirMode(true);
}

ConditionNatals TFmRchSimpleNatals::Condition() const
{
    ConditionNatals c;
    c.Mode = rbCuspide_->isChecked() ? ModeRchNatals::Cuspide : ModeRchNatals::Astre;
    // No current row counts as element 0.
    c.Element = std::max(lstElements_->currentRow(), 0);
    // The groups of the other mode are not read, so their checks do not enter the condition.
    if (c.Mode == ModeRchNatals::Cuspide) {
        c.Signe = Choix(rgCuspideSigne_);
    } else {
        c.Signe = Choix(rgSigne_);
        c.Maison = Choix(rgMaison_);
    }
    return c;
}

void TFmRchSimpleNatals::Choisir(ModeRchNatals mode, int element, std::optional<int> signe, std::optional<int> maison)
{
    ChoisirMode(mode == ModeRchNatals::Cuspide);
    // The row is set after ChoisirMode, which rebuilds the list and resets the row to 0.
    lstElements_->setCurrentRow(element);
    if (mode == ModeRchNatals::Cuspide) {
        Coche(rgCuspideSigne_, signe);
    } else {
        Coche(rgSigne_, signe);
        Coche(rgMaison_, maison);
    }
}

void TFmRchSimpleNatals::ActualiserBoutons()
{
    btnDemarrer_->setEnabled(!enCours_);
    btnArret_->setEnabled(enCours_);
    const bool choisi = !enCours_ && IdSelectionne().has_value();
    btnTheme_->setEnabled(choisi);
    btnCoord_->setEnabled(choisi);
    // Every condition input is locked during a run, so the condition shown stays the one being
    // searched.
    for (QWidget* w : {static_cast<QWidget*>(rbAstre_), static_cast<QWidget*>(rbCuspide_),
                       static_cast<QWidget*>(lstElements_), static_cast<QWidget*>(gbSigne_),
                       static_cast<QWidget*>(gbMaison_), static_cast<QWidget*>(gbCuspideSigne_)})
        w->setEnabled(!enCours_);
}

std::optional<qint32> TFmRchSimpleNatals::IdSelectionne() const
{
    const int ligne = lstResultats_->currentRow();
    // ids_ gets one id per result row, appended together with the row, so the row indexes it
    // directly.
    if (ligne < 0 || ligne >= ids_.size())
        return std::nullopt;
    return ids_[ligne];
}

void TFmRchSimpleNatals::BtnDemarrerClick()
{
    // processEvents during a run can deliver a second Start click, and this guard ignores it.
    if (enCours_)
        return;
    const ConditionNatals condition = Condition();
    lstResultats_->clear();
    ids_.clear();
    vues_ = 0;
    // An arret_ left over from an earlier stop must not end this run, so all flags and counters
    // are reset first.
    interrompue_ = false;
    arret_ = false;
    enCours_ = true;
    ActualiserBoutons();
    barreEtat_->show();

    // The person list as the person window shows it: first names, the classification
    // filter when it is on.
    TFmReg reg;
    std::optional<qint32> filtre;
    const qint32 item = reg.LireEntier(reg::CleRacine, reg::FmEtreFiltreItem, 0);
    // The filter applies only when it is switched on and the stored item is positive.
    if (reg.LireBooleen(reg::CleRacine, reg::FmEtreFiltreActif, false) && item > 0)
        filtre = item;
    try {
        table_.Vider();
        const ListeEtres liste(md_, false, filtre);
        const int total = liste.Nombre();
        // A maximum of at least 1 keeps the bar determinate for an empty list; QProgressBar shows
        // a busy indicator when both bounds are 0.
        progression_->setRange(0, std::max(total, 1));
        progression_->setValue(0);
        LectureNaissances lecture(liste);
        NaissanceEtre n;
        const BilanRecherche bilan = ChercheNatals(
            LireParametresTheme(TypeTheme(), reg), condition,
            [&](PersonneTheme& etre) {
                // Returning false ends the search once the reader has no more persons.
                if (!lecture.Suivante(n))
                    return false;
                etre = PersonneNatale(n);
                return true;
            },
            [&](const LigneNatals& l) {
                LigneRchNatals ligne;
                // The table row, the id in ids_ and the list item of one match are added together,
                // so the three stay in step.
                ligne.IdEtre = l.Chart->Etre.IdEtre;
                ligne.Texte = TexteLigne(l.Chart->Etre);
                ligne.Longitude = Degres(l.Longitude);
                ligne.Signe = l.Signe;
                table_.Ajouter(ligne);
                ids_ << ligne.IdEtre;
                lstResultats_->addItem(ligne.Texte);
            },
            [&](long faits) {
                // The user gets the events every few hundred persons, match or not.
                if (faits % PersonnesParPas == 0 && faits > 0) {
                    // Each step commits the results found so far, and processEvents lets Arrêt,
                    // closing and selection act during the run.
                    table_.Valider();
                    progression_->setValue(static_cast<int>(faits));
                    lbEtat_->setText(QStringLiteral("%1 / %2").arg(faits).arg(total));
                    if (suivi_)
                        suivi_(faits);
                    QApplication::processEvents();
                }
                // Once arret_ is set, the search stops at its next progress call.
                return !arret_;
            });
        table_.Valider();
        // The step count and the interruption flag from the search's report are kept after the
        // run.
        vues_ = bilan.pas;
        interrompue_ = bilan.interrompue;
    } catch (const std::exception& e) {
        // Rows already added are committed if possible. A failure there is ignored, so the first
        // error is the one logged and shown.
        try {
            table_.Valider();
        } catch (const std::exception&) {
        }
        EcrireJournal(QStringLiteral("[TFmRchSimpleNatals.BtnDemarrerClick] ") + QString::fromUtf8(e.what()));
        MessageJournal(QStringLiteral("Erreur pendant la recherche."), TypeMessage::Erreur, BoutonsMessage::Ok);
    }
    enCours_ = false;
    barreEtat_->hide();
    // The first result is selected when nothing is, so Thème and Coord... are ready.
    if (lstResultats_->count() > 0 && lstResultats_->currentRow() < 0)
        lstResultats_->setCurrentRow(0);
    ActualiserBoutons();
    // A close requested during the run through closeEvent happens now that the run has ended.
    if (fermer_)
        close();
}

void TFmRchSimpleNatals::BtnArretClick()
{
    // Only raises the flag; the run stops at its next progress callback.
    arret_ = true;
}

void TFmRchSimpleNatals::BtnThemeClick()
{
    // Acts only with a selected result, no search running and an action supplied by the caller.
    if (const std::optional<qint32> id = IdSelectionne(); id && !enCours_ && actions_.ouvrirTheme)
        actions_.ouvrirTheme(*id);
}

void TFmRchSimpleNatals::BtnCoordClick()
{
    if (const std::optional<qint32> id = IdSelectionne(); id && !enCours_ && actions_.ouvrirCoordonnees)
        actions_.ouvrirCoordonnees(*id);
}

QStringList TFmRchSimpleNatals::Textes() const
{
    QStringList r;
    for (int i = 0; i < lstResultats_->count(); ++i)
        r << lstResultats_->item(i)->text();
    return r;
}

QList<qint32> TFmRchSimpleNatals::Ids() const
{
    return ids_;
}

QList<LigneRchNatals> TFmRchSimpleNatals::Lignes() const
{
    // Rows come from the results table, not from the visible list.
    return table_.Lignes();
}

void TFmRchSimpleNatals::closeEvent(QCloseEvent* e)
{
    // A run in progress stops first; the window closes when it has.
    if (enCours_) {
        arret_ = true;
        fermer_ = true;
        // BtnDemarrerClick reads fermer_ once ChercheNatals returns.
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

} // namespace kelvarinth
