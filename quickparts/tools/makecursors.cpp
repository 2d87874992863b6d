// Draws the module's cursor pictures (32 x 32 RGBA) into a folder:
//   quickparts_makecursors <folder>
// The pictures are committed under assets/cursor/; run this after a change.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

using Motif = std::function<void(QPainter&)>;

// White with a black outline, so a cursor reads on any picture.
void outlined(QPainter& p, const QPainterPath& path, const QColor& fill = Qt::white)
{
    // The pen is centred on the path, so the outline reaches 0.75 pixels beyond it. Pen and brush
    // stay set after the call, and the cur_length and cur_capture pictures draw on with the black
    // pen left here.
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(fill);
    p.drawPath(path);
}

// The arrow spans x 2 to 14 and y 1 to 21, so it keeps clear of the badge square, which starts at
// (16, 16).
QPainterPath arrowPath()
{
    QPainterPath path;
    path.moveTo(2, 1);
    path.lineTo(2, 18);
    path.lineTo(6, 14);
    path.lineTo(9, 21);
    path.lineTo(12, 20);
    path.lineTo(9, 13);
    path.lineTo(14, 13);
    path.closeSubpath();
    return path;
}

// The arrow with its hot spot at (2, 1), and a small badge at the lower right.
Motif arrowWith(const Motif& badge)
{
    // The badge is captured by value because the returned function is called long after the
    // argument is gone.
    return [badge](QPainter& p) {
        outlined(p, arrowPath());
        p.save();
        // Badges draw in their own 16 x 16 square: their (0, 0) lands on pixel (16, 16), and what
        // passes 16 to the right or below is cut off by the picture's edge. The save and restore
        // around it keep the shift from leaking out.
        p.translate(16, 16);
        badge(p);
        p.restore();
    };
}

// Traces the outline clockwise from the top tip, with c as the centre on both axes and r as the
// reach. A head is a deep and 2a wide, the shaft a wide. With c = 16 and r = 14 the tips lie at 2
// and 30, which leaves room for the outline; with c = 8 and r = 7 they lie at 1 and 15, which fits
// a badge.
void fourWay(QPainter& p, double c, double r)
{
    QPainterPath path;
    const double a = r / 3;
    path.moveTo(c, c - r);
    path.lineTo(c + a, c - r + a);
    path.lineTo(c + a / 2, c - r + a);
    path.lineTo(c + a / 2, c - a / 2);
    path.lineTo(c + r - a, c - a / 2);
    path.lineTo(c + r - a, c - a);
    path.lineTo(c + r, c);
    path.lineTo(c + r - a, c + a);
    path.lineTo(c + r - a, c + a / 2);
    path.lineTo(c + a / 2, c + a / 2);
    path.lineTo(c + a / 2, c + r - a);
    path.lineTo(c + a, c + r - a);
    path.lineTo(c, c + r);
    path.lineTo(c - a, c + r - a);
    path.lineTo(c - a / 2, c + r - a);
    path.lineTo(c - a / 2, c + a / 2);
    path.lineTo(c - r + a, c + a / 2);
    path.lineTo(c - r + a, c + a);
    path.lineTo(c - r, c);
    path.lineTo(c - r + a, c - a);
    path.lineTo(c - r + a, c - a / 2);
    path.lineTo(c - a / 2, c - a / 2);
    path.lineTo(c - a / 2, c - r + a);
    path.lineTo(c - a, c - r + a);
    path.closeSubpath();
    outlined(p, path);
}

// The ring's pen grows with r, and half of it lies outside the circle: r = 12 reaches 13.5 from
// the centre, r = 6 reaches 6.75, so both stay within their squares.
void noEntry(QPainter& p, double c, double r)
{
    p.setPen(QPen(QColor(200, 0, 0), r / 4));
    // After arrowWith() the painter still holds the arrow's white brush, which would fill the ring
    // and hide the picture under the cursor.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(c, c), r, r);
    // 0.7 is about one over the square root of two, so the slanted bar ends on the ring.
    p.drawLine(QPointF(c - r * 0.7, c + r * 0.7), QPointF(c + r * 0.7, c - r * 0.7));
}

