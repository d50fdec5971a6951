/*
 * Builds the problem-report dialog and turns its contents into a message for TFmMail. On each
 * show, the subject and the report lines are rebuilt from one current moment, so reopening the
 * dialog refreshes them. Creating the message appends a "Fichier joint" line to the listed report,
 * joins the user's comment and that list into the body with Corps, attaches the log only when it
 * is asked for and exists, and passes everything to TFmMail::CreerMessage. A refusal becomes an
 * exception that is logged and passed to AppException while the dialog stays open; success closes
 * it with accept.
 */
#include "shell/outils/rapportprobleme.h"

#include "settings/erreursapp.h"
#include "settings/fmreg.h"
#include "settings/journal.h"
#include "settings/messages.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QVBoxLayout>

#include <stdexcept>

namespace kelvarinth {

namespace {

// Text of the exception thrown when CreerMessage returns false; it reaches the log prefixed with
// "Erreur: ".
constexpr char TexteErreurMessage[] = "Erreur lors de la création du message !";

QString Ligne(const QString& libelle, const QString& valeur)
{
    // Every report line has this form; Ligne("Alias", "x") gives "Alias : x".
    return libelle + QStringLiteral(" : ") + valeur;
}

QLabel* Notice(const QString& texte, const char* nom, QWidget* parent)
{
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    // Notices wrap so that long sentences follow the dialog's width instead of widening it.
    l->setWordWrap(true);
    return l;
}

} // namespace

QString NomSystemeExploitation()
{
    const QString nom = QSysInfo::prettyProductName();
    // An empty name from the platform is reported as "Inconnu", so the line never ends on an empty
    // value.
    return nom.isEmpty() ? QStringLiteral("Inconnu") : nom;
}

QString TFmRapportErreur::Objet(const QDateTime& moment)
{
    return QStringLiteral("Kelvarinth ") + VersionTexte() + QStringLiteral(" rapport de problème du ")
           + TexteMoment(moment);
}

QStringList TFmRapportErreur::LignesRapport(const InfosBases& b, const QDateTime& moment)
{
    // The size stays 0 by 0 when there is no primary screen, and the two resolution lines then
    // read 0.
    QSize ecran;
    if (QScreen* s = QGuiApplication::primaryScreen())
        ecran = s->geometry().size() * s->devicePixelRatio();
    QString langue = TFmReg().Lire(reg::Langue);
    // An unset language is reported as "*" rather than as an empty value.
    if (langue.isEmpty())
        langue = QStringLiteral("*");
    // Alias, Version and Répertoire appear twice: first for the main database, then for the GNS
    // one. Directories are lowercased, the other values are kept as given.
    return {
        Ligne(QStringLiteral("Date du rapport"), TexteMoment(moment)),
        Ligne(QStringLiteral("Système d'exploitation"), NomSystemeExploitation()),
        Ligne(QStringLiteral("Résolution horizontale"), QString::number(ecran.width())),
        Ligne(QStringLiteral("Résolution verticale"), QString::number(ecran.height())),
        Ligne(QStringLiteral("Kelvarinth version"), VersionTexte()),
        Ligne(QStringLiteral("Code de langue"), langue),
        Ligne(QStringLiteral("Répertoire temporaire du moteur de base"), b.repertoireTemporaire.toLower()),
        Ligne(QStringLiteral("Alias"), b.aliasPrincipal),
        Ligne(QStringLiteral("Version"), b.versionPrincipal),
        Ligne(QStringLiteral("Répertoire"), b.repertoirePrincipal.toLower()),
        Ligne(QStringLiteral("Alias"), b.aliasGns),
        Ligne(QStringLiteral("Version"), b.versionGns),
        Ligne(QStringLiteral("Répertoire"), b.repertoireGns.toLower()),
    };
}

QString TFmRapportErreur::Corps(const QStringList& commentaire, const QStringList& rapport)
{
    QStringList lignes;
    // Layout of the body: with the comment {"a"} and the report {"x"} the result is "Votre
    // commentaire :\n\na\n\n\nx\n".
    lignes << QStringLiteral("Votre commentaire") + QStringLiteral(" :") << QString();
    lignes << commentaire;
    lignes << QString() << QString();
    lignes << rapport;
    lignes << QString();
    return lignes.join(QLatin1Char('\n'));
}

TFmRapportErreur::TFmRapportErreur(const InfosBases& bases, TFmMail& mail, QWidget* parent)
    : QDialog(parent)
    , bases_(bases)
    , mail_(mail)
{
    setObjectName(QStringLiteral("FmRapportErreur"));
    setWindowTitle(QStringLiteral("Créer un rapport de problème"));

    auto* dispo = new QVBoxLayout(this);
    dispo->addWidget(Notice(QStringLiteral("Le message sera créé dans votre logiciel de messagerie, "
                                           "vous devrez juste déclencher l'envoi."),
                            "LbNoticeEnvoi", this));

    auto* formulaire = new QFormLayout;
    formulaire->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The recipient is the support address, shown read-only; CreerMessage takes its address from
    // this field.
    edDestinataire_ = new QLineEdit(TFmMail::AdresseSupport(), this);
    edDestinataire_->setObjectName(QStringLiteral("EdDestinataire"));
    edDestinataire_->setReadOnly(true);
    edObjet_ = new QLineEdit(this);
    edObjet_->setObjectName(QStringLiteral("EdObjet"));
    lstRapport_ = new QListWidget(this);
    lstRapport_->setObjectName(QStringLiteral("LstRapport"));
    // The report list is display only; its rows are read back by Rapport to build the body.
    lstRapport_->setSelectionMode(QAbstractItemView::NoSelection);
    // Minimum heights of eight lines for the report and five for the comment keep both usable when
    // the dialog is small.
    lstRapport_->setMinimumHeight(fontMetrics().lineSpacing() * 8);
    formulaire->addRow(QStringLiteral("Destinataire :"), edDestinataire_);
    formulaire->addRow(QStringLiteral("Objet :"), edObjet_);
    formulaire->addRow(QStringLiteral("Rapport :"), lstRapport_);

    lbPieceJointe_ = new QLabel(QStringLiteral("Pièce jointe :"), this);
    lbPieceJointe_->setObjectName(QStringLiteral("LbPieceJointe"));
    // The path of the file that would be attached, selectable so that it can be copied.
    lbCheminPiece_ = new QLabel(QDir::toNativeSeparators(CheminJournal()), this);
    lbCheminPiece_->setObjectName(QStringLiteral("LbCheminPiece"));
    lbCheminPiece_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    formulaire->addRow(lbPieceJointe_, lbCheminPiece_);
    dispo->addLayout(formulaire);

    cbJoindre_ = new QCheckBox(QStringLiteral("Joindre le fichier des messages"), this);
    cbJoindre_->setObjectName(QStringLiteral("CbJoindre"));
    // Attaching is on by default; the labels that go with it are synced in showEvent.
    cbJoindre_->setChecked(true);
    cbJoindre_->setToolTip(QStringLiteral("Décochez cette case si vous ne souhaitez pas joindre le fichier "
                                          "des messages"));
    dispo->addWidget(cbJoindre_);
    lbNoticePiece_ = Notice(QStringLiteral("Vous pouvez afficher le contenu du fichier joint avec la commande ")
                                + QStringLiteral("\"afficher les messages\"") + QStringLiteral(" du menu ")
                                + QStringLiteral("\"outils\"") + QStringLiteral("."),
                            "LbNoticePiece", this);
    dispo->addWidget(lbNoticePiece_);
    // toggled runs CbJoindreClick on every change of the box, so the attachment labels follow it.
    connect(cbJoindre_, &QCheckBox::toggled, this, &TFmRapportErreur::CbJoindreClick);

    auto* lbCommentaire = new QLabel(QStringLiteral("Votre commentaire :"), this);
    lbCommentaire->setObjectName(QStringLiteral("LbCommentaire"));
    dispo->addWidget(lbCommentaire);
    dispo->addWidget(Notice(QStringLiteral("Si vous rédigez votre commentaire dans une autre langue que le "
                                           "français, veuillez aussi joindre sa traduction en français."),
                            "LbNoticeLangue", this));
    dispo->addWidget(Notice(QStringLiteral("Pour traduire votre texte, vous pouvez utiliser les outils de "
                                           "traduction disponibles sur Internet. Divers sites proposent cette "
                                           "possibilité gratuitement."),
                            "LbNoticeTraduction", this));
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("MemoCommentaire"));
    memo_->setMinimumHeight(fontMetrics().lineSpacing() * 5);
    // The buddy makes the label's shortcut give focus to the comment field.
    lbCommentaire->setBuddy(memo_);
    dispo->addWidget(memo_, 1);
    dispo->addWidget(Notice(QStringLiteral("Vous pouvez aussi écrire votre commentaire dans votre logiciel de "
                                           "messagerie après que le message ait été créé."),
                            "LbNoticeApres", this));

