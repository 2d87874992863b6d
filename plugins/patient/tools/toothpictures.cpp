// Writes the tooth pictures of the dental chart dialog, 36 x 44 each, a
// normal and a selected one per tooth, and the resource file listing them:
//   toothpictures <folder>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

namespace {

// Two-digit tooth numbers: the tens digit is the quadrant, 1 to 4 for permanent teeth and 5 to 8
// for milk teeth, and the units digit counts outwards from the midline. 52 teeth at two pictures
// each give 104 files.
const int kTeeth[] = {11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28, 31, 32, 33, 34, 35, 36,
                      37, 38, 41, 42, 43, 44, 45, 46, 47, 48, 51, 52, 53, 54, 55, 61, 62, 63, 64, 65, 71, 72,
                      73, 74, 75, 81, 82, 83, 84, 85};

// Crown and roots of a tooth; the upper teeth have their crown at the bottom.
QImage picture(int tooth, bool selected)
{
    QImage image(36, 44, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before the antialiased edges blend
    // into it.
    image.fill(Qt::transparent);
    const bool upper = (tooth >= 11 && tooth <= 28) || (tooth >= 51 && tooth <= 65);
    const int position = tooth % 10;
    // Milk teeth have their molars at positions 4 and 5, permanent teeth from 6 on. So 54 gets a
    // crown 28 wide starting at x = 4, while 14 gets 22 starting at x = 7.
    const bool molar = position >= 6 || (tooth > 50 && position >= 4);
    const double crownWidth = molar ? 28 : position >= 4 ? 22 : 18;
    const double left = (36 - crownWidth) / 2;
    QPainterPath crown;
    QPainterPath roots;
    if (upper) {
        crown.addRoundedRect(QRectF(left, 22, crownWidth, 18), 6, 6);
        // The roots start 4 pixels inside the crown, whose top edge is at 22, so the crown painted
        // later hides their closing line.
        roots.moveTo(left + 3, 26);
        roots.cubicTo(left + 3, 12, 16, 3, 18, 3);
        roots.cubicTo(20, 3, left + crownWidth - 3, 12, left + crownWidth - 3, 26);
    } else {
        crown.addRoundedRect(QRectF(left, 4, crownWidth, 18), 6, 6);
        roots.moveTo(left + 3, 18);
        roots.cubicTo(left + 3, 32, 16, 41, 18, 41);
        roots.cubicTo(20, 41, left + crownWidth - 3, 32, left + crownWidth - 3, 18);
    }
    roots.closeSubpath();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QColor(QStringLiteral("#5d5d5d")));
    QLinearGradient fill(0, 0, 36, 44);
    fill.setColorAt(0, QColor(selected ? QStringLiteral("#99dada") : QStringLiteral("#dadac7")));
    fill.setColorAt(1, QColor(selected ? QStringLiteral("#34b6b6") : QStringLiteral("#b5b590")));
    painter.setBrush(fill);
    painter.drawPath(roots);
    // A selected tooth keeps one gradient for both parts. The painter holds a copy of the brush,
    // so the new colours count only after the second setBrush.
    if (!selected) {
        fill.setColorAt(0, QColor(QStringLiteral("#ffffff")));
        fill.setColorAt(1, QColor(QStringLiteral("#fafaf1")));
    }
    painter.setBrush(fill);
    painter.drawPath(crown);
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        QTextStream(stderr) << "usage: toothpictures <folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Neither QFile nor QImage::save creates folders, so the whole path has to exist before the
    // first write.
    QDir().mkpath(folder + QStringLiteral("/images/tooth"));
    QFile qrc(folder + QStringLiteral("/toothpictures.qrc"));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream out(&qrc);
    out << "<RCC>\n  <qresource prefix=\"/\">\n";
    for (int tooth : kTeeth) {
        for (bool selected : {false, true}) {
            // The name is relative to the resource file and serves as both disk path and entry;
            // with the prefix "/" tooth 11 becomes :/images/tooth/tooth_11_normal.png.
            const QString name = QStringLiteral("images/tooth/tooth_%1_%2.png")
                                     .arg(tooth)
                                     .arg(selected ? QStringLiteral("selected") : QStringLiteral("normal"));
            if (!picture(tooth, selected).save(folder + QLatin1Char('/') + name))
                return 1;
            out << "    <file>" << name << "</file>\n";
        }
    }
    out << "  </qresource>\n</RCC>\n";
    return out.status() == QTextStream::Ok ? 0 : 1;
}
