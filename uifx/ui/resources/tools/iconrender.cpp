// Renders the tool pictures named in icons.table from Breeze's SVGs or our own
// into PNGs and writes the resource file that lists them.
//   iconrender <table> <own svg folder> <breeze folder> <output folder> <group>...
// Only the rows of the named groups are rendered (each picture goes where its
// user loads it from: uifx's resources or the skin's).
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

namespace {

// One kind of picture: its resource prefix and folder, its size and its states
// (file suffix, ink; no ink keeps the drawing's colours).
struct SState {
    const char* suffix = nullptr;
    const char* ink = nullptr;
};
struct SGroup {
    const char* name = nullptr;
    // The prefix and the file's path relative to the output folder form the resource path: a skin
    // picture "save" is loaded as :/theme/natural/images/tools/save.png.
    const char* prefix = nullptr;
    const char* folder = nullptr;
    // Width and height in pixels, and also the size of drawing that breezeFile() looks for first.
    int size = 0;
    QVector<SState> states;
};

const QVector<SGroup>& groups()
{
    // Built once and never changed, because main keeps a pointer to a row while it works on a
    // table line.
    static const QVector<SGroup> rows = {
        {"topicon", "/", "images/topicon", 32, {{"", nullptr}, {"_disable", "#4f575c"}}},
        {"skin", "/theme/natural", "images/tools", 16, {{"", nullptr}, {"_disabled", "#4f575c"}}},
        {"btn", "/", "images/btn", 26, {{"_normal", nullptr}, {"_over", "#26805c"}, {"_pressed", "#1d664a"}}},
        {"ic48", "/", "images/ic", 48, {{"", nullptr}}},
        {"ic16", "/", "images/ic", 16, {{"", nullptr}}},
    };
    return rows;
}

// The order decides: breezeFile() stops at the first of these folders that has the icon, even when
// a later one holds a better size.
const char* const kContexts[] = {"actions", "status", "places", "devices", "mimetypes", "apps", "categories"};

// Breeze's drawing of the icon at the picture's size, else its largest plain drawing (the @2x
// folders are copies at another scale); "name@22" asks for the drawing of that size.
QString breezeFile(const QString& root, QString icon, int target)
{
    int only = 0;
    // "save@22" becomes the icon "save" with only = 22. A suffix that is no number gives 0, which
    // stands for no restriction.
    if (icon.contains(QLatin1Char('@'))) {
        only = icon.section(QLatin1Char('@'), 1).toInt();
        icon = icon.section(QLatin1Char('@'), 0, 0);
    }
    QString best;
    int bestSize = 0;
    for (const char* context : kContexts) {
        const QDir dir(root + QLatin1Char('/') + QLatin1String(context));
        for (const QString& sizeName : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool ok = false;
            // Names such as "22@2x" or "symbolic" are no plain numbers, so ok turns false and the
            // folder is skipped.
            const int size = sizeName.toInt(&ok);
            const QString file = dir.filePath(sizeName + QLatin1Char('/') + icon + QStringLiteral(".svg"));
            if (!ok || (only && size != only) || !QFile::exists(file))
                continue;
            if (size == target) {
                best = file;
                // Higher than a real folder size, so no later folder displaces the exact match.
                // With drawings of 16, 22 and 32, a target of 22 gives 22, though 32 is seen after
                // it; a target of 48 gives 32.
                bestSize = 1 << 20;
            } else if (size > bestSize) {
                best = file;
                bestSize = size;
            }
        }
        if (!best.isEmpty())
            return best;
    }
    return best;
}

// Qt SVG does not resolve the colour-scheme classes Breeze's "currentColor" relies on: put the colours in.
QByteArray resolveColours(QByteArray svg)
{
    const QString text = QString::fromUtf8(svg);
    // Captures the class name without its dot and a six-digit colour, as in ".ColorScheme-Text {
    // color:#232629; }". The colour has to be the first declaration of the rule.
    QRegularExpression classRule(QStringLiteral("\\.(ColorScheme-[A-Za-z]+)\\s*\\{\\s*color:\\s*(#[0-9a-fA-F]{6})"));
    QMap<QString, QString> colours;
    for (auto it = classRule.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        colours.insert(m.captured(1), m.captured(2));
    }
    QString out = text;
    QRegularExpression element(QStringLiteral("<[^<>]*class=\"(ColorScheme-[A-Za-z]+)\"[^<>]*>"));
    // Match positions refer to the unchanged text, while out changes length with each replacement.
    // The offset sums those changes: "currentColor" has 12 characters and "#232629" has 7, so one
    // replacement moves what follows by -5.
    int offset = 0;
    for (auto it = element.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        QString tag = m.captured(0);
        const QString colour = colours.value(m.captured(1), QStringLiteral("#232629"));
        tag.replace(QStringLiteral("currentColor"), colour);
        out.replace(m.capturedStart(0) + offset, m.capturedLength(0), tag);
        offset += tag.size() - m.capturedLength(0);
    }
    // Covers elements that carry no such class themselves. It has to run last, since it would
    // otherwise overwrite the places that need the colour of their class.
    out.replace(QStringLiteral("currentColor"), QStringLiteral("#232629"));
    return out.toUtf8();
}

QImage render(const QByteArray& svg, int size, const char* ink)
{
    QSvgRenderer renderer(svg);
    // The null image is the sign of failure that main checks for before saving.
    if (!renderer.isValid())
        return QImage();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. They must be transparent first, or leftovers would show
    // around the drawing and be inked below.
    image.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the next one opens, as an image can have only
        // one active painter.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    if (ink) {
        QPainter painter(&image);
        // SourceIn takes the colour from the ink and the coverage from the drawing: an opaque
        // pixel becomes full ink, a half-transparent one half ink, and an empty one stays empty.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), QColor(QLatin1String(ink)));
    }
    return image;
}

