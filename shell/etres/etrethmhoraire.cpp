/*
 * Adapts the new-person dialog to the horary chart. Preparer reuses the stored record whose
 * surname and first name are NomHoraire and PrenomHoraire, or starts a new one carrying
 * CommentaireHoraire. Either way it stamps the current moment as the legal time and clears the
 * universal time and Julian day. A post then copies the current place into the card before the
 * check and copies the natal place into the revolution fields just before writing. Once posted,
 * the horary chart command runs instead of the natal chart.
 */
#include "shell/etres/etrethmhoraire.h"

#include "data/tableetres.h"
#include "data/dberror.h"
#include "data/fieldtypes.h"
#include "data/mdastro.h"
#include "settings/journal.h"
#include "settings/messages.h"
#include "shell/etres/etrefiche.h"
#include "widgets/aide.h"

#include <QSqlQuery>

namespace kelvarinth {

QString CommentaireHoraire()
{
    return QStringLiteral("Attention, le prénom \"Thème\" et le nom \"HORAIRE\" définissent les coordonnées du thème "
                          "horaire.\n"
                          "Si vous conservez les coordonnées telles quelles, vous n'aurez pas à indiquer le lieu pour "
                          "le prochain thème horaire.\n"
                          "Modifiez le prénom ou le nom si vous souhaitez conserver ces coordonnées.\n"
                          "Vous pouvez aussi supprimer ces coordonnées dès que le thème horaire est tracé. Dans ce "
                          "cas, vous aurez à entrer à nouveau le lieu pour le prochain thème horaire.");
}

TFmEtreThmHoraire::TFmEtreThmHoraire(TMdAstro& md, QWidget* parent) : TFmEtreNvo(md, parent)
{
    setObjectName(QStringLiteral("FmEtreThmHoraire"));
    setWindowTitle(QStringLiteral("Nouveau thème horaire"));
    DefinirContexteAide(this, AideThemeHoraire);
}

void TFmEtreThmHoraire::Preparer()
{
    Etre e;
    try {
        std::optional<Etre> existant;
        // A zero id from IdParNom leaves existant empty, so a new record is built.
        if (const qint32 id = TableEtres(md_).IdParNom(QString::fromUtf8(NomHoraire), QString::fromUtf8(PrenomHoraire)))
            existant = md_.LitEtre(id);
        // When true, the base post updates the stored record instead of inserting a second one.
        modification_ = existant.has_value();
        if (existant) {
            e = *existant;
        } else {
            e = md_.NouvelEtre();
            e.Nom = QString::fromUtf8(NomHoraire);
            e.Prenom = QString::fromUtf8(PrenomHoraire);
            e.Commentaire = CommentaireHoraire();
        }
    } catch (const ErreurBase& err) {
        // The log and the box word it differently.
        JournaliserErreur("TFmEtreThmHoraire.FormShow",
                          QStringLiteral("Erreur lors de la création des coordonnées pour le thème horaire.\n") + err.texte());
        if (Messagerie* m = MessagerieCourante())
            m->Afficher(QStringLiteral("Erreur lors de la création des coordonnées du thème horaire: \n") + err.texte(),
                        TypeMessage::Erreur, BoutonsMessage::Ok, 0);
        // After a read failure the record is a blank new person without the horary names, always
        // posted as an insertion.
        e = md_.NouvelEtre();
        modification_ = false;
    }
    // Fractions of a second are dropped: 14:32:07.450 becomes 14:32:07.
    const QDateTime maintenant = maintenant_.isValid() ? maintenant_ : QDateTime::currentDateTime();
    e.TpsLegal = DateHeure(maintenant.date(), QTime(maintenant.time().hour(), maintenant.time().minute(),
                                                    maintenant.time().second()));
    // Cleared so a reused record does not keep the universal time of its previous chart; the base
    // AvantPoste then computes it from the new legal time.
    e.TpsUniversel = QDateTime();
    e.JourJulien.reset();
    fiche_->Afficher(e);
}

// BtnValiderClick calls this before Verifier, so the copied place is what gets checked.
void TFmEtreThmHoraire::AvantVerification()
{
    // The current place of a horary chart is its place.
    fiche_->BtnCopierLieuClick();
}

QString TFmEtreThmHoraire::MessageSansTempsUniversel() const
{
    return QStringLiteral("Le temps universel du thème horaire n'est pas calculé : calculez-le ou indiquez-le avant "
                          "de valider.");
}

bool TFmEtreThmHoraire::AvantPoste(Etre& e)
{
    // The base step may read the card again into e, so the natal place is copied only afterwards.
    if (!TFmEtreNvo::AvantPoste(e))
        return false;
    e.RevPaysCode = e.NatPaysCode;
    e.RevVille = e.NatVille;
    e.RevLatitude = e.NatLatitude;
    e.RevLongitude = e.NatLongitude;
    e.RevLatNord = e.NatLatNord;
    e.RevLongEst = e.NatLongEst;
    return true;
}

QString TFmEtreThmHoraire::CommandeApres() const
{
    return QString::fromLatin1(CommandeThemeHoraire);
}

} // namespace kelvarinth
