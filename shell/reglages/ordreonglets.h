// TFmOrdreOnglets ("Ordre des onglets"): the order of the inspector's tabs. Each move
// stores the position of every tab, so that taking the tabs by ascending stored
// position gives back exactly the order shown.
#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace kelvarinth {

class TFmOrdreOnglets : public QDialog {
    Q_OBJECT
public:
    // presents: the tab names ("TsTheme" …) in their present order; empty: the order
    // stored (the built-in order when none is).
    explicit TFmOrdreOnglets(QStringList presents = {}, QWidget* parent = nullptr);

    // The tab names in the stored order: every tab sorted by its stored position.
    static QStringList OrdreStocke();
    // Caption of a tab ("Thème" for "TsTheme"); the name itself for an unknown one.
    static QString LegendeOnglet(const QString& nom);

    QListWidget* Liste() const { return liste_; }
    QPushButton* BtnMonter() const { return btnMonter_; }
    QPushButton* BtnDescendre() const { return btnDescendre_; }
    QPushButton* BtnDefaut() const { return btnDefaut_; }
    // The tab names in the order shown.
    QStringList OrdreAffiche() const;

public slots:
    void BtnMonterClick();
    void BtnDescendreClick();
    void BtnDefautClick();

private:
    void Remplir(const QStringList& noms);
    void Deplacer(int decalage);
    void ActualiserBoutons();
    void Stocker();

    QStringList presents_;
    QListWidget* liste_ = nullptr;
    QPushButton* btnMonter_ = nullptr;
    QPushButton* btnDescendre_ = nullptr;
    QPushButton* btnDefaut_ = nullptr;
};

} // namespace kelvarinth
