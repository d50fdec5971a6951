/*
 * Draws the program's icon at several sizes and builds a frameless, always-on-top splash window
 * whose notice and quotation are picked from a language code. The constructor sizes the window
 * from the font metrics, lays the labels out in a left column and centres the window on the
 * primary screen. It also sets anneau_, the width of the right-hand column, which paintEvent later
 * reads to place the gold ring over a dark gradient; painting therefore depends on the constructor
 * having run.
 */
#include "shell/cadre/splash.h"

#include "settings/journal.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kelvarinth {

QIcon IconeKelvarinth()
{
    QIcon icone;
    // Each size is drawn on its own and added, so QIcon can choose the nearest pixmap; the pen
    // grows with the size, e.g. 16/20 is raised to 1 px and 128/20 gives 6.4 px.
    for (int cote : {16, 32, 64, 128}) {
        QPixmap image(cote, cote);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x14, 0x1e, 0x46));
        p.setPen(Qt::NoPen);
        // The half-pixel inset keeps the antialiased disc edge inside the pixmap.
        p.drawEllipse(QRectF(0.5, 0.5, cote - 1.0, cote - 1.0));
        const QPointF c(cote / 2.0, cote / 2.0);
        const double r = cote * 0.42;
        p.setPen(QPen(QColor(0xc8, 0xa8, 0x50), std::max(1.0, cote / 20.0)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r, r);
        p.drawEllipse(c, r * 0.7, r * 0.7);
        // Twelve spokes, one every pi/6 radians, join the inner circle at 0.7 r to the outer one
        // at r.
        for (int i = 0; i < 12; ++i) {
            const double a = i * 3.14159265358979323846 / 6.0;
            p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * r * 0.7, c + QPointF(std::cos(a), std::sin(a)) * r);
        }
        icone.addPixmap(image);
    }
    return icone;
}

TFmSplash::LangueTextes TFmSplash::LanguePour(const QString& langue)
{
    // An empty code and "FRA" give French, "ESP" and "PTG" give Spanish, and every other code
    // gives English.
    if (langue.isEmpty() || langue == QLatin1String("FRA"))
        return LangueTextes::Francais;
    if (langue == QLatin1String("ESP") || langue == QLatin1String("PTG"))
        return LangueTextes::Espagnol;
    return LangueTextes::Anglais;
}

QString TFmSplash::Notice(LangueTextes l)
{
    switch (l) {
    case LangueTextes::Francais:
        return QStringLiteral("Ce logiciel est un outil d'étude. Les thèmes qu'il calcule "
                              "ne remplacent pas le jugement de l'astrologue.");
    case LangueTextes::Espagnol:
        return QStringLiteral("Este programa es una herramienta de estudio. Las cartas que calcula "
                              "no sustituyen el juicio del astrólogo.");
    case LangueTextes::Anglais:
        // English breaks out to the return after the switch, which also covers any value the cases
        // do not name, so the function always returns a text.
        break;
    }
    return QStringLiteral("This program is a study tool. The charts it casts do not replace "
                          "the astrologer's judgement.");
}

QString TFmSplash::Citation(LangueTextes l)
{
    switch (l) {
    case LangueTextes::Francais:
        return QStringLiteral("« Connais-toi toi-même. »\nInscription du temple de Delphes");
    case LangueTextes::Espagnol:
        return QStringLiteral("«Conócete a ti mismo.»\nInscripción del templo de Delfos");
    case LangueTextes::Anglais:
        break;
    }
    return QStringLiteral("“Know thyself.”\nInscription of the temple at Delphi");
}

