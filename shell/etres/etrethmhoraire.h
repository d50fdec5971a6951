// TFmEtreThmHoraire ("Nouveau thème horaire"): the person record of a horary chart,
// surname "Horaire" and first name "Thème", reused from one horary chart to the next.
// The universal time is computed before the post, or the post is refused.
#pragma once

#include "shell/etres/etrenvo.h"

namespace kelvarinth {

inline constexpr char NomHoraire[] = "Horaire";
inline constexpr char PrenomHoraire[] = "Thème";
// The main window's command (no menu item) that opens the horary chart of the current
// person.
inline constexpr char CommandeThemeHoraire[] = "MniTracerThemeHoraire";

class TFmEtreThmHoraire : public TFmEtreNvo {
    Q_OBJECT
public:
    TFmEtreThmHoraire(TMdAstro& md, QWidget* parent = nullptr);
    // The moment used as legal time (now by default; tests fix it).
    void DefinirMaintenant(const QDateTime& t) { maintenant_ = t; }

protected:
    void Preparer() override;
    void AvantVerification() override;
    bool AvantPoste(Etre& e) override;
    QString MessageSansTempsUniversel() const override;
    // Once posted, the horary chart of the record opens.
    QString CommandeApres() const override;

private:
    QDateTime maintenant_;
};

// The comment a new horary record carries.
QString CommentaireHoraire();

} // namespace kelvarinth
