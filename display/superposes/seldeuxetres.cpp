/*
 * Builds the two-person selection dialog, with two identical halves in a vertical splitter. Each
 * half has a ModeleChoixEtres table, a sort combo and surname and first-name search edits. A
 * bottom panel shows the two chosen names and OK/Cancel. Any change of current row, sort or search
 * ends in Actualiser, which rewrites the name labels and enables OK only for two different
 * positive ids; accept checks the same rule again. The constructor restores the last confirmed
 * pair and the maximised state from the settings store. The destructor stores the pair only if the
 * dialog was accepted. ChoisirDeuxEtres runs the dialog modally and returns the pair.
 */
#include "display/superposes/seldeuxetres.h"

#include "data/calcfields.h"
#include "data/choixetres.h"
#include "data/dberror.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "settings/reglagesgeneraux.h"
#include "widgets/aide.h"
#include "widgets/dialogues.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

namespace kelvarinth {

namespace {

// Per use of the dialog: object name, caption, and help topic number.
struct Usage {
    const char* nom;
    const char* titre;
    int aide;
};

Usage DeUsage(UsageDeuxEtres u)
{
    switch (u) {
    case UsageDeuxEtres::Composite: return {"FmComposite", "Tracer le thème composite entre...", 106};
    case UsageDeuxEtres::Superposition: return {"FmSuperpose", "Superposer les thèmes de...", 2004};
    case UsageDeuxEtres::Comparaison: return {"FmComparaison", "Afficher les aspects entre...", 115};
    }
    // Reached only for a value outside the enum; gives a generic caption with help topic 0.
    return {"FmRef_SelDeuxEtre", "Sélection de deux coordonnées de thème...", 0};
}

} // namespace

TFmRef_SelDeuxEtre::TFmRef_SelDeuxEtre(TMdAstro& md, UsageDeuxEtres usage, QWidget* parent)
    : QDialog(parent), md_(md)
{
    const Usage u = DeUsage(usage);
    setObjectName(QString::fromLatin1(u.nom));
    setWindowTitle(QString::fromUtf8(u.titre));

    auto* separateur = new QSplitter(Qt::Vertical, this);
    separateur->setObjectName(QStringLiteral("Splitter"));
    // Only the upper half is kept in a member; the lower one is reachable only through the
    // splitter and moities_[1].
    haut_ = CreerMoitie(0);
    separateur->addWidget(haut_);
    separateur->addWidget(CreerMoitie(1));
    separateur->setChildrenCollapsible(false);

    bas_ = new QWidget(this);
    bas_->setObjectName(QStringLiteral("PnBas"));
    auto* lb = new QHBoxLayout(bas_);
    lb->setContentsMargins(0, 0, 0, 0);
    // Label 0 shows person A in blue and label 1 shows person B in green, both bold. They are
    // stored in moities_ so that Actualiser can fill them.
    for (int n = 0; n < 2; ++n) {
        auto* l = new QLabel(bas_);
        l->setObjectName(n == 0 ? QStringLiteral("LbEtreA") : QStringLiteral("LbEtreB"));
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, n == 0 ? QColor(Qt::blue) : QColor(0, 128, 0));
        l->setPalette(pal);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        moities_[std::size_t(n)].choisi = l;
        lb->addWidget(l, 1);
    }
    auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, bas_);
    boutons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BtnOk"));
    boutons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BtnAnnuler"));
    boutons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    ok_ = boutons->button(QDialogButtonBox::Ok);
    AjouterBoutonAide(this, boutons, u.aide);
    connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lb->addWidget(boutons);

    auto* l = new QVBoxLayout(this);
    l->addWidget(separateur, 1);
    l->addWidget(bas_);

    // The last confirmed pair, and the window's last state.
    const TFmReg reg;
    if (reg.LireBooleen(reg::CleRacine, reg::FmComparaisonWsMax, false))
        setWindowState(windowState() | Qt::WindowMaximized);
    // A stored id of 0 or less, or one no longer in the list, falls back to the first row of that
    // half.
    const std::array<qint32, 2> ids{reg.LireEntier(reg::CleRacine, reg::IdEtre1, 0),
                                    reg.LireEntier(reg::CleRacine, reg::IdEtre2, 0)};
    for (int n = 0; n < 2; ++n) {
        if (ids[std::size_t(n)] <= 0 || !AllerA(n, ids[std::size_t(n)]))
            Grille(n)->selectRow(0);
    }
    // Both halves are built and their rows selected before this point, so this final Actualiser
    // sees a non-null ok_ and sets the labels and the OK state.
    resize(760, 620);
    Actualiser();
}

