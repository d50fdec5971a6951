// TFmRef_SelDeuxEtre: the choice of two persons A and B ("Sélection de deux coordonnées
// de thème..."), for a superposition, a composite chart or a comparison. Each half lists
// every person, sorted by surname or first name and found by the start of either,
// accents and case ignored; OK needs two different persons. The last confirmed pair is
// offered again at the next opening.
#pragma once

#include <QDialog>

#include <array>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kelvarinth {

class ModeleChoixEtres;
class TMdAstro;

// What the two persons are chosen for: the caption and help topic of the dialog.
enum class UsageDeuxEtres { Superposition, Composite, Comparaison };

class TFmRef_SelDeuxEtre : public QDialog {
    Q_OBJECT
public:
    TFmRef_SelDeuxEtre(TMdAstro& md, UsageDeuxEtres usage, QWidget* parent = nullptr);
    ~TFmRef_SelDeuxEtre() override;

    // The person numbers of A (0) and B (1) where each list stands; 0 for none.
    qint32 IdEtre(int n) const;
    // Moves list n to a person; false when the person is not in the list.
    bool AllerA(int n, qint32 idEtre);
    // Typing in list n's "Nom" (parNom) or "Prénom" search edit.
    void Chercher(int n, bool parNom, const QString& texte);
    // "Tri" of list n: by surname or first name.
    void Trier(int n, bool parNom);
    bool OkActif() const;
    // The pair confirmed with OK (A, B); nullopt until then.
    std::optional<std::pair<qint32, qint32>> Choix() const { return choix_; }

    QTableView* Grille(int n) const { return moities_[std::size_t(n)].grille; }
    QLineEdit* EditNom(int n) const { return moities_[std::size_t(n)].nom; }
    QLineEdit* EditPrenom(int n) const { return moities_[std::size_t(n)].prenom; }
    QString NomChoisi(int n) const;  // the display name shown at the bottom

    void accept() override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Moitie {
        ModeleChoixEtres* modele = nullptr;
        QTableView* grille = nullptr;
        QComboBox* tri = nullptr;
        QLineEdit* nom = nullptr;
        QLineEdit* prenom = nullptr;
        QLabel* choisi = nullptr;
    };
    QWidget* CreerMoitie(int n);
    void Actualiser();
    void MenuGrille(int n, const QPoint& p);

    TMdAstro& md_;
    std::array<Moitie, 2> moities_{};
    QWidget* haut_ = nullptr;
    QWidget* bas_ = nullptr;
    QPushButton* ok_ = nullptr;
    std::optional<std::pair<qint32, qint32>> choix_;
};

// Shows the dialog modally; the two persons chosen (A, B), or nullopt when cancelled.
std::optional<std::pair<qint32, qint32>> ChoisirDeuxEtres(TMdAstro& md, UsageDeuxEtres usage,
                                                          QWidget* parent = nullptr);

} // namespace kelvarinth
