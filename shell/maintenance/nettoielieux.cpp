/*
 * Runs NettoyageLieux on the main database and shows its progress. BtnNettoyerClick locks the
 * controls and sets a wait cursor, then passes a SuiviNettoyage whose callbacks update the labels
 * and bars. They also let events through so Interrompre is heard, and ask or inform the user.
 * Afterwards everything is restored, even after a database error. enCours_ and arret_ are shared
 * between the run, Interrompre and reject.
 */
#include "shell/maintenance/nettoielieux.h"

#include "data/dberror.h"
#include "data/mdastro.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "widgets/dialogues.h"
#include "widgets/fabriques.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace kelvarinth {

namespace {

// The phases in their order, for the overall bar.
const char* const Phases[] = {"Préparation à la vérification des noms", "vérification des noms",
                              "Préparation à la recherche des doublons", "recherche de proximité et marquage",
                              "suppression des doublons retenus", "nettoyage terminé."};

} // namespace

TFmNettoieLieux::TFmNettoieLieux(TMdAstro& md, QWidget* parent) : QDialog(parent), md_(md)
{
    setObjectName(QStringLiteral("FmNettoieLieux"));
    setWindowTitle(QStringLiteral("Nettoyer le fichier des lieux"));
    auto* l = new QVBoxLayout(this);
    cbDoublons_ = new QCheckBox(QStringLiteral("Avec recherche et suppression des doublons"), this);
    cbDoublons_->setObjectName(QStringLiteral("CbDoublons"));
    cbDoublons_->setToolTip(QStringLiteral("Effectue un simple nettoyage orthographique mais peut aussi supprimer les lieux en double"));
    l->addWidget(cbDoublons_);

    auto* g = new QGridLayout;
    auto* lblTraitement = new QLabel(QStringLiteral("Traitement en cours :"), this);
    lblTraitement->setObjectName(QStringLiteral("LblTraitement"));
    lblPhase_ = new QLabel(this);
    lblPhase_->setObjectName(QStringLiteral("LblPhase"));
    lblNombre_ = new QLabel(this);
    lblNombre_->setObjectName(QStringLiteral("LblNombre"));
    lblDerniere_ = new QLabel(this);
    lblDerniere_->setObjectName(QStringLiteral("LblCorrections"));
    pbPhase_ = new QProgressBar(this);
    pbPhase_->setObjectName(QStringLiteral("PbPhase"));
    pbTotal_ = new QProgressBar(this);
    pbTotal_->setObjectName(QStringLiteral("PbTotal"));
    // The overall bar counts phases, from 0 to 6; the phase callback sets it to the index of the
    // phase plus one.
    pbTotal_->setRange(0, int(std::size(Phases)));
    g->addWidget(lblTraitement, 0, 0);
    g->addWidget(lblPhase_, 0, 1);
    g->addWidget(lblNombre_, 1, 1);
    g->addWidget(lblDerniere_, 2, 0, 1, 2);
    g->addWidget(pbPhase_, 3, 0, 1, 2);
    g->addWidget(pbTotal_, 4, 0, 1, 2);
    g->setColumnStretch(1, 1);
    l->addLayout(g);

    auto* boutons = new QHBoxLayout;
    btnNettoyer_ = Bouton(this, "BtnNettoyer", QStringLiteral("Nettoyer..."), QStringLiteral("Démarrer le nettoyage"));
    btnInterrompre_ = Bouton(this, "BtnInterrompre", QStringLiteral("Interrompre le nettoyage"));
    btnInterrompre_->setEnabled(false);
    boutons->addWidget(btnNettoyer_);
    boutons->addWidget(btnInterrompre_);
    boutons->addStretch();
    l->addLayout(boutons);
    l->addLayout(BarreAideFermer(this, 2020));
    connect(btnNettoyer_, &QPushButton::clicked, this, &TFmNettoieLieux::BtnNettoyerClick);
    connect(btnInterrompre_, &QPushButton::clicked, this, &TFmNettoieLieux::BtnInterrompreClick);
    resize(560, 260);
}

void TFmNettoieLieux::reject()
{
    // The cleaning is stopped first; the window closes once it has.
    if (enCours_) {
        arret_ = true;
        return;
    }
    QDialog::reject();
}

void TFmNettoieLieux::BtnNettoyerClick()
{
    // Re-entry guard: the callbacks run processEvents, so another click can arrive during a run.
    if (enCours_)
        return;
    enCours_ = true;
    arret_ = false;
    btnNettoyer_->setEnabled(false);
    cbDoublons_->setEnabled(false);
    btnInterrompre_->setEnabled(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SuiviNettoyage s;
    s.phase = [this](const QString& p) {
        lblPhase_->setText(p);
        // The phase is found by exact text: "vérification des noms" is index 1, which sets the
        // overall bar to 2 of 6.
        const auto it = std::find_if(std::begin(Phases), std::end(Phases), [&p](const char* x) { return p == QString::fromUtf8(x); });
        pbTotal_->setValue(int(it - std::begin(Phases)) + 1);
        // Each new phase starts its own bar from zero; the progression callback then sets its
        // range.
        pbPhase_->setValue(0);
        QApplication::processEvents();
    };
    s.progression = [this](qint64 fait, qint64 total, const QString& ligne) {
        // Kept between 1 and INT_MAX because QProgressBar takes int. A total of 0 gives the range
        // 0..1.
        pbPhase_->setRange(0, int(std::clamp<qint64>(total, 1, INT_MAX)));
        pbPhase_->setValue(int(std::clamp<qint64>(fait, 0, pbPhase_->maximum())));
        lblNombre_->setText(QString::number(total) + QStringLiteral(" enregistrements."));
        lblDerniere_->setText(ligne);
    };
    // Events go through between two places, so that "Interrompre" is heard.
    s.arret = [this] {
        QApplication::processEvents();
        return arret_;
    };
    s.confirmation = [](const QString& question) {
        // The wait cursor is lifted while the question is on screen and put back after the answer.
        QApplication::restoreOverrideCursor();
        const bool oui = MessageJournal(question, TypeMessage::Confirmation, BoutonsMessage::OuiNon) == ReponseMessage::Oui;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return oui;
    };
    s.information = [](const QString& texte) { MessageJournal(texte, TypeMessage::Information, BoutonsMessage::Ok); };
    try {
        // The check box decides whether duplicates are searched and removed, or only the names are
        // cleaned.
        bilan_ = NettoyageLieux(md_).Nettoie(cbDoublons_->isChecked(), s);
        // The warning appears only when duplicates had been retained but their removal was called
        // off.
        if (bilan_.suppressionAnnulee && bilan_.retenus > 0)
            MessageJournal(QStringLiteral("Nettoyage interrompu ou marquage incomplet: aucun doublon n'a été supprimé."),
                           TypeMessage::Avertissement, BoutonsMessage::Ok);
    } catch (const ErreurBase& e) {
        // The error is logged and shown; the controls are still restored below.
        EcrireJournal(QStringLiteral("[TFmNettoieLieux.BtnNettoyerClick] ") + e.texte());
        MessageJournal(QStringLiteral("Erreur pendant la préparation de la table ") + e.texte(), TypeMessage::Erreur,
                       BoutonsMessage::Ok);
    }
    // This restore pairs with the setOverrideCursor above and runs on both the normal and the
    // error path.
    QApplication::restoreOverrideCursor();
    btnInterrompre_->setEnabled(false);
    btnNettoyer_->setEnabled(true);
    cbDoublons_->setEnabled(true);
    enCours_ = false;
}

} // namespace kelvarinth
