#include "drawing/exportroue.h"

#include "drawing/roue.h"
#include "drawing/style.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <stdexcept>

namespace kelvarinth {

namespace {

[[noreturn]] void EchecEcriture(const QString& fichier)
{
    throw std::runtime_error(("impossible d'écrire « " + fichier + " »").toStdString());
}

} // namespace

FormatImage FormatDeFichier(const QString& fichier)
{
    const QString ext = QFileInfo(fichier).suffix().toLower();
    if (ext == QLatin1String("png"))
        return FormatImage::Png;
    if (ext == QLatin1String("svg"))
        return FormatImage::Svg;
    if (ext == QLatin1String("pdf"))
        return FormatImage::Pdf;
    throw std::invalid_argument(
        ("format d'image inconnu « " + fichier + " » (extension .png, .svg ou .pdf)").toStdString());
}

void EcrireFichierEntier(const QString& fichier, const QByteArray& contenu)
{
    // Under a temporary name beside the target, renamed only once every byte is written
    // and flushed: a full disk or a missing folder leaves the old file as it was.
    QSaveFile f(fichier);
    if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size() || !f.commit())
        EchecEcriture(fichier);
}

void EnregistrerRoue(const Theme& th, const QString& fichier, int taille, const TFmReg& reg)
{
    const FormatImage format = FormatDeFichier(fichier);
    TStyleTheme style;
    EtiquettesTheme et = CreerEtiquettes();
    TDimTheme dm;
    ChargerStyle(mdCanevas, style, et, dm, reg);
    const QString titre = QStringLiteral("Kelvarinth 3");

    // The picture is made in memory first; only a complete one reaches the disk.
    QByteArray contenu;
    QBuffer tampon(&contenu);
    if (!tampon.open(QIODevice::WriteOnly))
        EchecEcriture(fichier);
    switch (format) {
    case FormatImage::Png: {
        QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            EchecEcriture(fichier);
        QPainter p(&image);
        DessinerImage(p, taille, taille, mdCanevas, th, style, et, dm);
        p.end();
        if (!image.save(&tampon, "PNG"))
            EchecEcriture(fichier);
        break;
    }
    case FormatImage::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&tampon);
        svg.setSize(QSize(taille, taille));
        svg.setViewBox(QRect(0, 0, taille, taille));
        svg.setTitle(titre);
        QPainter p;
        if (!p.begin(&svg))
            EchecEcriture(fichier);
        DessinerImage(p, taille, taille, mdCanevas, th, style, et, dm);
        if (!p.end())
            EchecEcriture(fichier);
        break;
    }
    case FormatImage::Pdf: {
        QPdfWriter pdf(&tampon);
        pdf.setTitle(titre);
        pdf.setCreator(titre);
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(QSizeF(taille, taille), QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        if (!p.begin(&pdf))
            EchecEcriture(fichier);
        DessinerImage(p, taille, taille, mdCanevas, th, style, et, dm);
        if (!p.end())
            EchecEcriture(fichier);
        break;
    }
    }
    tampon.close();
    if (contenu.isEmpty())
        EchecEcriture(fichier);
    EcrireFichierEntier(fichier, contenu);
}

} // namespace kelvarinth
