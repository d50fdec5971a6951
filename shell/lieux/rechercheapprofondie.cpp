/*
 * A search widget that walks a table view's model row by row, comparing the upper-cased text of
 * one column with the upper-case search text. Demarrer arms the walk, and the zero-interval timer
 * calls Pas, which compares up to LignesParPas rows per tick and fetches more rows from lazily
 * loaded models. Finir ends a walk at a row it makes current, and Interrompre ends it when the
 * list changes under it. A model reset, a different model on the view, or a new DefinirListe stops
 * a running walk. ActualiserBoutons keeps the field and buttons in step with enCours_ and trouve_.
 */
#include "shell/lieux/rechercheapprofondie.h"

#include "settings/messages.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace kelvarinth {

RechercheApprofondie::RechercheApprofondie(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RechercheApprofondie"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* lbl = new QLabel(QStringLiteral("Rech. approfondie"), this);
    lbl->setObjectName(QStringLiteral("LblRechApprofondie"));
    edRecherche_ = new QLineEdit(this);
    edRecherche_->setObjectName(QStringLiteral("EdRechApprofondie"));
    lbl->setBuddy(edRecherche_);
    btnChercher_ = new QPushButton(QStringLiteral("Chercher"), this);
    btnChercher_->setObjectName(QStringLiteral("BtnRechApprofondie"));
    btnSuivant_ = new QPushButton(QStringLiteral("Suivant"), this);
    btnSuivant_->setObjectName(QStringLiteral("BtnRechSuivant"));
    btnStopper_ = new QPushButton(QStringLiteral("Stopper"), this);
    btnStopper_->setObjectName(QStringLiteral("BtnRechStopper"));
    for (QPushButton* b : {btnChercher_, btnSuivant_, btnStopper_})
        b->setAutoDefault(false);
    l->addWidget(lbl);
    l->addWidget(edRecherche_, 1);
    l->addWidget(btnChercher_);
    l->addWidget(btnSuivant_);
    l->addWidget(btnStopper_);

    pas_ = new QTimer(this);
    // A zero interval fires as soon as the event loop is idle, so each slice of rows runs between
    // user events.
    pas_->setInterval(0);
    connect(pas_, &QTimer::timeout, this, &RechercheApprofondie::Pas);
    connect(edRecherche_, &QLineEdit::textChanged, this, &RechercheApprofondie::TexteModifie);
    connect(edRecherche_, &QLineEdit::returnPressed, this, &RechercheApprofondie::Chercher);
    connect(btnChercher_, &QPushButton::clicked, this, &RechercheApprofondie::Chercher);
    connect(btnSuivant_, &QPushButton::clicked, this, &RechercheApprofondie::Suivant);
    connect(btnStopper_, &QPushButton::clicked, this, &RechercheApprofondie::Stopper);
    ActualiserBoutons();
}

void RechercheApprofondie::DefinirListe(QTableView* vue, int colonneNom)
{
    // The running walk is ended first, on its own view, before the view and column it reads are
    // replaced.
    if (enCours_)
        Stopper();
    vue_ = vue;
    colonne_ = colonneNom;
    // A hit in the previous list cannot be continued by Suivant in the new one.
    trouve_ = false;
    ActualiserBoutons();
}

QString RechercheApprofondie::Texte() const
{
    return edRecherche_->text();
}

void RechercheApprofondie::DefinirTexte(const QString& texte)
{
    edRecherche_->setText(texte);
}

// The field holds upper case only: what is typed is turned to upper case where it stands.
void RechercheApprofondie::TexteModifie(const QString& texte)
{
    const QString haut = texte.toUpper();
    if (haut != texte) {
        const int pos = edRecherche_->cursorPosition();
        edRecherche_->setText(haut);  // comes back here once, already upper case
        edRecherche_->setCursorPosition(pos);
        return;
    }
    // Any real change of the text clears the hit, so Suivant needs a fresh Chercher with the new
    // text.
    trouve_ = false;
    ActualiserBoutons();
}

void RechercheApprofondie::Chercher()
{
    Demarrer(0);
}

void RechercheApprofondie::Suivant()
{
    if (!trouve_ || !vue_)
        return;
    // The walk resumes past the current row. For example, current row 12 starts it at 13; with no
    // current row the index row is -1, so it starts at 0.
    Demarrer(vue_->currentIndex().row() + 1);
}