TFmRef_SelDeuxEtre::~TFmRef_SelDeuxEtre()
{
    const TFmReg reg;
    // choix_ is set only by accept, so a cancelled dialog leaves the stored pair unchanged.
    if (choix_) {
        reg.EcrireEntier(reg::CleRacine, reg::IdEtre1, choix_->first);
        reg.EcrireEntier(reg::CleRacine, reg::IdEtre2, choix_->second);
    }
    // The maximised flag is removed, not written as false, when the window is not maximised.
    if (isMaximized())
        reg.EcrireBooleen(reg::CleRacine, reg::FmComparaisonWsMax, true);
    else
        reg.SupprimerValeur(reg::CleRacine, reg::FmComparaisonWsMax);
}

// Builds half n (0 for A, 1 for B); the object names get the suffix "1" or "2".
QWidget* TFmRef_SelDeuxEtre::CreerMoitie(int n)
{
    Moitie& m = moities_[std::size_t(n)];
    const QString suffixe = QString::number(n + 1);
    auto* w = new QWidget(this);
    w->setObjectName(QStringLiteral("PnEtre") + suffixe);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);

    auto* outils = new QHBoxLayout;
    outils->addWidget(new QLabel(QStringLiteral("Tri"), w));
    m.tri = new QComboBox(w);
    m.tri->setObjectName(QStringLiteral("CbTri") + suffixe);
    m.tri->addItems({QStringLiteral("Nom"), QStringLiteral("Prénom")});
    outils->addWidget(m.tri);
    outils->addSpacing(12);
    outils->addWidget(new QLabel(QStringLiteral("Chercher"), w));
    // Each tuple gives the member edit to fill, its object name, its label text, and whether it
    // searches by surname.
    for (auto [edit, nom, texte, parNom] : {std::tuple{&m.nom, "EdNom", "Nom", true},
                                            std::tuple{&m.prenom, "EdPrenom", "Prénom", false}}) {
        outils->addWidget(new QLabel(QString::fromUtf8(texte), w));
        *edit = new QLineEdit(w);
        (*edit)->setObjectName(QString::fromLatin1(nom) + suffixe);
        outils->addWidget(*edit, 1);
        // The structured bindings are copied into plain locals for the lambda captures.
        const bool pn = parNom;
        QLineEdit* e = *edit;
        // textEdited fires only for user typing, so clearing the edit in code does not start a
        // search.
        connect(e, &QLineEdit::textEdited, this, [this, n, pn](const QString& t) { Chercher(n, pn, t); });
        // Leaving a search edit empties it.
        connect(e, &QLineEdit::editingFinished, e, [e] {
            // editingFinished also fires on Return; the edit is cleared only when focus has
            // actually left it.
            if (!e->hasFocus())
                e->clear();
        });
    }
    l->addLayout(outils);

    m.modele = new ModeleChoixEtres(md_, w);
    m.grille = new QTableView(w);
    m.grille->setObjectName(QStringLiteral("DbgEtre") + suffixe);
    m.grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m.grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    m.grille->setSelectionMode(QAbstractItemView::SingleSelection);
    m.grille->verticalHeader()->hide();
    m.grille->setModel(m.modele);
    m.grille->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m.grille, &QWidget::customContextMenuRequested, this, [this, n](const QPoint& p) { MenuGrille(n, p); });
    l->addWidget(m.grille, 1);
    // The first sort runs while ok_ is still null, so its Actualiser call returns at once.
    Trier(n, true);
    connect(m.grille->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { Actualiser(); });
    // Combo index 0 is "Nom" (by surname) and index 1 is "Prénom".
    connect(m.tri, &QComboBox::activated, this, [this, n](int i) { Trier(n, i == 0); });
    // A click on the title of "Nom" or "Prenom" sorts by it.
    connect(m.grille->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, n](int c) {
        if (c == ModeleChoixEtres::colNom || c == ModeleChoixEtres::colPrenom)
            Trier(n, c == ModeleChoixEtres::colNom);
    });
    return w;
}

