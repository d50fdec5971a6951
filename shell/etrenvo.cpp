/*
 * Dialog that fills a blank person card, checks it and stores it, then hands a follow-up command
 * to its opener. The constructor keeps the person list's filter flag and last person from the
 * settings and removes the flag. A validated creation writes the new person's number as current.
 * reject, when nothing was stored, puts back the previous number and, if it was set, the flag. The
 * card is prepared once, on the first show or the first validation, whichever comes first.
 */
#include "shell/etrenvo.h"

#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "settings/fmreg.h"
#include "settings/messages.h"
#include "settings/nomsreglages.h"
#include "shell/etrecommun.h"
#include "shell/etrefiche.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace kelvarinth {

TFmEtreNvo::TFmEtreNvo(TMdAstro& md, QWidget* parent) : QDialog(parent), md_(md)
{
    setObjectName(QStringLiteral("FmEtreNvo"));
    setWindowTitle(QStringLiteral("Nouvelles coordonnées de naissance"));
    auto* l = new QVBoxLayout(this);
    // true selects the new-person variant of the card; the card sits in a resizable scroll area so
    // the window can be smaller than it.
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
    // Return confirms the field being typed (a coordinate is checked when left), never
    // the whole person: posting takes the button.
    for (QPushButton* b : {ok, annuler}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    AjouterBoutonAide(this, boutons, 125);
    connect(ok, &QPushButton::clicked, this, &TFmEtreNvo::BtnValiderClick);
    connect(annuler, &QPushButton::clicked, this, &TFmEtreNvo::BtnAnnulerClick);
    l->addWidget(boutons);
    resize(960, 700);

    // The person list shows every person after a creation; the filter comes back when
    // the creation is abandoned.
    const TFmReg reg;
    // Both hold the stored flag, false when absent; reject writes it back only when it was true,
    // so a false or missing flag stays removed.
    filtreConnu_ = reg.LireBooleenSilencieux(reg::CleRacine, reg::FmEtreFiltreActif, false);
    filtreActif_ = filtreConnu_;
    // Previous current person, written back on cancel so the list reopens where it was.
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
}

void TFmEtreNvo::PreparerUneFois()
{
    // Keeps a second show from replacing what was typed with a blank card.
    if (prepare_)
        return;
    prepare_ = true;
    Preparer();
}

void TFmEtreNvo::Preparer()
{
    Etre e = md_.NouvelEtre();
    // The default classification from the settings is used only if the Groupe table still holds
    // it; 0 or a negative value skips the lookup.
    const qint32 groupe = TFmReg().LireEntier(reg::CleRacine, reg::IdGroupe, 0);
    if (groupe > 0) {
        try {
            QSqlQuery q(md_.Base());
            Prepare(q, QStringLiteral("SELECT IdGroupe FROM Groupe WHERE IdGroupe = ?"));
            q.addBindValue(groupe);
            Execute(q);
            if (q.next())
                e.IdGroupe = groupe;
        } catch (const ErreurBase& err) {
            // A failed lookup is reported as a warning and the person keeps the classification
            // NouvelEtre gave it.
            MessageJournal(QStringLiteral("[TFmPrincipale.FormShow] Locate IdGroupe\n") + err.texte() +
                               QStringLiteral("\n\n") +
                               QStringLiteral("Impossible de trouver et/ou d'affecter la classification par défaut."),
                           TypeMessage::Avertissement, BoutonsMessage::Ok);
        }
    }
    fiche_->Afficher(e);
    fiche_->FocusPrenom();
}

bool TFmEtreNvo::AvantPoste(Etre&)
{
    // Hook before posting; here it accepts every person.
    return true;
}

bool TFmEtreNvo::BtnValiderClick()
{
    // Validation can come before any show, so the card is prepared first instead of being read
    // empty.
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
    // Only a creation is checked against existing persons; a modification posts over its own
    // record.
    if (!modification_ && EtreExisteDeja(md_, e)) {
        MessageJournal(MessageCleDupliquee(Curseur::TbEtre), TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    }
    bool ok = false;
    try {
        ok = modification_ ? md_.ModifieEtre(e) : md_.AjouteEtre(e);
    } catch (const ErreurBase& err) {
        MessageJournal(err.texte(), TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    } catch (const std::exception& err) {
        MessageJournal(QString::fromUtf8(err.what()), TypeMessage::Avertissement, BoutonsMessage::Ok);
        return false;
    }
    if (!ok)
        return false;  // abandoned (duplicate): the window stays open on the record
    // The new person becomes current and the filter flag is removed again, so the list opens
    // unfiltered on it; clearing filtreConnu_ means no later reject writes the old flag back.
    idPoste_ = e.IdEtre;
    const TFmReg reg;
    reg.Ecrire(reg::IdEtre, idPoste_);
    reg.SupprimerValeur(reg::CleRacine, reg::FmEtreFiltreActif);
    filtreConnu_ = false;
    accept();
    // The opener is told after accept, with the command CommandeApres names.
    if (ouvreur_)
        ouvreur_(CommandeApres());
    return true;
}

void TFmEtreNvo::BtnAnnulerClick()
{
    reject();
}

void TFmEtreNvo::reject()
{
    // Only a dialog that stored nothing restores the previous settings.
    if (idPoste_ == 0) {
        const TFmReg reg;
        if (filtreConnu_)
            reg.EcrireBooleen(reg::CleRacine, reg::FmEtreFiltreActif, filtreActif_);
        reg.Ecrire(reg::IdEtre, idPrecedent_);
    }
    QDialog::reject();
}

} // namespace kelvarinth
