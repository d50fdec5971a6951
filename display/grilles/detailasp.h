// The aspect detail windows, one family: TFmDetailAsp computes and shows the detail of
// one cell of an aspect grid for a chart window; its three small variants name the grid
// they explain.
//   TFmDetailAspThm        "Détail d'un aspect du thème"           natal grid, chart orbs
//   TFmDetailAspTraThm     "Détail d'un aspect en transit"          transit grid, one orb
//   TFmDetailAspProSecThm  "Détail d'un aspect en progression secondaire"  the same for
//                          the secondary progressions
// The table GdTech is filled at the first tick of TmDepart (200 ms after showing, so the
// window is up before a search), and again when the aspect choice changes. A cell
// without an aspect runs the nearest-aspect search with a progress bar; closing the
// window stops it.
#pragma once

#include "display/fenetres/thmaff.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QProgressBar;
class QRadioButton;
class QTableWidget;
class QTimer;

namespace kelvarinth {

class TFmDetailAsp : public QDialog {
    Q_OBJECT
public:
    enum Genre { Natale = 0, Transits = 1, Progressions = 2 };

    // Rows of GdTech: (title, value).
    int NbLignes() const;
    QString Titre(int ligne) const;
    QString Valeur(int ligne) const;
    bool ChoixVisible() const;
    bool RechercheEnCours() const { return enCours_; }
    // Steps of the last search and whether it was stopped.
    int PasEffectues() const { return pas_; }
    bool RechercheArretee() const { return arretee_; }
    QTimer* TmDepart() const { return tmDepart_; }
    // The aspect choice: all twelve aspects rather than the chart's switches.
    void DefinirTousAspects(bool tous);
    bool TousAspects() const;

public slots:
    // First tick: stops the timer and fills the table.
    void TmDepartTimer();
    // Computes and writes the table.
    void Calculer();

protected:
    // Cell (c, r) of grid `genre`, c and r from 1, holding `code`, for the chart of
    // `fenetre`.
    TFmDetailAsp(Genre genre, TFmThmAff& fenetre, int c, int r, int code, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    void done(int resultat) override;

private:
    void Ligne(int ligne, const QString& titre, const QString& valeur);

    Genre genre_;
    QPointer<TFmThmAff> fenetre_;
    int point1_;  // column point: a grid point (natal) or a moving body
    int point2_;  // row point: a grid point
    int code_;
    bool enCours_ = false;
    bool arret_ = false;
    bool relance_ = false;
    bool arretee_ = false;
    int pas_ = 0;
    QLabel* lbPoint1_;
    QLabel* lbPoint2_;
    QLabel* lbAspect_;
    QTableWidget* gdTech_;
    QProgressBar* barre_;
    QWidget* choix_;
    QCheckBox* chkActives_ = nullptr;
    QCheckBox* chkDesactives_ = nullptr;
    QRadioButton* rbActives_ = nullptr;
    QRadioButton* rbTous_ = nullptr;
    QTimer* tmDepart_;
};

class TFmDetailAspThm : public TFmDetailAsp {
    Q_OBJECT
public:
    TFmDetailAspThm(TFmThmAff& fenetre, int c, int r, int code, QWidget* parent = nullptr)
        : TFmDetailAsp(Natale, fenetre, c, r, code, parent)
    {
    }
};

class TFmDetailAspTraThm : public TFmDetailAsp {
    Q_OBJECT
public:
    TFmDetailAspTraThm(TFmThmAff& fenetre, int c, int r, int code, QWidget* parent = nullptr)
        : TFmDetailAsp(Transits, fenetre, c, r, code, parent)
    {
    }
};

class TFmDetailAspProSecThm : public TFmDetailAsp {
    Q_OBJECT
public:
    TFmDetailAspProSecThm(TFmThmAff& fenetre, int c, int r, int code, QWidget* parent = nullptr)
        : TFmDetailAsp(Progressions, fenetre, c, r, code, parent)
    {
    }
};

} // namespace kelvarinth
