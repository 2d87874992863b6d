// Draws the module's 3D camera and player button pictures into a folder:
//   quickparts_makebuttons <folder>
// The pictures are committed under assets/; run this after a change.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

using Motif = std::function<void(QPainter&, const QSizeF&, const QColor&)>;

struct State {
    const char* suffix = nullptr;
    QColor face;
    QColor ink;
};

// The suffix becomes the last part of the file name, so renaming a state here renames the
// pictures.
const State kStates[] = {
    {"normal", QColor("#3a3d40"), QColor("#e6e6e6")},
    {"over", QColor("#1f663e"), QColor("#ffffff")},
    {"pressed", QColor("#197651"), QColor("#d0f0e0")},
};

// Paints the face, then the motif in the ink colour, and writes the file. A failed write is
// reported and returned as false, so the caller can go on with the other pictures.
bool draw(const QString& file, const QSize& size, const QColor& face, const QColor& ink, const Motif& motif)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(face.darker(140), 1));
    p.setBrush(face);
    // The half pixel inset puts the 1 pixel border on whole pixels: at width 32 the outline runs
    // from 0.5 to 31.5 and its pen covers 0 to 32, so nothing is cut off or blurred.
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 4, 4);
    motif(p, QSizeF(size), ink);
    // Painting has to be finished before the image is saved.
    p.end();
    if (!image.save(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

// A head seen from above, its nose turned by the angle (0 left, 90 front, 180 right).
Motif head(double angle)
{
    // The angle is captured by value because the motif is called after head() has returned.
    return [angle](QPainter& p, const QSizeF& s, const QColor& ink) {
        const QPointF c(s.width() / 2, s.height() / 2 + 1);
        p.setPen(QPen(ink, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 8.5, 9.5);
        p.save();
        p.translate(c);
        // The nose is drawn pointing down, which is the front view, so 90 needs no rotation. Angle
        // 0 rotates by +90, clockwise on screen, and turns it to the left; 180 rotates by -90, to
        // the right.
        p.rotate(-(angle - 90));
        QPainterPath nose;
        // The path is left open: the brush still fills it, but the pen draws no line along the
        // side that meets the head.
        nose.moveTo(-3, 9);
        nose.lineTo(0, 14);
        nose.lineTo(3, 9);
        p.setBrush(ink);
        p.drawPath(nose);
        p.restore();
    };
}

// x, y, w and h give the bounding box, with the tip at half height on the right or left side. Pen
// and brush are the painter's current ones, so callers set them first.
void triangle(QPainter& p, double x, double y, double w, double h, bool right)
{
    QPainterPath path;
    if (right) {
        path.moveTo(x, y);
        path.lineTo(x + w, y + h / 2);
        path.lineTo(x, y + h);
    } else {
        path.moveTo(x + w, y);
        path.lineTo(x, y + h / 2);
        path.lineTo(x + w, y + h);
    }
    path.closeSubpath();
    p.drawPath(path);
}

Motif play()
{
    return [](QPainter& p, const QSizeF& s, const QColor& ink) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        triangle(p, s.width() / 2 - 5, s.height() / 2 - 7, 11, 14, true);
    };
}

Motif pause()
{
    return [](QPainter& p, const QSizeF& s, const QColor& ink) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        // Two bars of 4 with a gap of 4 around the centre: on a 40x26 button they cover x 14 to 18
        // and 22 to 26.
        p.drawRect(QRectF(s.width() / 2 - 6, s.height() / 2 - 7, 4, 14));
        p.drawRect(QRectF(s.width() / 2 + 2, s.height() / 2 - 7, 4, 14));
    };
}

Motif stop()
{
    return [](QPainter& p, const QSizeF& s, const QColor& ink) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRect(QRectF(s.width() / 2 - 6, s.height() / 2 - 6, 12, 12));
    };
}