void TFmRef_SelDeuxEtre::Trier(int n, bool parNom)
{
    Moitie& m = moities_[std::size_t(n)];
    // The current id is read before sorting, because re-sorting the model moves rows and the
    // current row would then point at someone else.
    const qint32 courant = IdEtre(n);
    try {
        m.modele->Trier(parNom);
    } catch (const ErreurBase& e) {
        // A database error while sorting is logged and the dialog carries on with whatever the
        // model holds.
        ErreurJournal(QStringLiteral("[TFmRef_SelDeuxEtre.Tri] ") + e.texte());
    }
    // The id column is hidden again after every sort, and the combo is synced because header
    // clicks and searches also sort.
    m.grille->setColumnHidden(ModeleChoixEtres::colIdEtre, true);
    m.tri->setCurrentIndex(parNom ? 0 : 1);
    // The same person stays current in the new order.
    if (courant <= 0 || !AllerA(n, courant))
        m.grille->selectRow(0);
    Actualiser();
}

void TFmRef_SelDeuxEtre::Chercher(int n, bool parNom, const QString& texte)
{
    Moitie& m = moities_[std::size_t(n)];
    // A search switches the list to sort by the searched field first, so rows starting with the
    // text are adjacent. Empty text does only this.
    if (m.modele->ParNom() != parNom)
        Trier(n, parNom);
    if (texte.isEmpty())
        return;
    const int ligne = m.modele->LigneCommencantPar(texte, parNom);
    // When no row starts with the text, the current row stays where it was.
    if (ligne < 0)
        return;
    m.grille->selectRow(ligne);
    m.grille->scrollTo(m.modele->index(ligne, ModeleChoixEtres::colPrenom));
    Actualiser();
}

bool TFmRef_SelDeuxEtre::AllerA(int n, qint32 idEtre)
{
    Moitie& m = moities_[std::size_t(n)];
    // The model reads a page at a time: LigneDe reads on until the person comes.
    const int ligne = m.modele->LigneDe(idEtre);
    if (ligne < 0)
        return false;
    m.grille->selectRow(ligne);
    m.grille->scrollTo(m.modele->index(ligne, ModeleChoixEtres::colPrenom));
    Actualiser();
    return true;
}

qint32 TFmRef_SelDeuxEtre::IdEtre(int n) const
{
    const Moitie& m = moities_[std::size_t(n)];
    // Returns 0 while the half is still being built, before its grid or selection model exists.
    if (!m.grille || !m.grille->selectionModel())
        return 0;
    const QModelIndex i = m.grille->selectionModel()->currentIndex();
    return i.isValid() ? m.modele->IdEtre(i.row()) : 0;
}

QString TFmRef_SelDeuxEtre::NomChoisi(int n) const
{
    return moities_[std::size_t(n)].choisi->text();
}

bool TFmRef_SelDeuxEtre::OkActif() const
{
    return ok_->isEnabled();
}

