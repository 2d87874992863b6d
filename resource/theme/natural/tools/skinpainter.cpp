// Paints the pictures of the "natural" skin into the folder given as the only
// argument: check and radio indicators, arrows, the about box's labelling
// symbols and the splash image. The colours are the skin's (skin.qss).
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QList>
#include <QPair>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

// Fills a checked box and a radio's dot, and colours the splash image's ring and the left end of
// its band.
const QColor kAccent(QStringLiteral("#26805c"));
const QColor kAccentDark(QStringLiteral("#1d664a"));
// The ground of an enabled box or radio, and also the tick on the accent colour.
const QColor kSurface(QStringLiteral("#ffffff"));
// An unchecked box or radio: 3:1 and more on the surface, the ground and the hover tint.
const QColor kBorder(QStringLiteral("#768890"));
// This and the mark colour below take precedence over the checked colours when an indicator is
// disabled.
const QColor kDisabledFill(QStringLiteral("#eef1f3"));
const QColor kDisabledMark(QStringLiteral("#a9b4ba"));
const QColor kText(QStringLiteral("#1f2a30"));
const QColor kMuted(QStringLiteral("#5b6b73"));

// Gives the paint function a clear, antialiased image in its own pixel coordinates and saves the
// result as PNG. A failure is printed and returned, and the caller decides whether to go on.
bool paintImage(const QString& path, const QSize& size, const std::function<void(QPainter&)>& paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The image's memory is undefined at first; what the paint function leaves untouched must be
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    painter.end();
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "skinpainter: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Disabled is tested before checked: a checked, disabled box gets the fill #eef1f3 with both its
// border and its tick in #a9b4ba.
void checkBox(QPainter& p, bool checked, bool enabled)
{
    // A pen 1 wide on the edges 1.5 and 14.5 covers exactly the pixels from 1 to 2 and from 14 to
    // 15, so the straight sides stay sharp.
    const QRectF box(1.5, 1.5, 13, 13);
    const QColor fill = !enabled ? kDisabledFill : checked ? kAccent : kSurface;
    p.setPen(QPen(!enabled ? kDisabledMark : checked ? kAccentDark : kBorder, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, 2.5, 2.5);
    if (checked) {
        QPainterPath tick;
        tick.moveTo(4.5, 8.2);
        tick.lineTo(7.0, 10.8);
        tick.lineTo(11.6, 5.2);
        p.setPen(QPen(enabled ? kSurface : kDisabledMark, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
}

// Unlike the box, a checked radio keeps its light ground and gets a dot. Ring and dot share the
// centre (8, 8), with 2.5 pixels between the ring's inner edge and the dot.
void radio(QPainter& p, bool checked, bool enabled)
{
    p.setPen(QPen(!enabled ? kDisabledMark : checked ? kAccentDark : kBorder, 1));
    p.setBrush(enabled ? kSurface : kDisabledFill);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    if (checked) {
        // With the ring's pen still set, the dot would get a border and grow by half a pixel all
        // round.
        p.setPen(Qt::NoPen);
        p.setBrush(enabled ? kAccent : kDisabledMark);
        p.drawEllipse(QRectF(4.5, 4.5, 7, 7));
    }
}

// Up is down mirrored, y becoming 8.5 - y. With the round pen's 0.8 on each side the mark covers x
// 0.7 to 11.3 and y 1.2 to 7.3 of the 12 x 9 picture. A new painter has no brush, so the open path
// is not filled.
void arrow(QPainter& p, bool down, bool enabled)
{
    QPainterPath path;
    if (down) {
        path.moveTo(1.5, 2.0);
        path.lineTo(6.0, 6.5);
        path.lineTo(10.5, 2.0);
    } else {
        path.moveTo(1.5, 6.5);
        path.lineTo(6.0, 2.0);
        path.lineTo(10.5, 6.5);
    }
    p.setPen(QPen(enabled ? kMuted : kDisabledMark, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// The splash screen writes its status line at (90, 186) in #8c9d99.
// The search field's keyboard button: a small key board, 22 x 16.
void keyboard(QPainter& p)
{
    p.setPen(QPen(kMuted, 1.2));
    p.setBrush(kSurface);
    p.drawRoundedRect(QRectF(1, 2, 20, 12), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kMuted);
    // Keys start at x 3.5, 6.7, 9.9, 13.1 and 16.3, the last ending at 18.3, and at y 4.5 and 7.5.
    // The long key below starts at 10.5, all inside the frame.
    for (int row = 0; row < 2; ++row) {
        for (int key = 0; key < 5; ++key)
            p.drawRect(QRectF(3.5 + key * 3.2, 4.5 + row * 3, 2, 2));
    }
    p.drawRect(QRectF(6, 10.5, 10, 1.6));
}

// The labelling symbols of the about box, 40 by 32, drawn in black as a
// device label prints them.
const QColor kSymbol(QStringLiteral("#000000"));

QFont symbolFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels, unlike one in points, does not depend on the screen's resolution, so the
    // text keeps its proportion to the drawing.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Manufacturer: a factory, roof in saw teeth, a chimney, filled.
void manufacturerSymbol(QPainter& p)
{
    QPainterPath factory;
    factory.moveTo(6, 28);
    factory.lineTo(6, 14);
    factory.lineTo(14, 9);
    factory.lineTo(14, 14);
    factory.lineTo(22, 9);
    factory.lineTo(22, 14);
    factory.lineTo(27, 11);
    factory.lineTo(27, 4);
    factory.lineTo(32, 4);
    factory.lineTo(32, 28);
    factory.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kSymbol);
    p.drawPath(factory);
}

// A text in a frame: the serial number ("SN"), the EU representative ("EC REP").
void framedText(QPainter& p, const QString& text, int pixels)
{
    p.setPen(QPen(kSymbol, 1.5));
    p.setBrush(Qt::NoBrush);
    // The frame's centre is (20, 16), that of the 40 x 32 picture; the text is centred in the same
    // rectangle.
    p.drawRect(QRectF(2.5, 6.5, 35, 19));
    p.setFont(symbolFont(pixels, true));
    p.drawText(QRectF(2.5, 6.5, 35, 19), Qt::AlignCenter, text);
}

void serialSymbol(QPainter& p) { framedText(p, QStringLiteral("SN"), 12); }
// Six characters must fit the 35 pixel frame that holds two in "SN", hence the smaller size.
void representativeSymbol(QPainter& p) { framedText(p, QStringLiteral("EC REP"), 8); }

void rxOnlySymbol(QPainter& p)
{
    p.setPen(kSymbol);
    p.setFont(symbolFont(9, true));
    p.drawText(QRectF(0, 0, 40, 32), Qt::AlignCenter, QStringLiteral("Rx only"));
}

// The CE mark: two arcs of circles, the E's middle bar shorter.
void ceSymbol(QPainter& p)
{
    p.setPen(QPen(kSymbol, 3.2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Each arc runs counterclockwise from 60 to 300 degrees through the left side, so it is open
    // to the right. The second is the first moved 16 to the right. Flat caps end the strokes at
    // these angles; square ones would lengthen them.
    p.drawArc(QRectF(4, 6, 18, 20), 60 * 16, 240 * 16);
    p.drawArc(QRectF(20, 6, 18, 20), 60 * 16, 240 * 16);
    p.drawLine(QPointF(22, 16), QPointF(34, 16));
}

// Caution: a triangle with an exclamation mark.
void cautionSymbol(QPainter& p)
{
    QPainterPath triangle;
    triangle.moveTo(20, 3);
    triangle.lineTo(36, 29);
    triangle.lineTo(4, 29);
    triangle.closeSubpath();
    // The mitre join keeps the three corners pointed; Qt's default join would cut them off.
    p.setPen(QPen(kSymbol, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(triangle);
    // The flat cap ends the bar at y 21. A square one would add 1.3 and narrow the gap to the dot
    // at 25.
    p.setPen(QPen(kSymbol, 2.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(20, 11), QPointF(20, 21));
    p.drawPoint(QPointF(20, 25));
}

// Consult the instructions: an open book with an "i".
void manualSymbol(QPainter& p)
{
    p.setPen(QPen(kSymbol, 1.8));
    p.setBrush(Qt::NoBrush);
    QPainterPath book;
    // One stroke draws the left page from the top of the spine and the right page back up to it,
    // then the spine itself. The right page is the left mirrored, x becoming 40 - x, so a change
    // to one needs the same in the other.
    book.moveTo(20, 9);
    book.cubicTo(15, 5, 8, 5, 4, 7);
    book.lineTo(4, 27);
    book.cubicTo(8, 25, 15, 25, 20, 29);
    book.cubicTo(25, 25, 32, 25, 36, 27);
    book.lineTo(36, 7);
    book.cubicTo(32, 5, 25, 5, 20, 9);
    book.lineTo(20, 29);
    p.drawPath(book);
    p.setFont(symbolFont(11, true));
    // The rectangle covers the left page only, x 4 to 20.
    p.drawText(QRectF(4, 8, 16, 17), Qt::AlignCenter, QStringLiteral("i"));
}

// Paints from back to front: an opaque ground first, so that this picture has no transparent
// parts, then band, ring, texts and frame.
void splash(QPainter& p)
{
    const QRectF all(0, 0, 480, 270);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(QStringLiteral("#f7f9f8")));
    p.drawRect(all);
    QLinearGradient band(0, 0, 480, 0);
    band.setColorAt(0, kAccent);
    band.setColorAt(1, QColor(QStringLiteral("#5aa886")));
    p.setBrush(band);
    p.drawRect(QRectF(0, 0, 480, 8));
    p.setBrush(kAccent);
    p.drawEllipse(QRectF(36, 92, 40, 40));
    // The ring is a disc with a smaller one in the ground colour on top, both centred on (56,
    // 112), which leaves it 11 wide. The colour must match the ground above or the hole shows.
    p.setBrush(QColor(QStringLiteral("#f7f9f8")));
    p.drawEllipse(QRectF(47, 103, 18, 18));

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(kText);
    // A text drawn at a point has its baseline there, so the title rises from y 126.
    p.drawText(QPointF(90, 126), QStringLiteral("Kalvora"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(13);
    p.setFont(sub);
    p.setPen(kMuted);
    p.drawText(QPointF(90, 150), QStringLiteral("Orthodontic imaging and cephalometric analysis"));
    p.setPen(QPen(QColor(QStringLiteral("#d5dde1")), 1));
    p.drawLine(QPointF(90, 166.5), QPointF(440, 166.5));
    p.setPen(QPen(QColor(QStringLiteral("#d5dde1")), 1));
    // The brush still holds the ground colour, and the frame's rectangle would paint it over
    // everything drawn so far.
    p.setBrush(Qt::NoBrush);
    // Moved in by half a pixel, the frame covers exactly the outermost pixels; on the edge itself
    // half of it would be lost.
    p.drawRect(all.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts need the application object, so it must exist before any picture with text is painted.
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: skinpainter <output folder>\n");
        return 2;
    }
    const QDir out(args.at(1));
    // mkpath() also succeeds when the folder is already there.
    if (!QDir().mkpath(out.absolutePath())) {
        std::fprintf(stderr, "skinpainter: cannot create %s\n", qPrintable(out.absolutePath()));
        return 1;
    }
    // With &= each picture is painted even after an earlier one failed; && would skip the rest.
    // One failure still makes the exit code 1.
    bool ok = true;
    const QSize indicator(16, 16);
    for (const bool checked : {false, true}) {
        for (const bool enabled : {true, false}) {
            // Gives four names for each kind: checkbox.png, checkbox_disabled.png,
            // checkbox_checked.png and checkbox_checked_disabled.png, and the same for radio.
            const QString suffix = QString::fromLatin1(checked ? "_checked" : "") + (enabled ? "" : "_disabled");
            ok &= paintImage(out.filePath(QStringLiteral("checkbox%1.png").arg(suffix)), indicator,
                             [=](QPainter& p) { checkBox(p, checked, enabled); });
            ok &= paintImage(out.filePath(QStringLiteral("radio%1.png").arg(suffix)), indicator,
                             [=](QPainter& p) { radio(p, checked, enabled); });
        }
    }
    for (const bool down : {true, false}) {
        for (const bool enabled : {true, false}) {
            const QString name = QStringLiteral("arrow_%1%2.png")
                                     .arg(QLatin1String(down ? "down" : "up"), QLatin1String(enabled ? "" : "_disabled"));
            ok &= paintImage(out.filePath(name), QSize(12, 9), [=](QPainter& p) { arrow(p, down, enabled); });
        }
    }
    ok &= paintImage(out.filePath(QStringLiteral("ic_keyboard.png")), QSize(22, 16), keyboard);
    // The symbol functions use fixed coordinates for this size; another size would cut them or
    // leave them off centre.
    const QSize symbol(40, 32);
    const QList<QPair<const char*, void (*)(QPainter&)>> symbols {
        {"symbol_manufacturer.png", manufacturerSymbol}, {"symbol_representative.png", representativeSymbol},
        {"symbol_serial.png", serialSymbol},             {"symbol_rxonly.png", rxOnlySymbol},
        {"symbol_ce.png", ceSymbol},                     {"symbol_caution.png", cautionSymbol},
        {"symbol_manual.png", manualSymbol}};
    for (const auto& entry : symbols)
        ok &= paintImage(out.filePath(QLatin1String(entry.first)), symbol, entry.second);
    ok &= paintImage(out.filePath(QStringLiteral("splash.png")), QSize(480, 270), splash);
    return ok ? 0 : 1;
}
