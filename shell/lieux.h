// TFmLieux ("Recherche d'un lieu"): the user's places of a country and, when the
// country has a GNS code, that country's atlas places. Opened with a search text and
// a country; on OK the caller reads the chosen place.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace kelvarinth {

class TMdAstro;
class TMdGns;

class TFmLieux : public QDialog {
    Q_OBJECT
public:
    TFmLieux(TMdAstro& md, TMdGns* gns, const QString& texte, const QString& idPays, QWidget* parent = nullptr);

    // The result once accepted.
    QString IdPays() const { return resultat_.idPays; }
    QString Nom() const { return resultat_.nom; }
    QString Latitude() const { return resultat_.latitude; }
    QString Longitude() const { return resultat_.longitude; }
    bool LatNord() const { return resultat_.nord; }
    bool LongEst() const { return resultat_.est; }

    QString PaysCourant() const;
    int NombreLieux() const;
    int NombreLieuxGns() const;
    int LieuCourant() const;
    int LieuGnsCourant() const;
    QString NomLieu(int ligne) const;
    QString NomLieuGns(int ligne) const;
    bool OkGnsActif() const;
    QString TexteGns() const;

public slots:
    void ChoisirPays(const QString& idPays);
    // "Aller à": first own place of the country starting with the text.
    void AllerA(const QString& texte);
    // Search of the atlas places by name start, the text normalised like atlas names.
    void ChercherGns(const QString& texte);
    void ChoisirLieu(int ligne);
    void ChoisirLieuGns(int ligne);
    void BtnOkClick();
    void BtnOkGnsClick();
    // Adds a place of the current country; false when refused (message shown).
    bool AjouterLieu(const QString& nom, const QString& latitude, const QString& longitude, bool nord, bool est);

private:
    struct Resultat {
        QString idPays, nom, latitude, longitude;
        bool nord = true, est = true;
    };
    void ChargerLieux();
    void ActualiserBoutons();

    TMdAstro& md_;
    TMdGns* gns_;
    QString texte_;
    QString codeGns_;
    Resultat resultat_;
    QComboBox* cbPays_;
    QSqlQueryModel* lieux_;
    QStandardItemModel* lieuxGns_;
    QTableView* grille_;
    QTableView* grilleGns_;
    QLineEdit* edAllerA_;
    QLineEdit* edChercheGns_;
    QLabel* lblLieu_;
    QLabel* lblLieuGns_;
    QLabel* lblGns_;
    QPushButton* btnOk_;
    QPushButton* btnOkGns_;
    QTabWidget* pages_;
};

} // namespace kelvarinth
