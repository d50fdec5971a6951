// The card of a person: names, sex, legal and universal date-times (as text and as six
// numeric fields each), birthplace and current place with their coordinates, comment
// and classification, and the card's own commands (place search, town from the
// coordinates, copy of the birthplace, default country, universal time). Shared by
// TFmEtre, TFmEtreNvo and TFmEtreThmHoraire, which own the record's posting.
#pragma once

#include "data/records.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kelvarinth {

class TMdAstro;
class TMdGns;

class TFmEtreFiche : public QWidget {
    Q_OBJECT
public:
    // strict: the six date fields write a date-time only when they form a valid one
    // (new-person window); otherwise empty day, month, year count as 1 and empty
    // hour, minute, second as 0.
    TFmEtreFiche(TMdAstro& md, bool strict, QWidget* parent = nullptr);

    // Shows a record (signals blocked); the fields keep its number and lookups.
    void Afficher(const Etre& e);
    // The record as the fields hold it.
    Etre Lire() const;
    // Empty when the fields can be posted, else the message: impossible dates and
    // coordinates out of range are refused, and their fields are marked.
    // The current place left empty beside a valid birthplace is offered the birthplace
    // (a question); without an answer Yes it is refused like any missing coordinate.
    // lieuActuel false: the current place is left as it is, unchecked.
    QString Verifier(bool lieuActuel = true);
    // Reloads the country and classification lists.
    void RechargerListes();
    // Focus on the first name / on the legal day.
    void FocusPrenom();
    // The atlas the place search also shows (may stay null).
    void DefinirGns(TMdGns* gns) { gns_ = gns; }

    QLineEdit* EdPrenom() const { return edPrenom_; }
    QLineEdit* EdNom() const { return edNom_; }
    QLineEdit* EdPseudo() const { return edPseudo_; }
    QLineEdit* EdTpsLegal() const { return edTpsLegal_; }
    QLineEdit* EdTpsUniversel() const { return edTpsUniversel_; }
    QLineEdit* EdNatVille() const { return edVille_[0]; }
    QLineEdit* EdRevVille() const { return edVille_[1]; }
    QLineEdit* EdNatLatitude() const { return edLatitude_[0]; }
    QLineEdit* EdNatLongitude() const { return edLongitude_[0]; }
    QLineEdit* EdRevLatitude() const { return edLatitude_[1]; }
    QLineEdit* EdRevLongitude() const { return edLongitude_[1]; }
    QComboBox* CbNatPays() const { return cbPays_[0]; }
    QComboBox* CbRevPays() const { return cbPays_[1]; }
    QComboBox* CbGroupe() const { return cbGroupe_; }
    QPushButton* BtnTU() const { return btnTU_; }
    QPushButton* BtnEffacerLegal() const { return btnEffacerLegal_; }
    QPushButton* BtnEffacerTU() const { return btnEffacerTU_; }
    QLabel* LblJourJulien() const { return lblJourJulien_; }
    QLabel* LblStatut() const { return lblStatut_; }
    // The six numeric fields: day, month, year, hour, minute, second.
    QSpinBox* ChampLegal(int i) const { return legal_[static_cast<size_t>(i)]; }
    QSpinBox* ChampTU(int i) const { return tu_[static_cast<size_t>(i)]; }

    // Sets the six fields of a date-time (an empty one blanks them).
    void DefinirLegal(const QDateTime& t);
    void DefinirTU(const QDateTime& t);

public slots:
    void BtnTUClick();
    void BtnEffacerLegalClick();
    void BtnEffacerTUClick();
    // "Latitude et longitude du lieu": 0 birthplace, 1 current place.
    void BtnLieuClick(int sorte);
    void BtnRetrouverVilleClick();
    void BtnCopierLieuClick();
    void BtnPaysDefautClick();
    void BtnNordClick(int sorte);
    void BtnEstClick(int sorte);
    // Country of a place chosen in the list (0 birth, 1 current).
    void ChoisirPays(int sorte, const QString& idPays);

protected:
    // Coordinates are checked when their field loses the focus.
    bool eventFilter(QObject* objet, QEvent* evenement) override;

signals:
    // The user changed something: the window puts the person in edit mode.
    void Modifie();
    // A universal time was computed and confirmed.
    void TempsUniverselCalcule();

private:
    using Six = std::array<QSpinBox*, 6>;
    QWidget* CreerSix(Six& six, const char* suffixe);
    // The date-time of six fields; invalid stays false for blank fields. When they make
    // no date-time, raison (if given) receives why.
    QDateTime LireSix(const Six& six, bool& invalide, QString* raison = nullptr) const;
    // The six fields as typed, "jj/mm/aaaa hh:mm:ss" with blanks as "__".
    static QString TexteSix(const Six& six);
    void RemplirSix(Six& six, const QDateTime& t);
    void SixChange(bool legal);
    void TexteChange(bool legal);
    void LegalOuTUChange(bool legal);
    void CoordonneeQuittee(QLineEdit* ed, bool latitude);
    // Checks the coordinates of one place (0 birth, 1 current), marks their fields with
    // the reason and returns the first message; empty when both can be posted.
    QString VerifierLieu(size_t s);
    // The birthplace (country, town, coordinates, flags) becomes the current place.
    void CopierLieuNaissance();
    // The current place has no coordinates at all while the birthplace has valid ones.
    bool LieuActuelVideNaissanceValide() const;
    void ActualiserBoutons();
    // The status line shows the reason of the first red field (empty when none).
    void ActualiserStatut();
    void ActualiserHemispheres();
    void Signaler();

    TMdAstro& md_;
    TMdGns* gns_ = nullptr;
    bool strict_;
    bool charge_ = false;  // filling the fields: no signal
    bool tuCalcule_ = false;  // the universal time shown came from "Calculer date et heure TU"
    Etre etre_;

    QLineEdit* edPrenom_;
    QLineEdit* edNom_;
    QLineEdit* edPseudo_;
    QRadioButton* rbSexe_[3];
    QLineEdit* edTpsLegal_;
    QLineEdit* edTpsUniversel_;
    Six legal_{}, tu_{};
    QLabel* lblJourJulien_;
    QLabel* lblFormat_;
    QLabel* lblStatut_ = nullptr;
    QPushButton* btnTU_;
    QPushButton* btnEffacerLegal_;
    QPushButton* btnEffacerTU_;
    std::array<QComboBox*, 2> cbPays_{};
    std::array<QLineEdit*, 2> edVille_{};
    std::array<QLineEdit*, 2> edLatitude_{};
    std::array<QLineEdit*, 2> edLongitude_{};
    std::array<QPushButton*, 2> btnNord_{};
    std::array<QPushButton*, 2> btnEst_{};
    std::array<bool, 2> nord_{true, true};
    std::array<bool, 2> est_{true, true};
    QPlainTextEdit* edCommentaire_;
    QComboBox* cbGroupe_;
};

// Latitude "48°52' Nord" and longitude "002°20' Est" as the lists show them.
QString TexteLatitude(const QString& chiffres, bool nord);
QString TexteLongitude(const QString& chiffres, bool est);

} // namespace kelvarinth
