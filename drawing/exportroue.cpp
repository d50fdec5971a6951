/*
 * Writes a chart wheel, single or two-chart, to a PNG, SVG or PDF file chosen by the file's
 * extension. The two public entry points check the extension, load the style, labels and
 * dimensions from the settings in canvas mode, and pass a drawing callback to EnregistrerDessin.
 * It draws into a QImage, QSvgGenerator or QPdfWriter backed by an in-memory buffer. The finished
 * bytes then go to disk through EcrireFichierEntier. Every write failure throws std::runtime_error
 * naming the file, and an unknown extension throws std::invalid_argument.
 */
#include "drawing/exportroue.h"

#include "drawing/roue.h"
#include "drawing/style.h"
#include "drawing/superpose.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <functional>
#include <stdexcept>

namespace kelvarinth {

namespace {

// Every failed step of an export ends here, so callers catch a single exception type for any write
// failure.
[[noreturn]] void EchecEcriture(const QString& fichier)
{
    throw std::runtime_error(("impossible d'écrire « " + fichier + " »").toStdString());
}

} // namespace

FormatImage FormatDeFichier(const QString& fichier)
{
    // The suffix is the text after the last dot, lowercased: "roue.tar.PNG" gives "png"; a name
    // with no dot gives an empty suffix and throws below.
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
    // The checks run in order, so a failed open, a short write or a failed commit all stop before
    // the rename and the temporary file is discarded.
    if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size() || !f.commit())
        EchecEcriture(fichier);
}

namespace {

// Writes a square picture of `taille` drawn by `dessiner`, in the file's format: made in
// memory first, so only a complete one reaches the disk.
void EnregistrerDessin(const QString& fichier, int taille,
                       const std::function<void(QPainter&, int taille, TModeDessin)>& dessiner)
{
    // The format is read before anything is drawn, so a bad extension fails without rendering.
    const FormatImage format = FormatDeFichier(fichier);
    const QString titre = QStringLiteral("Kelvarinth 3");
    QByteArray contenu;
    QBuffer tampon(&contenu);
    if (!tampon.open(QIODevice::WriteOnly))
        EchecEcriture(fichier);
    switch (format) {
    case FormatImage::Png: {
        QImage image(taille, taille, QImage::Format_ARGB32_Premultiplied);
        // A size of 0, or one too large to allocate, gives a null image, reported as a write
        // failure.
        if (image.isNull())
            EchecEcriture(fichier);
        QPainter p(&image);
        dessiner(p, taille, mdCanevas);
        p.end();
        if (!image.save(&tampon, "PNG"))
            EchecEcriture(fichier);
        break;
    }
    case FormatImage::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&tampon);
        svg.setSize(QSize(taille, taille));
        // The view box matches the size, so one SVG unit is one wheel pixel, as in the PNG.
        svg.setViewBox(QRect(0, 0, taille, taille));
        svg.setTitle(titre);
        QPainter p;
        if (!p.begin(&svg))
            EchecEcriture(fichier);
        dessiner(p, taille, mdCanevas);
        if (!p.end())
            EchecEcriture(fichier);
        break;
    }
    case FormatImage::Pdf: {
        QPdfWriter pdf(&tampon);
        pdf.setTitle(titre);
        pdf.setCreator(titre);
        // At 72 dots per inch one device unit is one point, so a page `taille` points wide maps
        // the callback's `taille` units exactly onto the page.
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(QSizeF(taille, taille), QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p;
        if (!p.begin(&pdf))
            EchecEcriture(fichier);
        dessiner(p, taille, mdCanevas);
        if (!p.end())
            EchecEcriture(fichier);
        break;
    }
    }
    tampon.close();
    // An empty result counts as a failure, so an empty file never replaces an existing one.
    if (contenu.isEmpty())
        EchecEcriture(fichier);
    EcrireFichierEntier(fichier, contenu);
}

} // namespace

void EnregistrerRoue(const Theme& th, const QString& fichier, int taille, const TFmReg& reg)
{
    // Checked before the settings are loaded, so an unsupported name fails at once.
    FormatDeFichier(fichier);
    TStyleTheme style;
    EtiquettesTheme et = CreerEtiquettes();
    TDimTheme dm;
    ChargerStyle(mdCanevas, style, et, dm, reg);
    // The callback captures the locals by reference; EnregistrerDessin calls it before returning,
    // so they outlive every use.
    EnregistrerDessin(fichier, taille, [&](QPainter& p, int t, TModeDessin mode) {
        DessinerImage(p, t, t, mode, th, style, et, dm);
    });
}

void EnregistrerRoueSuperposee(const Theme& t1, const Theme& t2, const QString& fichier, int taille,
                               const TFmReg& reg)
{
    FormatDeFichier(fichier);
    TStyleSuperpose style;
    EtiquettesSuperpose et = CreerEtiquettesSuperpose();
    TDimTheme simple;
    TDimSuperpose derive;
    ChargerStyleSuperpose(mdCanevas, style, et, simple, derive, reg);
    const DispositionSuperpose disp = LireDispositionSuperpose(reg);
    // The settings' layout chooses the dimensions: those derived from the settings when
    // `exterieur` is set, DimSuperposeEcran() otherwise.
    const TDimSuperpose d = disp.exterieur ? derive : DimSuperposeEcran();
    EnregistrerDessin(fichier, taille, [&](QPainter& p, int t, TModeDessin mode) {
        DessinerImageSuperposee(p, t, t, mode, t1, t2, style, et, disp, simple, d);
    });
}

} // namespace kelvarinth