    auto* ligneBoutons = new QHBoxLayout;
    ligneBoutons->addStretch(1);
    btnCreer_ = new QPushButton(QStringLiteral("Créer le message"), this);
    btnCreer_->setObjectName(QStringLiteral("BtnCreerMessage"));
    btnCreer_->setToolTip(QStringLiteral("Le message sera créé dans votre logiciel de messagerie mais il ne "
                                         "sera pas envoyé, c'est vous qui déclenchez l'envoi."));
    auto* fermer = new QPushButton(QStringLiteral("Fermer"), this);
    fermer->setObjectName(QStringLiteral("BtnFermer"));
    ligneBoutons->addWidget(btnCreer_);
    ligneBoutons->addWidget(fermer);
    dispo->addLayout(ligneBoutons);
    connect(btnCreer_, &QPushButton::clicked, this, &TFmRapportErreur::BtnCreerMessageClick);
    connect(fermer, &QPushButton::clicked, this, &QDialog::reject);

    const QFontMetrics fm = fontMetrics();
    // 96 average characters by 40 lines, bounded to nine tenths of the available screen area.
    QSize taille(fm.averageCharWidth() * 96, fm.lineSpacing() * 40);
    if (QScreen* ecran = QGuiApplication::primaryScreen())
        taille = taille.boundedTo(ecran->availableGeometry().size() * 9 / 10);
    resize(taille);
}