void TFmRef_SelDeuxEtre::Actualiser()
{
    // Skipped during construction, when Trier calls it before the bottom panel exists.
    if (!ok_)
        return;
    for (int n = 0; n < 2; ++n) {
        const Moitie& m = moities_[std::size_t(n)];
        // The name is built from the first name, surname and pseudonym columns of the current row.
        // With no current row, the label is emptied.
        const QModelIndex i = m.grille->selectionModel()->currentIndex();
        QString nom;
        if (i.isValid()) {
            const QSqlRecord r = m.modele->record(i.row());
            nom = CapitaliseNom(PreNomPsd(r.value(ModeleChoixEtres::colPrenom).toString(),
                                          r.value(ModeleChoixEtres::colNom).toString(),
                                          r.value(ModeleChoixEtres::colPseudo).toString()));
        }
        m.choisi->setText(nom);
    }
    const qint32 a = IdEtre(0), b = IdEtre(1);
    // The same person in both lists also disables OK.
    ok_->setEnabled(a > 0 && b > 0 && a != b);
}

// The right-click menu on list n. Its "Aller à" submenu lists up to NbReouvrir recent persons,
// only when the ReouvertureCoord setting is on. Choosing one moves list n to that person. A read
// error is logged and the entries added so far stay.
void TFmRef_SelDeuxEtre::MenuGrille(int n, const QPoint& p)
{
    QMenu menu(this);
    QMenu* aller = menu.addMenu(QStringLiteral("Aller à"));
    aller->menuAction()->setObjectName(QStringLiteral("MniAllerA"));
    const TFmReg reg;
    if (reg.Lire(reg::ReouvertureCoord)) {
        try {
            // The recent persons, as the main window keeps them.
            int k = 0;
            for (const EntreeReouvrir& e : LireReouvrir(reg)) {
                if (++k > reg::NbReouvrir)
                    break;
                QAction* a = aller->addAction(e.nom);
                a->setToolTip(QStringLiteral("Aller aux coordonnées de: ") + e.nom);
                const qint32 id = e.numero;
                connect(a, &QAction::triggered, this, [this, n, id] { AllerA(n, id); });
            }
        } catch (const std::exception& e) {
            ErreurJournal(QStringLiteral("[TFmRef_SelDeuxEtre.PmEtre1Popup] erreur de lecture de la liste de "
                                         "réouverture. \n") +
                          QString::fromUtf8(e.what()));
        }
    }
    // With no entries, the submenu is shown disabled, not hidden.
    aller->setEnabled(!aller->isEmpty());
    menu.exec(moities_[std::size_t(n)].grille->viewport()->mapToGlobal(p));
}

void TFmRef_SelDeuxEtre::accept()
{
    const qint32 a = IdEtre(0), b = IdEtre(1);
    // Rejects, without closing, the same pairs for which OK is disabled.
    if (a <= 0 || b <= 0 || a == b)
        return;
    // choix_ is set before the dialog closes, so both Choix and the destructor see the pair.
    choix_ = std::make_pair(a, b);
    QDialog::accept();
}

void TFmRef_SelDeuxEtre::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // The two lists share the height left above the bottom panel.
    if (auto* s = findChild<QSplitter*>(QStringLiteral("Splitter"))) {
        // The halves are reset to equal heights on every resize, so a manual splitter drag lasts
        // only until the next resize. For example, a height of 600 with a 5-pixel handle gives 297
        // pixels each.
        const int moitie = std::max(0, (s->height() - s->handleWidth()) / 2);
        s->setSizes({moitie, moitie});
    }
}

std::optional<std::pair<qint32, qint32>> ChoisirDeuxEtres(TMdAstro& md, UsageDeuxEtres usage, QWidget* parent)
{
    // The dialog lives on the stack, so Choix is read before its destructor writes the settings.
    TFmRef_SelDeuxEtre d(md, usage, parent);
    if (ExecuterDialogue(d) != QDialog::Accepted)
        return std::nullopt;
    return d.Choix();
}

} // namespace kelvarinth
