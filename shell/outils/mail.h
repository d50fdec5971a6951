// The mail module: hands a prepared message (recipient, subject, body, optional
// attachment) to the user's mail program, which shows it; the user sends it.
// xdg-email carries the attachment; without it a mailto: link opens the mail
// program with the text only.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace kelvarinth {

struct MessagePrepare {
    QString nomDestinataire;
    QString adresse;
    QString objet;
    QString corps;
    QString pieceJointe;  // path of the file to attach; empty: none
};

class TFmMail {
public:
    // Runs a program with its arguments; true when it accepted the message.
    using Lanceur = std::function<bool(const QString& programme, const QStringList& arguments)>;

    TFmMail();

    // The maker's support address.
    static QString AdresseSupport();

    // Creates the message in the mail program; false when no mail program took it.
    bool CreerMessage(const MessagePrepare& m) const;

    static QStringList ArgumentsXdgEmail(const MessagePrepare& m);
    static QUrl UrlMailto(const MessagePrepare& m);

    // Tests replace the way programs are run and where xdg-email is looked for
    // (an empty path: not installed).
    void DefinirLanceur(Lanceur l) { lanceur_ = std::move(l); }
    void DefinirCheminXdgEmail(QString chemin) { xdgEmail_ = std::move(chemin); }

private:
    Lanceur lanceur_;
    QString xdgEmail_;
};

} // namespace kelvarinth
