// The deep search ("Rech. approfondie") of a place list: walks the rows of a grid's
// model in order and makes current the first whose name contains the typed text. Used
// by the place search and by the country window's place page.
//
// The walk runs in short steps on a zero-delay timer, so that the window keeps
// answering and "Stopper" can end it; Termine tells when it is over.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QAbstractItemModel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace kelvarinth {

inline constexpr char MsgAucuneCorrespondance[] = "Aucune correspondance trouvée";
inline constexpr char MsgOrthographesSaint[] =
    "Attention essayer les différentes orthographes de:\n\"SAINT\", \"ST\", \"SAINTE\" et \"STE\" lors de vos "
    "recherches.";

class RechercheApprofondie : public QWidget {
    Q_OBJECT
public:
    // Rows compared per step of the walk.
    static constexpr int LignesParPas = 400;

    explicit RechercheApprofondie(QWidget* parent = nullptr);

    // The grid whose model is walked and whose current row shows the hit; the name is
    // read from the given column. A running walk stops.
    void DefinirListe(QTableView* vue, int colonneNom);

    // The searched text, in upper case.
    QString Texte() const;
    bool EnCours() const { return enCours_; }
    // True after a hit, until the text changes or another walk starts.
    bool Trouve() const { return trouve_; }

    QLineEdit* EdRecherche() const { return edRecherche_; }
    QPushButton* BtnChercher() const { return btnChercher_; }
    QPushButton* BtnSuivant() const { return btnSuivant_; }
    QPushButton* BtnStopper() const { return btnStopper_; }

public slots:
    void DefinirTexte(const QString& texte);
    // From the first row.
    void Chercher();
    // From the row after the current one.
    void Suivant();
    // Ends the walk at the row it has reached.
    void Stopper();

signals:
    void Commence();
    void LigneTrouvee(int ligne);
    void Termine(bool trouve);

private:
    void Demarrer(int ligne);
    void Pas();
    void Finir(bool trouve, int ligneCourante);
    // The walked list was replaced: the walk ends without a current row of its own.
    void Interrompre();
    void RendreCourante(int ligne);
    void ActualiserBoutons();
    void TexteModifie(const QString& texte);

    QPointer<QTableView> vue_;
    QPointer<QAbstractItemModel> modele_;  // the model being walked
    QMetaObject::Connection remiseAZero_;  // its reset ends the walk
    int colonne_ = 0;
    QLineEdit* edRecherche_;
    QPushButton* btnChercher_;
    QPushButton* btnSuivant_;
    QPushButton* btnStopper_;
    QTimer* pas_;
    QString cherche_;
    int ligne_ = 0;
    bool enCours_ = false;
    bool trouve_ = false;
    bool conseilMontre_ = false;  // the SAINT / ST hint, once in the window's life
};

} // namespace kelvarinth