void TFmRapportErreur::showEvent(QShowEvent* e)
{
    // One moment serves both the subject and the report's date line, so the two always agree.
    const QDateTime maintenant = QDateTime::currentDateTime();
    edObjet_->setText(Objet(maintenant));
    // The list is cleared first; otherwise each new showing would add the report lines again.
    lstRapport_->clear();
    lstRapport_->addItems(LignesRapport(bases_, maintenant));
    // Called directly because setChecked(true) ran before the connection was made, and toggled
    // does not fire when the state does not change.
    CbJoindreClick();
    QDialog::showEvent(e);
    // Focus goes to the comment once the dialog is shown, so the user can start typing at once.
    memo_->setFocus();
}

void TFmRapportErreur::CbJoindreClick()
{
    const bool joindre = cbJoindre_->isChecked();
    lbPieceJointe_->setVisible(joindre);
    lbCheminPiece_->setVisible(joindre);
    lbNoticePiece_->setVisible(joindre);
}

QStringList TFmRapportErreur::Rapport() const
{
    QStringList l;
    // The report is read from the list as displayed, including the lines the create button
    // appended.
    for (int i = 0; i < lstRapport_->count(); ++i)
        l << lstRapport_->item(i)->text();
    return l;
}

void TFmRapportErreur::BtnCreerMessageClick()
{
    // The button is off while the mail program is being started, which blocks a second click; each
    // path below turns it back on.
    btnCreer_->setEnabled(false);
    try {
        const bool joindre = cbJoindre_->isChecked();
        // A blank line and the "Fichier joint" line are appended to the list; they stay there
        // until the next showEvent rebuilds it.
        lstRapport_->addItem(QString());
        lstRapport_->addItem(Ligne(QStringLiteral("Fichier joint"),
                                   joindre ? QDir::toNativeSeparators(CheminJournal()) : QStringLiteral("Aucun")));
        MessagePrepare m;
        m.nomDestinataire = QStringLiteral("Kelvarinth");
        m.adresse = edDestinataire_->text();
        m.objet = edObjet_->text();
        // The comment is split on line breaks; an empty comment gives one empty line under the
        // heading.
        m.corps = Corps(memo_->toPlainText().split(QLatin1Char('\n')), Rapport());
        // A log that was never written cannot be attached; the report says it was asked for.
        if (joindre && QFileInfo::exists(CheminJournal()))
            m.pieceJointe = CheminJournal();
        // A mail side that took nothing is turned into an exception so that it is logged and
        // reported by the handler below.
        if (!mail_.CreerMessage(m))
            throw std::runtime_error(TexteErreurMessage);
        btnCreer_->setEnabled(true);
        // Only a message that reached the mail program closes the dialog.
        accept();
    } catch (const std::exception& e) {
        btnCreer_->setEnabled(true);
        // The log entry names this method, followed by the exception's text.
        ErreurJournal(TexteErreur("TFmRapportErreur.BtnCreerMessageClick",
                                  QStringLiteral("Erreur: ") + QString::fromUtf8(e.what())));
        // Also reported by the application's handler, as every error that leaves a command.
        AppException(std::current_exception());
    }
}

} // namespace kelvarinth