void RechercheApprofondie::Demarrer(int ligne)
{
    // Ignored while a walk runs, or without a view, a model or a text.
    if (enCours_ || !vue_ || !vue_->model() || Texte().isEmpty())
        return;
    cherche_ = Texte();
    if (!conseilMontre_) {
        for (const char* s : {"SAINT ", "SAINTE ", "ST ", "STE "})
            if (cherche_.contains(QLatin1String(s))) {
                conseilMontre_ = true;
                MessageJournal(QString::fromUtf8(MsgOrthographesSaint), TypeMessage::Information, BoutonsMessage::Ok);
                break;
            }
    }
    modele_ = vue_->model();
    // The connection is kept so that Finir and Interrompre remove exactly this one. A reset during
    // the walk ends it without choosing a row.
    remiseAZero_ = connect(modele_, &QAbstractItemModel::modelAboutToBeReset, this, &RechercheApprofondie::Interrompre);
    ligne_ = std::max(ligne, 0);
    trouve_ = false;
    enCours_ = true;
    ActualiserBoutons();
    pas_->start();
    emit Commence();
}

void RechercheApprofondie::Pas()
{
    // The view may be gone (QPointer null), the model destroyed, or the view given another model;
    // the rows walked so far mean nothing then.
    if (!vue_ || !modele_ || vue_->model() != modele_) {
        Interrompre();
        return;
    }
    QAbstractItemModel* m = modele_;
    // ligne_ keeps its place across ticks. With LignesParPas 400, a 1000-row list takes three
    // ticks, the last one stopping at the hit or the end.
    for (int n = 0; n < LignesParPas; ++n, ++ligne_) {
        // A model that says it has more but gives nothing is taken as at its end.
        for (int avant = -1; ligne_ >= m->rowCount() && m->rowCount() != avant && m->canFetchMore({});) {
            avant = m->rowCount();
            m->fetchMore({});
        }
        // The end was reached without a hit: after the message the first row becomes current, or
        // none if the list is empty (-1).
        if (ligne_ >= m->rowCount()) {
            MessageJournal(QString::fromUtf8(MsgAucuneCorrespondance), TypeMessage::Information, BoutonsMessage::Ok);
            Finir(false, m->rowCount() > 0 ? 0 : -1);
            return;
        }
        // cherche_ is already upper case (TexteModifie), so upper-casing the cell makes the match
        // ignore case; the text may sit anywhere in the name.
        if (m->data(m->index(ligne_, colonne_)).toString().toUpper().contains(cherche_)) {
            Finir(true, ligne_);
            return;
        }
    }
}

void RechercheApprofondie::Stopper()
{
    if (!enCours_)
        return;
    int ligne = ligne_;
    // ligne_ can point past the last row, so it is clamped to the last one. On an empty model this
    // gives -1, and no row becomes current.
    if (modele_ && ligne >= modele_->rowCount())
        ligne = modele_->rowCount() - 1;
    Finir(false, ligne);
}

// The list was changed under the walk (another country, another model): its rows are
// no longer the ones walked, so no row is made current.
void RechercheApprofondie::Interrompre()
{
    if (!enCours_)
        return;
    pas_->stop();
    disconnect(remiseAZero_);
    enCours_ = false;
    ActualiserBoutons();
    emit Termine(false);
}

void RechercheApprofondie::Finir(bool trouve, int ligneCourante)
{
    // The walk state is cleared before the row changes and the signals go out, so a slot on
    // LigneTrouvee or Termine sees EnCours() false and can start another walk.
    pas_->stop();
    disconnect(remiseAZero_);
    enCours_ = false;
    trouve_ = trouve;
    RendreCourante(ligneCourante);
    ActualiserBoutons();
    if (trouve)
        emit LigneTrouvee(ligneCourante);
    emit Termine(trouve);
}

void RechercheApprofondie::RendreCourante(int ligne)
{
    // A negative row means the walk leaves the current row as it is.
    if (!vue_ || !vue_->model() || ligne < 0)
        return;
    const QModelIndex i = vue_->model()->index(ligne, colonne_);
    vue_->setCurrentIndex(i);
    // The whole row is selected and the previous selection dropped.
    vue_->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    vue_->scrollTo(i);
}

void RechercheApprofondie::ActualiserBoutons()
{
    // The field is locked during a walk, so the text stays the one being searched.
    edRecherche_->setEnabled(!enCours_);
    btnChercher_->setEnabled(!enCours_ && vue_ && !Texte().isEmpty());
    btnSuivant_->setEnabled(!enCours_ && trouve_);
    btnStopper_->setEnabled(enCours_);
}

} // namespace kelvarinth
