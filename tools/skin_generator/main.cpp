// Draws every picture of the program's skin and writes them below the given images folder,
// one copy per language folder. The pictures carry no text, so every language gets the same
// ones. Usage: zrv_skin_generator <images folder>
#include "IcoWriter.h"
#include "MousePictures.h"

#include "config_app/skin/PicturePack.h"
#include "config_app/skin/SkinGeometry.h"
#include "config_app/skin/SkinPainter.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdio>
#include <vector>

namespace {

using namespace zrv::skin;

struct Picture {
    QString folder;
    QString name;
    QImage image;
};

// A new QImage holds uninitialised pixels, so without the fill the parts that no painter touches
// would be saved as garbage instead of transparent.
QImage Canvas(Size size) {
    QImage image(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Gives `paint` a painter and a rectangle that covers the whole canvas from (0, 0). The callback
// runs before this returns, so a lambda may capture the caller's locals by reference, as
// AddButtonSet does.
template <class Paint> QImage Draw(Size size, Paint paint) {
    QImage image = Canvas(size);
    QPainter painter(&image);
    paint(painter, QRectF(0, 0, size.width, size.height));
    return image;
}

// The product mark in the title band: two stacked chevrons in the accent colour.
void PaintEmblem(QPainter& painter, const QRectF& r) {
    // Pen, brush and render hints change below; save and the matching restore keep those changes
    // from reaching what the caller paints next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 2; ++i) {
        // All measures are fractions of the rectangle's height, and the lowest point lies at 0.42
        // + 0.34 + 0.22 = 0.98 of it, so both chevrons stay inside. In the main header the
        // rectangle starts at y = 14 and is 26 high: the second chevron starts at 14 + 10.92 =
        // 24.92 and its tip ends at 39.48, just above the lower edge at 40.
        const double top = r.top() + i * r.height() * 0.42;
        const double depth = r.height() * 0.34;
        const double thickness = r.height() * 0.22;
        QPainterPath chevron;
        // The outline runs along the upper edge from left to right and back along the lower edge,
        // which is the same line moved down by `thickness`. Another order of points could make the
        // path cross itself.
        chevron.moveTo(r.left(), top);
        chevron.lineTo(r.center().x(), top + depth);
        chevron.lineTo(r.right(), top);
        chevron.lineTo(r.right(), top + thickness);
        chevron.lineTo(r.center().x(), top + depth + thickness);
        chevron.lineTo(r.left(), top + thickness);
        chevron.closeSubpath();
        painter.setBrush(i == 0 ? QColor(0xFF, 0x4A, 0x2E) : QColor(0xA3, 0x16, 0x0B));
        painter.drawPath(chevron);
    }
    painter.restore();
}

// "<prefix>-1.png" .. "-3.png" in the order of `states`.
void AddButtonSet(std::vector<Picture>& out, const QString& prefix, Size size, ButtonKind kind,
                  std::initializer_list<ButtonState> states) {
    // The number counts positions in `states`, so the caller's order alone decides which file
    // shows which state. {Normal, Pressed, Hot} with the prefix "min" gives min-1.png normal,
    // min-2.png pressed and min-3.png hot.
    int number = 1;
    for (ButtonState state : states) {
        out.push_back(
            {QStringLiteral("buttons"), QStringLiteral("%1-%2.png").arg(prefix).arg(number++),
             Draw(size,
                  [&](QPainter& p, const QRectF& r) { PaintButtonFace(p, r, kind, state); })});
    }
}

std::vector<Picture> DrawSkin() {
    using S = ButtonState;
    std::vector<Picture> pictures;
    const QString background = QStringLiteral("background");
    const QString controls = QStringLiteral("controls");
    pictures.push_back({background, QStringLiteral("cfgMainback.png"),
                        Draw(MainBackgroundSize, [](QPainter& p, const QRectF& r) {
                            PaintSurface(p, r, MainHeaderHeight, MainFooterTop);
                            PaintEmblem(p, QRectF(16, 14, 30, 26));
                        })});
    pictures.push_back({background, QStringLiteral("dlg-back.png"),
                        Draw(DialogBackgroundSize, [](QPainter& p, const QRectF& r) {
                            PaintSurface(p, r, DialogHeaderHeight, 0);
                        })});
    pictures.push_back(
        {background, QStringLiteral("mouse-layout-front.png"), zrvskin::DrawMouseFront()});
    pictures.push_back(
        {background, QStringLiteral("mouse-layout-Side.png"), zrvskin::DrawMouseSide()});
    pictures.push_back(
        {background, QStringLiteral("mouse-layout-Color.png"), zrvskin::DrawMouseColor()});

    // Normal, hot, pressed; the window buttons number their pictures normal, pressed, hot.
    AddButtonSet(pictures, QStringLiteral("tabbutton"), TabButtonSize, ButtonKind::Tab,
                 {S::Normal, S::Hot, S::Pressed});
    AddButtonSet(pictures, QStringLiteral("ProfileButton"), ProfileButtonSize, ButtonKind::Profile,
                 {S::Normal, S::Hot, S::Pressed});
    AddButtonSet(pictures, QStringLiteral("ButtonAssign"), AssignButtonSize, ButtonKind::Assign,
                 {S::Normal, S::Hot, S::Pressed});
    AddButtonSet(pictures, QStringLiteral("ok"), OkButtonSize, ButtonKind::Standard,
                 {S::Normal, S::Hot, S::Pressed});
    AddButtonSet(pictures, QStringLiteral("min"), WindowButtonSize, ButtonKind::Minimise,
                 {S::Normal, S::Pressed, S::Hot});
    AddButtonSet(pictures, QStringLiteral("Close"), WindowButtonSize, ButtonKind::Close,
                 {S::Normal, S::Pressed, S::Hot});
    AddButtonSet(pictures, QStringLiteral("Help"), WindowButtonSize, ButtonKind::Help,
                 {S::Normal, S::Pressed, S::Hot});

    pictures.push_back({controls, QStringLiteral("Indicator-bar-back.png"),
                        Draw(IndicatorBarSize, [](QPainter& p, const QRectF& r) {
                            PaintIndicatorBar(p, r, false, 20);
                        })});
    pictures.push_back({controls, QStringLiteral("Indicator-bar-back-sm.png"),
                        Draw(IndicatorBarSmallSize, [](QPainter& p, const QRectF& r) {
                            PaintIndicatorBar(p, r, false, 14);
                        })});
    pictures.push_back({controls, QStringLiteral("dpi-indicator-x.png"),
                        Draw(DpiIndicatorSize, [](QPainter& p, const QRectF& r) {
                            PaintIndicatorBar(p, r, true, 20);
                        })});
    pictures.push_back({controls, QStringLiteral("dpi-indicator-y.png"),
                        Draw(DpiIndicatorSize, [](QPainter& p, const QRectF& r) {
                            // The strip painted over the bar is one pixel wide and starts two
                            // pixels before the right edge, so the outermost column stays free.
                            // This relies on QRectF::right() being left plus width; QRect::right()
                            // is one less.
                            PaintIndicatorBar(p, r, true, 20);
                            // The Y bar carries a faint accent edge to tell it from X.
                            p.fillRect(QRectF(r.right() - 2, r.top() + 6, 1, r.height() - 12),
                                       QColor(224, 38, 27, 140));
                        })});
    return pictures;
}

// Stops at the first failure and returns false; files saved before that stay on disk. `iconSizes`
// must not be empty, because its last image becomes logo.png.
bool WriteLanguage(const QDir& languageFolder, const std::vector<Picture>& pictures,
                   const std::vector<QImage>& iconSizes) {
    for (const Picture& picture : pictures) {
        // mkpath also succeeds when the folder exists, so repeating it for pictures that share a
        // folder does no harm.
        if (!languageFolder.mkpath(picture.folder)) {
            std::fprintf(stderr, "cannot create %s\n",
                         qPrintable(languageFolder.filePath(picture.folder)));
            return false;
        }
        const QString path = languageFolder.filePath(picture.folder + u'/' + picture.name);
        if (!picture.image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    if (!languageFolder.mkpath(QStringLiteral("icons"))) {
        return false;
    }
    const QString icon = languageFolder.filePath(QStringLiteral("icons/logo.ico"));
    // The .ico file is given all the sizes, the PNG only the last one. No format is passed for the
    // PNG, so QImage::save takes it from the file suffix.
    if (!zrvskin::WriteIcoFile(icon, iconSizes) ||
        !iconSizes.back().save(languageFolder.filePath(QStringLiteral("icons/logo.png")))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(icon));
        return false;
    }
    // The first paint's pictures, decoded once here rather than at every start.
    const std::vector<zrv::SkinPictureFile> firstPaint = zrv::FirstPaintPictures();
    QString error;
    // The pack comes last, when the pictures are already saved in the folder that is passed here.
    if (!zrv::WritePicturePack(languageFolder.filePath(QLatin1String(zrv::PicturePackFileName)),
                               languageFolder.path(), firstPaint, &error)) {
        std::fprintf(stderr, "cannot write the picture pack: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

// The application icon for the desktop's icon theme: <folder>/<N>x<N>/apps/<name>.png at
// the sizes menus, panels and software centres ask for.
bool WriteThemeIcons(const QDir& folder, const QString& name) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // Both %1 places take the same number, so 48 gives "48x48/apps".
        const QString sizeFolder = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = folder.filePath(sizeFolder + u'/' + name + QStringLiteral(".png"));
        // The folder has to be made first, since QImage::save creates none; if that fails, the
        // icon is not drawn at all.
        if (!folder.mkpath(sizeFolder) || !zrvskin::DrawIcon(size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

constexpr char Usage[] =
    "usage: zrv_skin_generator <images folder>\n"
    "       zrv_skin_generator --icons <theme folder> <icon name>\n"
    "Draws the skin pictures into <images folder>/<language>/ with the pack of the first\n"
    "paint's decoded pictures, or the program's icon into\n"
    "<theme folder>/<N>x<N>/apps/<icon name>.png.\n";

} // namespace

int main(int argc, char** argv) {
    // Tested before the general check below, which would reject this longer command line as wrong
    // usage.
    if (argc == 4 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--icons")) {
        return WriteThemeIcons(QDir(QString::fromLocal8Bit(argv[2])),
                               QString::fromLocal8Bit(argv[3]))
                   ? 0
                   : 1;
    }
    // A leading dash marks the single argument as an option and not a folder, so "--help" prints
    // the usage to stdout and returns 0. A wrong number of arguments prints it to stderr and
    // returns 1. A folder whose name starts with a dash can still be given as "./-name".
    if (argc != 2 || QString::fromLocal8Bit(argv[1]).startsWith(u'-')) {
        std::fputs(Usage, argc == 2 ? stdout : stderr);
        return argc == 2 ? 0 : 1;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const std::vector<Picture> pictures = DrawSkin();
    std::vector<QImage> iconSizes;
    // The largest size has to stay last, because WriteLanguage saves the last image as logo.png.
    for (int size : {16, 32, 48, 256}) {
        iconSizes.push_back(zrvskin::DrawIcon(size));
    }
    // The pictures and icons are drawn once above and only written here. The first language that
    // fails ends the run, so the ones after it are not written.
    for (const char* language : {"0409", "0804", "0404"}) {
        if (!root.mkpath(QLatin1String(language)) ||
            !WriteLanguage(QDir(root.filePath(QLatin1String(language))), pictures, iconSizes)) {
            std::fprintf(stderr, "skin generation failed for %s\n", language);
            return 1;
        }
    }
    return 0;
}
