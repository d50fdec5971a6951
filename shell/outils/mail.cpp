#include "shell/outils/mail.h"

#include "settings/journal.h"
#include "widgets/aide.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

namespace kelvarinth {

namespace {

// xdg-email returns once the mail program has the message, or keeps running as
// long as the mail program does; a program still running after a few seconds has
// taken the message.
bool LancerProgramme(const QString& programme, const QStringList& arguments)
{
    auto* p = new QProcess;
    p->setProgram(programme);
    p->setArguments(arguments);
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start();
    if (!p->waitForStarted(5000)) {
        delete p;
        return false;
    }
    if (p->waitForFinished(4000)) {
        const bool ok = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
        delete p;
        return ok;
    }
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    return true;
}

} // namespace

TFmMail::TFmMail()
    : lanceur_(LancerProgramme)
    , xdgEmail_(QStandardPaths::findExecutable(QStringLiteral("xdg-email")))
{
    TraceJournal(QStringLiteral("TFmMail.FormCreate begin"));
    TraceJournal(QStringLiteral("TFmMail.FormCreate end"));
}

QString TFmMail::AdresseSupport()
{
    return QStringLiteral("assistance@kelvarinth.fr");
}

QStringList TFmMail::ArgumentsXdgEmail(const MessagePrepare& m)
{
    QStringList a{QStringLiteral("--utf8"), QStringLiteral("--subject"), m.objet, QStringLiteral("--body"),
                  m.corps};
    if (!m.pieceJointe.isEmpty())
        a << QStringLiteral("--attach") << QFileInfo(m.pieceJointe).absoluteFilePath();
    a << m.adresse;
    return a;
}

QUrl TFmMail::UrlMailto(const MessagePrepare& m)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(m.adresse);
    QUrlQuery q;
    // Full encoding so that "&", "+" and "=" in the text survive the mail program's parsing.
    const auto code = [](const QString& s) {
        return QString::fromLatin1(QUrl::toPercentEncoding(s));
    };
    q.addQueryItem(QStringLiteral("subject"), code(m.objet));
    q.addQueryItem(QStringLiteral("body"), code(m.corps));
    url.setQuery(q.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

bool TFmMail::CreerMessage(const MessagePrepare& m) const
{
    if (!xdgEmail_.isEmpty() && lanceur_)
        return lanceur_(xdgEmail_, ArgumentsXdgEmail(m));
    return OuvrirUrl(UrlMailto(m));
}

} // namespace kelvarinth
