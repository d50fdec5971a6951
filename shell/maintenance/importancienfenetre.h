// The import windows of the DOS and Gem editions: TFmImportCooDosV5 (".coo"),
// TFmImportCooDosV6 (".co2"), TFmImportLieuDosV6 (".vi2", places of a chosen country)
// and TFmImportCooVetera (a folder of Vetera files). One class serves the four: they
// differ only by their texts, their file choice and their list (classifications or
// countries); the reading is data/anciennes/importancien.h.
#pragma once

#include "data/anciennes/importancien.h"
#include "settings/messages.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace kelvarinth {

class TMdAstro;

class TFmImportAncien : public QDialog {
    Q_OBJECT
public:
    TFmImportAncien(TMdAstro& md, GenreAncien genre, QWidget* parent = nullptr);

    GenreAncien Genre() const { return genre_; }
    QString Fichier() const { return fichier_; }
    bool EnCours() const { return enCours_; }
    const BilanImportAncien& Bilan() const { return bilan_; }
    QListWidget* Liste() const { return liste_; }
    QPushButton* BoutonFichier() const { return btnFichier_; }
    QPushButton* BoutonImporter() const { return btnImporter_; }
    QPushButton* BoutonAnnuler() const { return btnAnnuler_; }
    QPushButton* BoutonFermer() const { return btnFermer_; }

public slots:
    void BtnFichierClick();
    // The file (Vetera: any file of the folder, or the folder) chosen as the dialog
    // would; its folder goes to "ImportExp".
    void ChoisirFichier(const QString& chemin);
    void BtnImporterClick();
    void BtnAnnulerClick() { arret_ = true; }

protected:
    void reject() override;

private:
    // The warning of a refused record, while the user keeps answering Yes.
    void Avertir(const QString& texte);
    void Boite(const QString& texte, TypeMessage type);

    TMdAstro& md_;
    GenreAncien genre_;
    QString fichier_;
    QListWidget* liste_;
    QLabel* lblFichier_;
    QLabel* lblNom_;
    QLabel* lblPays_ = nullptr;
    QProgressBar* barre_;
    QPushButton* btnFichier_;
    QPushButton* btnImporter_;
    QPushButton* btnAnnuler_;
    QPushButton* btnFermer_;
    bool enCours_ = false;
    bool arret_ = false;
    bool afficherErreurs_ = true;
    BilanImportAncien bilan_;
};

} // namespace kelvarinth