// Resource prefix → files under it.
bool writeQrc(const QString& path, const QMap<QString, QStringList>& files)
{
    // The text goes to a temporary file that replaces the target only in commit(), so a failed
    // write leaves an earlier resource file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    out << "<RCC>\n";
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        out << "    <qresource prefix=\"" << it.key() << "\">\n";
        for (const QString& f : it.value())
            out << "        <file>" << f << "</file>\n";
        out << "    </qresource>\n";
    }
    out << "</RCC>\n";
    // Moves the stream's buffered text into the file; commit() has to come after it.
    out.flush();
    return file.commit();
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name, four paths and at least one group make six. Exit code 2 means wrong usage,
    // 1 a failure during the work.
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: iconrender <table> <own svg folder> <breeze folder> <output folder> <group>...\n");
        return 2;
    }
    const QStringList wanted = args.mid(5);
    QFile table(args[1]);
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    const QDir own(args[2]);
    const QDir out(args[4]);
    QMap<QString, QStringList> files;
    int failures = 0;
    int lineNo = 0;
    while (!table.atEnd()) {
        ++lineNo;
        // Text from '#' on is dropped, so a remark may follow a row. Blank lines are counted too,
        // which keeps lineNo right for the messages.
        const QString line = QString::fromUtf8(table.readLine()).section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList cols = line.split(QRegularExpression(QStringLiteral("\\s+")));
        const SGroup* group = nullptr;
        for (const SGroup& g : groups())
            if (cols.value(0) == QLatin1String(g.name))
                group = &g;
        // A bad row is counted and skipped, so one run reports all of them. This comes before the
        // group filter, so rows of groups that were not asked for are checked as well.
        if (!group || cols.size() != 3) {
            std::fprintf(stderr, "%s:%d: expected <group> <picture> <source>\n", qPrintable(args[1]), lineNo);
            ++failures;
            continue;
        }
        if (!wanted.contains(QLatin1String(group->name)))
            continue;
        const QString& source = cols[2];
        // "own:" is cut off and the rest is a path in our own folder, extension included; other
        // sources are Breeze icon names without one.
        const QString file = source.startsWith(QLatin1String("own:")) ? own.filePath(source.mid(4))
                                                                        : breezeFile(args[3], source, group->size);
        QFile svgFile(file);
        if (file.isEmpty() || !svgFile.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s:%d: no drawing for %s\n", qPrintable(args[1]), lineNo, qPrintable(source));
            ++failures;
            continue;
        }
        const QByteArray svg = resolveColours(svgFile.readAll());
        out.mkpath(QLatin1String(group->folder));
        for (const SState& state : group->states) {
            const QString rel = QStringLiteral("%1/%2%3.png").arg(QLatin1String(group->folder), cols[1],
                                                                  QLatin1String(state.suffix));
            const QImage image = render(svg, group->size, state.ink);
            if (image.isNull() || !image.save(out.filePath(rel))) {
                std::fprintf(stderr, "%s:%d: cannot render %s\n", qPrintable(args[1]), lineNo, qPrintable(rel));
                ++failures;
                continue;
            }
            // Only pictures that were saved are listed, so the resource file names none that
            // failed.
            files[QLatin1String(group->prefix)] << rel;
        }
    }
    // Breeze's licence beside the pictures it gave, in every folder of them.
    const QString licence = own.filePath(QStringLiteral("BREEZE-COPYRIGHT"));
    for (const SGroup& g : groups()) {
        if (!wanted.contains(QLatin1String(g.name)))
            continue;
        const QString rel = QLatin1String(g.folder) + QStringLiteral("/BREEZE-COPYRIGHT");
        QStringList& listed = files[QLatin1String(g.prefix)];
        // ic48 and ic16 share prefix and folder; the second of them finds the licence already
        // listed.
        if (listed.contains(rel))
            continue;
        // QFile::copy() does not overwrite, so the copy of an earlier run has to go first.
        QFile::remove(out.filePath(rel));
        if (!QFile::copy(licence, out.filePath(rel))) {
            std::fprintf(stderr, "cannot copy %s to %s\n", qPrintable(licence), qPrintable(out.filePath(rel)));
            return 1;
        }
        listed << rel;
    }
    // Written even when rows failed; the exit code still reports them.
    if (!writeQrc(out.filePath(QStringLiteral("icons.qrc")), files)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(QStringLiteral("icons.qrc"))));
        return 1;
    }
    return failures ? 1 : 0;
}