TFmSplash::TFmSplash(const QString& langue, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    TraceJournal(QStringLiteral("TFmSplash.FormCreate begin"));
    setObjectName(QStringLiteral("FmSplash"));
    // Closing only hides the splash, so the widget is not deleted when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    const LangueTextes l = LanguePour(langue);

    auto* titre = new QLabel(QStringLiteral("Kelvarinth 3"), this);
    titre->setObjectName(QStringLiteral("LbTitre"));
    QFont ft = titre->font();
    ft.setPointSizeF(ft.pointSizeF() * 2.6);
    ft.setBold(true);
    titre->setFont(ft);

    auto* version = new QLabel(QStringLiteral("Version ") + VersionTexte(), this);
    version->setObjectName(QStringLiteral("LbVersion"));

    auto* credits = new QLabel(QStringLiteral("Conception et programmation : l'équipe Kelvarinth\n"
                                              "Calculs astronomiques, maisons et aspects : "
                                              "routines propres du programme\n"
                                              "Base des lieux géographiques : fichiers GNS"),
                               this);
    credits->setObjectName(QStringLiteral("LbCredits"));
    credits->setWordWrap(true);

    auto* notice = new QLabel(Notice(l), this);
    notice->setObjectName(QStringLiteral("LbNotice"));
    notice->setWordWrap(true);

    auto* citation = new QLabel(Citation(l), this);
    citation->setObjectName(QStringLiteral("LbCitation"));
    citation->setAlignment(Qt::AlignRight);
    citation->setWordWrap(true);
    QFont fc = citation->font();
    fc.setItalic(true);
    citation->setFont(fc);

    // All five labels take the same light text colour so they read against the dark gradient that
    // paintEvent fills.
    for (QLabel* lb : {titre, version, credits, notice, citation}) {
        QPalette p = lb->palette();
        p.setColor(QPalette::WindowText, QColor(0xf4, 0xee, 0xd8));
        lb->setPalette(p);
    }

    // Text on the left, the ring of the picture on the right; sized from the font so
    // that nothing is cut whatever the font and the scale.
    const int marge = fontMetrics().height() * 2;
    // With an average character width of 7 and a line height of 16, marge is 32, largeur is
    // 7*96+64 = 736 and anneau_ is 736*3/10 = 220 in integer arithmetic.
    const int largeur = fontMetrics().averageCharWidth() * 96 + 2 * marge;
    anneau_ = largeur * 3 / 10;
    auto* disposition = new QVBoxLayout(this);
    // The extra right margin of anneau_ makes the labels wrap before the ring column.
    disposition->setContentsMargins(marge, marge, marge + anneau_, marge);
    disposition->setSpacing(fontMetrics().height() / 2);
    disposition->addWidget(titre);
    disposition->addWidget(version);
    disposition->addSpacing(fontMetrics().height());
    disposition->addWidget(credits);
    disposition->addStretch(1);
    disposition->addWidget(notice);
    disposition->addWidget(citation);
    setFixedWidth(largeur);
    // The height is whichever is larger, the wrapped labels at this width or the ring plus its
    // margins, with one more line height added.
    setFixedHeight(std::max(disposition->heightForWidth(largeur), anneau_ + 2 * marge) + fontMetrics().height());
    // Without a primary screen the window keeps its default position.
    if (QScreen* ecran = QGuiApplication::primaryScreen())
        move(ecran->availableGeometry().center() - rect().center());
    TraceJournal(QStringLiteral("TFmSplash.FormCreate end"));
}

void TFmSplash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient fond(0, 0, 0, height());
    fond.setColorAt(0.0, QColor(0x14, 0x1e, 0x46));
    fond.setColorAt(1.0, QColor(0x05, 0x07, 0x18));
    p.fillRect(rect(), fond);
    // A zodiac ring as the picture's only ornament, in the right-hand column.
    p.setRenderHint(QPainter::Antialiasing);
    // The radius is 40% of the column, e.g. 88 for anneau_ 220, with the inner circle at 66; the
    // centre sits half a column plus one line height in from the right edge.
    const int r = anneau_ * 4 / 10;
    const QPoint c(width() - anneau_ / 2 - fontMetrics().height(), height() / 2);
    p.setPen(QPen(QColor(0xc8, 0xa8, 0x50, 180), 2));
    p.drawEllipse(c, r, r);
    p.drawEllipse(c, r * 3 / 4, r * 3 / 4);
    for (int i = 0; i < 12; ++i) {
        // Each tick is drawn along the x axis after rotating about the centre in 30-degree steps;
        // save and restore undo the transform on every pass.
        p.save();
        p.translate(c);
        p.rotate(i * 30.0);
        p.drawLine(r * 3 / 4, 0, r, 0);
        p.restore();
    }
    p.setPen(QPen(QColor(0xc8, 0xa8, 0x50), 1));
    // The -1 adjustment keeps the right and bottom edges of the one-pixel border inside the
    // widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace kelvarinth