Motif seek(bool forward)
{
    return [forward](QPainter& p, const QSizeF& s, const QColor& ink) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        const double x = s.width() / 2 - 9, y = s.height() / 2 - 6;
        // Two triangles of width 9 side by side make 18, centred by starting 9 left of the middle.
        triangle(p, x, y, 9, 12, forward);
        triangle(p, x + 9, y, 9, 12, forward);
    };
}

// A loop arrow, with a "1" inside for repeat-one.
Motif repeat(bool one)
{
    return [one](QPainter& p, const QSizeF& s, const QColor& ink) {
        const QRectF loop(5, 7, s.width() - 10, s.height() - 14);
        p.setPen(QPen(ink, 1.6));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from the right.
        // Starting at 30 and spanning 300 leaves a gap of 60 degrees on the right, and the arrow
        // head below covers the arc's upper end. On a 26x26 button the loop is 16x12 and the head
        // spans x 18 to 24, y 6 to 12.
        p.drawArc(loop, 30 * 16, 300 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        triangle(p, loop.right() - 3, loop.top() - 1, 6, 6, true);
        if (one) {
            QFont font = p.font();
            font.setPixelSize(9);
            font.setBold(true);
            p.setFont(font);
            // Text is drawn with the pen, which was switched off for the arrow head.
            p.setPen(ink);
            p.drawText(QRectF(0, 0, s.width(), s.height()), Qt::AlignCenter, QStringLiteral("1"));
        }
    };
}

} // namespace

// Returns 0 if the pictures were all written, 1 if a write failed and 2 for a wrong call.
int main(int argc, char** argv)
{
    // Drawing text needs the application object. It also removes the options Qt knows from argc
    // and argv, so the arguments are counted after it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quickparts_makebuttons <folder>\n");
        return 2;
    }
    // The folder is not created; if it does not exist, the writes fail and the result is 1.
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // Further down, draw() stands to the left of `&& ok`, so it still runs after an earlier
    // failure and one bad file does not stop the rest.
    bool ok = true;
    const struct {
        const char* word = nullptr;
        double angle = 0.0;
    } views[] = {{"left", 0}, {"left45", 60}, {"front", 90}, {"right45", 120}, {"right", 180}};
    for (const auto& v : views) {
        for (const State& st : kStates)
            ok = draw(dir.filePath(QStringLiteral("3dview_%1_%2.png").arg(v.word, st.suffix)), QSize(32, 32), st.face, st.ink, head(v.angle)) && ok;
    }
    const struct {
        const char* name = nullptr;
        Motif motif;
    } player[] = {{"play", play()}, {"pause", pause()}, {"stop", stop()}, {"rewind", seek(false)}, {"fastforward", seek(true)}};
    for (const auto& b : player) {
        for (const State& st : kStates) {
            // The fast-forward pictures name their pressed state "press".
            QString suffix = QString::fromLatin1(st.suffix);
            if (qstrcmp(b.name, "fastforward") == 0 && suffix == QLatin1String("pressed"))
                suffix = QStringLiteral("press");
            ok = draw(dir.filePath(QStringLiteral("btn_%1_%2.png").arg(b.name, suffix)), QSize(40, 26), st.face, st.ink, b.motif) && ok;
        }
    }
    // Just the two repeat buttons have this fourth state, so it is kept out of kStates.
    const State selected{"selected", QColor("#249668"), QColor("#ffffff")};
    for (const char* name : {"repeatsingle", "repeatcategory"}) {
        // The same motif serves the four states; "repeatsingle" alone gets the "1".
        const Motif motif = repeat(qstrcmp(name, "repeatsingle") == 0);
        for (const State& st : kStates)
            ok = draw(dir.filePath(QStringLiteral("btn_%1_%2.png").arg(name, st.suffix)), QSize(26, 26), st.face, st.ink, motif) && ok;
        ok = draw(dir.filePath(QStringLiteral("btn_%1_selected.png").arg(name)), QSize(26, 26), selected.face, selected.ink, motif) && ok;
    }
    return ok ? 0 : 1;
}
