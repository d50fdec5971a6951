#include "shell/etres/etrenvo.h"

#include "data/tablegroupes.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "settings/fmreg.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "shell/commun/saisie.h"
#include "shell/etres/etrefiche.h"
#include "widgets/dialogues.h"
#include "widgets/aide.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSqlQuery>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvarinth {

TFmEtreNvo::TFmEtreNvo(TMdAstro& md, QWidget* parent) : QDialog(parent), md_(md)
{
    setObjectName(QStringLiteral("FmEtreNvo"));
    setWindowTitle(QStringLiteral("Nouvelles coordonnées de naissance"));
    auto* l = new QVBoxLayout(this);
    fiche_ = new TFmEtreFiche(md_, true, this);
    auto* defile = new QScrollArea(this);
    defile->setWidget(fiche_);
    defile->setWidgetResizable(true);
    l->addWidget(defile, 1);
    auto* boutons = new QDialogButtonBox(this);
    QPushButton* ok = boutons->addButton(QStringLiteral("Valider"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtnValider"));
    QPushButton* annuler = boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    annuler->setObjectName(QStringLiteral("BtnAnnuler"));
    for (QPushButton* b : {ok, annuler})
        b->setAutoDefault(false);
    AjouterBoutonAide(this, boutons, AideNouvellesCoordonnees);
    connect(ok, &QPushButton::clicked, this, &TFmEtreNvo::BtnValiderClick);
    connect(annuler, &QPushButton::clicked, this, &TFmEtreNvo::BtnAnnulerClick);
    l->addWidget(boutons);
    // The whole card when the screen holds it, else the screen (the card then scrolls).
    const QSize voulu = fiche_->sizeHint() + QSize(40, boutons->sizeHint().height() + 40);
    const QRect ecran = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    resize(std::min(voulu.width(), ecran.width()), std::min(voulu.height(), ecran.height()));

    // The person list shows every person after a creation; the filter comes back when
    // the creation is abandoned.
    const TFmReg reg;
    filtreConnu_ = reg.LireBooleenSilencieux(reg::CleRacine, reg::FmEtreFiltreActif, false);
    filtreActif_ = filtreConnu_;
    idPrecedent_ = reg.Lire(reg::IdEtre);
    reg.SupprimerValeur(reg::CleRacine, reg::FmEtreFiltreActif);
}

void TFmEtreNvo::DefinirGns(TMdGns* gns)
{
    fiche_->DefinirGns(gns);
}

void TFmEtreNvo::showEvent(QShowEvent* e)
{
    PreparerUneFois();
    QDialog::showEvent(e);
    // The button box makes its first button the default when shown; here Return never posts.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setDefault(false);
}

void TFmEtreNvo::PreparerUneFois()
{
    if (prepare_)
        return;
    prepare_ = true;
    Preparer();
}

void TFmEtreNvo::Preparer()
{
    Etre e = md_.NouvelEtre();
    const qint32 groupe = TFmReg().LireEntier(reg::CleRacine, reg::IdGroupe, 0);
    if (groupe > 0) {
        try {
            if (TableGroupes(md_).Existe(groupe))
                e.IdGroupe = groupe;
        } catch (const ErreurBase& err) {
            MessageJournal(QStringLiteral("[TFmPrincipale.FormShow] Locate IdGroupe\n") + err.texte() +
                               QStringLiteral("\n\n") +
                               QStringLiteral("Impossible de trouver et/ou d'affecter la classification par défaut."),
                           TypeMessage::Avertissement, BoutonsMessage::Ok);
        }
    }
    fiche_->Afficher(e);
    fiche_->FocusPrenom();
}

bool TFmEtreNvo::AvantPoste(Etre& e)
{
    // Every chart is drawn for the universal time: compute it now when the user gave
    // a legal time and did not, and refuse the post without it.
    if (!HorodatageRenseigne(e.TpsUniversel) && HorodatageRenseigne(e.TpsLegal)) {
        fiche_->BtnTUClick();
        e = fiche_->Lire();
    }
    if (!HorodatageRenseigne(e.TpsUniversel)) {
        MessageJournal(MessageSansTempsUniversel(), TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    }
    return true;
}

QString TFmEtreNvo::MessageSansTempsUniversel() const
{
    return TexteSansTempsUniversel();
}

bool TFmEtreNvo::BtnValiderClick()
{
    PreparerUneFois();
    AvantVerification();
    const QString erreur = fiche_->Verifier();
    if (!erreur.isEmpty()) {
        MessageJournal(erreur, TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    }
    Etre e = fiche_->Lire();
    if (!AvantPoste(e))
        return false;
    if (!PosterEtre(md_, e, modification_, !modification_))
        return false;  // refused: the window stays open on the record
    idPoste_ = e.IdEtre;
    const TFmReg reg;
    reg.Ecrire(reg::IdEtre, idPoste_);
    reg.SupprimerValeur(reg::CleRacine, reg::FmEtreFiltreActif);
    filtreConnu_ = false;
    accept();
    if (ouvreur_)
        ouvreur_(CommandeApres());
    return true;
}

void TFmEtreNvo::keyPressEvent(QKeyEvent* e)
{
    // Return confirms the field being typed (a coordinate is checked when left), never
    // the whole person: posting takes the button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFmEtreNvo::BtnAnnulerClick()
{
    annulation_ = true;
    reject();
}

void TFmEtreNvo::reject()
{
    // The record is being inserted until it is posted: closing (Escape, the title bar)
    // is refused; "Annuler" abandons it.
    if (!EditionTerminee(idPoste_ == 0 && !annulation_))
        return;
    if (idPoste_ == 0) {
        const TFmReg reg;
        if (filtreConnu_)
            reg.EcrireBooleen(reg::CleRacine, reg::FmEtreFiltreActif, filtreActif_);
        reg.Ecrire(reg::IdEtre, idPrecedent_);
    }
    QDialog::reject();
}

} // namespace kelvarinth