void doubleLine(QPainter& p, bool horizontal)
{
    p.save();
    if (!horizontal) {
        // The upright form is the same drawing turned. A point (x, y) goes to (32 - y, x): the
        // line from (4, 14) starts at (18, 4), and the upper head's tip (16, 2) becomes a right
        // tip at (30, 16). Without the shift the turn would put it all left of the picture.
        p.translate(32, 0);
        p.rotate(90);
    }
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(4, 14, 28, 14);
    p.drawLine(4, 18, 28, 18);
    p.setPen(QPen(Qt::white, 1));
    p.drawLine(4, 14, 28, 14);
    p.drawLine(4, 18, 28, 18);
    QPainterPath up;
    up.moveTo(16, 2);
    up.lineTo(21, 9);
    up.lineTo(11, 9);
    up.closeSubpath();
    outlined(p, up);
    QPainterPath down;
    down.moveTo(16, 30);
    down.lineTo(21, 23);
    down.lineTo(11, 23);
    down.closeSubpath();
    outlined(p, down);
    p.restore();
}

// One picture: the file name without its ending, and the function that paints it on an empty 32 x
// 32 image.
struct SCursor
{
    const char* name = nullptr;
    Motif draw;
};

} // namespace

int main(int argc, char** argv)
{
    // Qt takes the options it knows, such as -platform, out of argc and argv here, so the folder
    // is looked for only afterwards.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath() also makes missing parent folders. A path that names a plain file fails here too.
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }

    // One file is written per row. A plain lambda has the whole 32 x 32 square to draw in; one
    // wrapped in arrowWith() has the lower right 16 x 16.
    const SCursor cursors[] = {
        {"cur_move", [](QPainter& p) { fourWay(p, 16, 14); }},
        {"cur_rotate2d", arrowWith([](QPainter& p) {
             p.setPen(QPen(Qt::black, 3));
             // Qt counts arc angles in sixteenths of a degree, counterclockwise from three
             // o'clock. The arcs run from 30 to 150 and from 210 to 330 degrees, which leaves gaps
             // of 60 degrees at the left and right.
             p.drawArc(QRectF(1, 1, 13, 13), 30 * 16, 120 * 16);
             p.drawArc(QRectF(1, 1, 13, 13), 210 * 16, 120 * 16);
             p.setPen(QPen(Qt::white, 1));
             p.drawArc(QRectF(1, 1, 13, 13), 30 * 16, 120 * 16);
             p.drawArc(QRectF(1, 1, 13, 13), 210 * 16, 120 * 16);
         })},
        {"cur_pan", [](QPainter& p) {
             QPainterPath hand;
             hand.addRoundedRect(QRectF(8, 14, 16, 14), 5, 5);
             // The fingers start at x 8, 12, 16 and 20 with their tops at y 5, 6, 7 and 5. The
             // last ends at 24, flush with the palm, and all reach below the palm's top at 14.
             for (int i = 0; i < 4; ++i)
                 hand.addRoundedRect(QRectF(8 + i * 4, 5 + (i % 3), 4, 12), 2, 2);
             hand.addRoundedRect(QRectF(3, 15, 8, 4), 2, 2);
             // simplified() merges the overlapping parts into one outline. Without it the overlaps
             // would show inner lines and, by the path's odd-even filling, holes.
             outlined(p, hand.simplified());
         }},
        {"cur_zoom", [](QPainter& p) {
             // The handle comes first so that the lens covers its inner end. The lens is only
             // partly opaque (200 of 255), so the picture shows through.
             p.setPen(QPen(Qt::black, 5));
             p.drawLine(19, 19, 29, 29);
             p.setPen(QPen(Qt::black, 2));
             p.setBrush(QColor(255, 255, 255, 200));
             p.drawEllipse(QPointF(13, 12), 9, 9);
         }},
        {"cur_angle", arrowWith([](QPainter& p) {
             p.setPen(QPen(Qt::black, 2));
             p.drawLine(1, 14, 15, 14);
             p.drawLine(1, 14, 11, 2);
             // The arc's circle is centred on the corner (1, 14) with radius 6. The slanted line
             // rises 12 over 10, about 50 degrees, which is where the arc stops.
             p.drawArc(QRectF(-5, 8, 12, 12), 0, 50 * 16);
         })},
        {"cur_length", arrowWith([](QPainter& p) {
             QPainterPath ruler;
             ruler.addRect(QRectF(0, 8, 15, 6));
             outlined(p, ruler);
             // Ticks stand at x 3, 6, 9 and 12; one at 15 would fall on the ruler's end.
             for (int x = 3; x < 15; x += 3)
                 p.drawLine(x, 8, x, 11);
         })},
        {"cur_freedraw", [](QPainter& p) {
             QPainterPath pencil;
             pencil.moveTo(3, 28);
             pencil.lineTo(6, 20);
             pencil.lineTo(24, 2);
             pencil.lineTo(29, 7);
             pencil.lineTo(11, 25);
             pencil.closeSubpath();
             outlined(p, pencil, QColor(250, 220, 120));
         }},
        {"cur_text", arrowWith([](QPainter& p) {
             p.setPen(QPen(Qt::black, 2));
             p.drawLine(7, 1, 7, 15);
             p.drawLine(3, 1, 11, 1);
             p.drawLine(3, 15, 11, 15);
         })},
        {"cur_moveaxis", arrowWith([](QPainter& p) { fourWay(p, 8, 7); })},
        {"cur_pointer", [](QPainter& p) {
             QPainterPath stick;
             stick.moveTo(3, 3);
             stick.lineTo(29, 25);
             stick.lineTo(25, 29);
             stick.closeSubpath();
             outlined(p, stick, QColor(255, 60, 60));
         }},
        {"cur_eraser", [](QPainter& p) {
             QPainterPath eraser;
             eraser.moveTo(5, 25);
             eraser.lineTo(18, 6);
             eraser.lineTo(28, 13);
             eraser.lineTo(15, 30);
             eraser.lineTo(5, 30);
             eraser.closeSubpath();
             outlined(p, eraser, QColor(240, 150, 170));
         }},
        {"cur_capture", arrowWith([](QPainter& p) {
             QPainterPath camera;
             camera.addRoundedRect(QRectF(0, 4, 15, 10), 2, 2);
             camera.addRect(QRectF(4, 1, 6, 3));
             outlined(p, camera.simplified(), QColor(90, 90, 90));
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(7.5, 9), 3, 3);
         })},
        {"cur_disable", arrowWith([](QPainter& p) { noEntry(p, 8, 6); })},
        {"cur_disabledefault", [](QPainter& p) { noEntry(p, 16, 12); }},
        {"cur_figure", [](QPainter& p) {
             // Both white lines come before both black ones; a white line drawn later would cut
             // the black one at the crossing.
             p.setPen(QPen(Qt::white, 3));
             p.drawLine(16, 2, 16, 30);
             p.drawLine(2, 16, 30, 16);
             p.setPen(QPen(Qt::black, 1));
             p.drawLine(16, 2, 16, 30);
             p.drawLine(2, 16, 30, 16);
         }},
        {"cur_addline", arrowWith([](QPainter& p) {
             p.setPen(QPen(Qt::black, 4));
             p.drawLine(8, 1, 8, 15);
             p.drawLine(1, 8, 15, 8);
             p.setPen(QPen(Qt::white, 2));
             p.drawLine(8, 2, 8, 14);
             p.drawLine(2, 8, 14, 8);
         })},
        {"cur_movelinehori", [](QPainter& p) { doubleLine(p, true); }},
        {"cur_movelineverti", [](QPainter& p) { doubleLine(p, false); }},
        {"cur_curve", arrowWith([](QPainter& p) {
             QPainterPath curve;
             curve.moveTo(0, 14);
             curve.cubicTo(4, 0, 10, 16, 15, 2);
             p.setPen(QPen(Qt::black, 2));
             // The arrow's white brush is still set and would fill the area between the curve and
             // its chord.
             p.setBrush(Qt::NoBrush);
             p.drawPath(curve);
             p.setBrush(Qt::white);
             p.drawRect(QRectF(-1, 12, 3, 3));
             p.drawRect(QRectF(13, 0, 3, 3));
         })},
    };

    for (const SCursor& cursor : cursors) {
        QImage image(32, 32, QImage::Format_ARGB32);
        // A new QImage holds undefined memory, so it must be cleared before anything is painted.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        cursor.draw(painter);
        painter.end();
        const QString path = folder.filePath(QString::fromLatin1(cursor.name) + QStringLiteral(".png"));
        // The first failure ends the run: files written before it stay, the rest are not made.
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
