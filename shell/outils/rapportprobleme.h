// "Créer un rapport de problème": a description of the installation, the user's
// comment and, on request, the trace log, prepared as a message in the user's mail
// program for the maker's support address.
#pragma once

#include "shell/cadre/horloge.h"
#include "shell/outils/mail.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kelvarinth {

// What the report says about the two databases.
struct InfosBases {
    QString repertoireTemporaire;
    QString aliasPrincipal;
    QString versionPrincipal;
    QString repertoirePrincipal;
    QString aliasGns;
    QString versionGns;
    QString repertoireGns;
};

// Name of the running operating system ("Inconnu" when the platform does not say).
QString NomSystemeExploitation();

class TFmRapportErreur : public QDialog {
    Q_OBJECT
public:
    TFmRapportErreur(const InfosBases& bases, TFmMail& mail, QWidget* parent = nullptr);

    // "Kelvarinth " + version + " rapport de problème du " + moment.
    static QString Objet(const QDateTime& moment);
    // The report lines, "label : value", in their fixed order.
    static QStringList LignesRapport(const InfosBases& bases, const QDateTime& moment);
    // "Votre commentaire :", a blank line, the comment, two blank lines, the report, a blank line.
    static QString Corps(const QStringList& commentaire, const QStringList& rapport);

    QStringList Rapport() const;
    QLineEdit* EdObjet() const { return edObjet_; }
    QCheckBox* CbJoindre() const { return cbJoindre_; }
    QPlainTextEdit* MemoCommentaire() const { return memo_; }
    QPushButton* BtnCreerMessage() const { return btnCreer_; }

public slots:
    void BtnCreerMessageClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void CbJoindreClick();
    InfosBases bases_;
    TFmMail& mail_;
    QLineEdit* edDestinataire_;
    QLineEdit* edObjet_;
    QListWidget* lstRapport_;
    QLabel* lbPieceJointe_;
    QLabel* lbCheminPiece_;
    QCheckBox* cbJoindre_;
    QLabel* lbNoticePiece_;
    QPlainTextEdit* memo_;
    QPushButton* btnCreer_;
};

} // namespace kelvarinth
