// TFmEtreNvo ("Nouvelles coordonnées de naissance"): creates one person. Only a
// confirmed post closes the window, stores the new number as "IdEtre" and asks for
// the natal chart; an abandoned post leaves the window open on its record.
#pragma once

#include "data/records.h"

#include <QDialog>

#include <functional>

class QPushButton;

namespace kelvarinth {

class TFmEtreFiche;
class TMdAstro;
class TMdGns;

class TFmEtreNvo : public QDialog {
    Q_OBJECT
public:
    TFmEtreNvo(TMdAstro& md, QWidget* parent = nullptr);

    void DefinirGns(TMdGns* gns);
    // Runs a main window command once the person is posted ("MniThemeNatal").
    void DefinirOuvreurCommande(std::function<void(const QString&)> f) { ouvreur_ = std::move(f); }

    TFmEtreFiche* Fiche() const { return fiche_; }
    // Number of the posted person, 0 until a post succeeded.
    qint32 IdPoste() const { return idPoste_; }

public slots:
    // Post: true when the person was written (the window then closes).
    bool BtnValiderClick();
    // Abandons the new record and closes; closing otherwise is refused while inserting.
    void BtnAnnulerClick();

protected:
    // Prepares the record (a new person with the default classification).
    virtual void Preparer();
    // First step of a post, before the fields are checked.
    virtual void AvantVerification() {}
    // Last step before posting; false refuses the post. A person is posted only with a
    // universal time, computed here from the legal time when missing.
    virtual bool AvantPoste(Etre& e);
    virtual QString MessageSansTempsUniversel() const;
    // The command opened after a confirmed post.
    virtual QString CommandeApres() const { return QStringLiteral("MniThemeNatal"); }
    void reject() override;
    void keyPressEvent(QKeyEvent* e) override;

    TMdAstro& md_;
    TFmEtreFiche* fiche_;
    bool modification_ = false;  // the record exists already (horary chart)

private:
    std::function<void(const QString&)> ouvreur_;
    qint32 idPoste_ = 0;
    bool filtreActif_ = false;
    bool filtreConnu_ = false;
    qint32 idPrecedent_ = 0;
    bool prepare_ = false;
    bool annulation_ = false;  // "Annuler" pressed: the window may close

protected:
    void showEvent(QShowEvent* e) override;

public:
    // Runs the preparation now (done when first shown; tests call it).
    void PreparerUneFois();
};

} // namespace kelvarinth
