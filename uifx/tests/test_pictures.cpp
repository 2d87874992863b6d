#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <cmath>

namespace {

QString sourceDir() { return qEnvironmentVariable("KALVORA_SOURCE_DIR"); }
QString buildDir() { return qEnvironmentVariable("KALVORA_BUILD_DIR"); }

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Program sources (not tests, tools or build trees), path relative to the tree → text.
QMap<QString, QString> programSources()
{
    QMap<QString, QString> out;
    const QString root = sourceDir();
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    static const QRegularExpression skip(QStringLiteral("^(build[^/]*|\\.git)/|/(tests|tools)/"));
    while (it.hasNext()) {
        const QString rel = QDir(root).relativeFilePath(it.next());
        if (!skip.match(rel).hasMatch())
            out.insert(rel, readText(it.filePath()));
    }
    return out;
}

// Resource path → file on disk, from every .qrc of the tree and the generated tool pictures.
QMap<QString, QString> resourceFiles()
{
    QStringList qrcs;
    QDirIterator it(sourceDir(), {QStringLiteral("*.qrc")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(sourceDir()).relativeFilePath(it.next());
        if (!rel.startsWith(QLatin1String("build")) && !rel.contains(QLatin1String("/tests/")))
            qrcs << rel;
    }
    QMap<QString, QString> out;
    auto add = [&out](const QString& qrcPath, const QStringList& fileDirs) {
        QDomDocument doc;
        QFile f(qrcPath);
        if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
            return false;
        const QDomNodeList resources = doc.elementsByTagName(QStringLiteral("qresource"));
        for (int i = 0; i < resources.size(); ++i) {
            const QDomElement res = resources.at(i).toElement();
            QString prefix = res.attribute(QStringLiteral("prefix"), QStringLiteral("/"));
            if (!prefix.endsWith(QLatin1Char('/')))
                prefix += QLatin1Char('/');
            for (QDomElement e = res.firstChildElement(QStringLiteral("file")); !e.isNull();
                 e = e.nextSiblingElement(QStringLiteral("file"))) {
                const QString name = e.attribute(QStringLiteral("alias"), e.text());
                QString file;
                for (const QString& dir : fileDirs)
                    if (file.isEmpty() && QFile::exists(dir + QLatin1Char('/') + e.text()))
                        file = dir + QLatin1Char('/') + e.text();
                out.insert(QLatin1Char(':') + prefix + name, file);
            }
        }
        return true;
    };
    for (const QString& rel : qrcs) {
        const QString dir = QFileInfo(rel).path();
        // The skin's pictures are painted at build time beside its copy in resource-build/.
        QString built = dir;
        built.replace(QRegularExpression(QStringLiteral("^resource/")), QStringLiteral("resource-build/"));
        add(sourceDir() + QLatin1Char('/') + rel, {sourceDir() + QLatin1Char('/') + dir, buildDir() + QLatin1Char('/') + built});
    }
    const QString icons = buildDir() + QStringLiteral("/uifx/ui/icons");
    add(icons + QStringLiteral("/icons.qrc"), {icons});
    return out;
}

int inkPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) >= 128;
    return n;
}

double luminance(QRgb c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

// Share of the picture's ink that reaches 3:1 against the ground.
double readableShare(const QImage& image, QColor ground)
{
    int ink = 0;
    int readable = 0;
    const double lg = luminance(ground.rgb());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 192)   // the drawing's body, not its anti-aliased edge
                continue;
            const double a = qAlpha(p) / 255.0;
            auto mix = [a](int c, int g) { return int(c * a + g * (1 - a) + 0.5); };
            const QRgb over = qRgb(mix(qRed(p), ground.red()), mix(qGreen(p), ground.green()), mix(qBlue(p), ground.blue()));
            const double lp = luminance(over);
            const double ratio = (std::max(lp, lg) + 0.05) / (std::min(lp, lg) + 0.05);
            ++ink;
            readable += ratio >= 3.0;
        }
    return ink ? double(readable) / ink : 0.0;
}

// The background colour a rule of the skin gives the selector.
QColor skinGround(const QString& qss, const QString& selector)
{
    static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
    static const QRegularExpression bg(QStringLiteral("background-color:\\s*(#[0-9a-fA-F]{6})"));
    QString plain = qss;
    plain.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    for (auto it = rule.globalMatch(plain); it.hasNext();) {
        const auto m = it.next();
        QStringList selectors;
        for (const QString& s : m.captured(1).split(QLatin1Char(',')))
            selectors << s.simplified();
        if (selectors.contains(selector)) {
            const auto c = bg.match(m.captured(2));
            if (c.hasMatch())
                return QColor(c.captured(1));
        }
    }
    return QColor();
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT
private slots:
    void everyListedPictureLoads();
    void everyNameTheCodeAsksForLoads();
    void buttonsOfOneToolBarDiffer();
    void picturesReadOnTheSkinGrounds_data();
    void picturesReadOnTheSkinGrounds();
};

void TestPictures::everyListedPictureLoads()
{
    const auto files = resourceFiles();
    QVERIFY(files.contains(QStringLiteral(":/images/topicon/btn_zoom.png")));
    int pictures = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!it.key().endsWith(QLatin1String(".png")) && !it.key().endsWith(QLatin1String(".jpg")))
            continue;
        ++pictures;
        QVERIFY2(!it.value().isEmpty(), qPrintable(it.key() + QStringLiteral(": no file")));
        const QImage image(it.value());
        QVERIFY2(!image.isNull(), qPrintable(it.key()));
        QVERIFY2(inkPixels(image) > 0, qPrintable(it.key() + QStringLiteral(": empty")));
    }
    QVERIFY(pictures > 150);
}

void TestPictures::everyNameTheCodeAsksForLoads()
{
    const auto files = resourceFiles();
    static const QRegularExpression btn(QStringLiteral("\"(btn_[a-z0-9_]+)\""));
    static const QRegularExpression path(QStringLiteral("\"(:/[^\"%]+\\.(png|jpg))\""));
    static const QRegularExpression toolPicture(QStringLiteral("^:/images/(topicon|btn|ic|skin)/"));
    static const QRegularExpression url(QStringLiteral("url\\((:/[^)]+)\\)"));
    QStringList asked;
    const auto sources = programSources();
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        for (auto m = btn.globalMatch(it.value()); m.hasNext();) {
            const QString name = m.next().captured(1);
            asked << QStringLiteral(":/images/topicon/%1.png").arg(name)
                  << QStringLiteral(":/images/topicon/%1_disable.png").arg(name);
        }
        for (auto m = path.globalMatch(it.value()); m.hasNext();) {
            const QString p = m.next().captured(1);
            if (toolPicture.match(p).hasMatch())
                asked << p;
        }
    }
    const QString qss = readText(sourceDir() + QStringLiteral("/resource/theme/natural/skin.qss"));
    for (auto m = url.globalMatch(qss); m.hasNext();)
        asked << m.next().captured(1);
    // The skin's own buttons ask for these by object name; their pictures come through skin.qss.
    for (const char* name : {"btnCalendarBefore", "btnCalendarNext", "btnTextToolBold", "btnTextToolItalic",
                             "btnTextToolUnderline", "btnTextToolAlignLeft", "btnTextToolAlignCenter",
                             "btnTextToolAlignRight"})
        QVERIFY2(QRegularExpression(QStringLiteral("#%1\\s*\\{[^}]*qproperty-icon:").arg(QLatin1String(name)))
                     .match(qss).hasMatch(), name);
    asked.removeDuplicates();
    QVERIFY(asked.size() > 100);
    for (const QString& p : asked) {
        if (p.startsWith(QLatin1String(":/images/topicon/")) || p.startsWith(QLatin1String(":/images/skin/")))
            QVERIFY2(!QImage(p).isNull(), qPrintable(p + QStringLiteral(": not in the program's resources")));
        QVERIFY2(files.contains(p), qPrintable(p + QStringLiteral(": no resource file lists it")));
        QVERIFY2(inkPixels(QImage(files.value(p))) > 0, qPrintable(p));
    }
}

void TestPictures::buttonsOfOneToolBarDiffer()
{
    static const QRegularExpression btn(QStringLiteral("\"(btn_[a-z0-9_]+)\""));
    const auto sources = programSources();
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        QStringList names;
        for (auto m = btn.globalMatch(it.value()); m.hasNext();)
            names << m.next().captured(1);
        names.removeDuplicates();
        QMap<QByteArray, QString> seen;
        for (const QString& name : names) {
            const QImage image(QStringLiteral(":/images/topicon/%1.png").arg(name));
            QVERIFY2(!image.isNull(), qPrintable(name));
            const QByteArray key(reinterpret_cast<const char*>(image.convertToFormat(QImage::Format_ARGB32).constBits()),
                                 int(image.sizeInBytes()));
            QVERIFY2(!seen.contains(key),
                     qPrintable(QStringLiteral("%1: %2 and %3 look alike").arg(it.key(), seen.value(key), name)));
            seen.insert(key, name);
        }
    }
}

void TestPictures::picturesReadOnTheSkinGrounds_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("selector");
    QTest::newRow("tool bar") << "topicon" << "" << "#ToolBarContainer";
    QTest::newRow("tool bar hover") << "topicon" << "" << "#MainToolBar QToolButton:hover";
    QTest::newRow("tool bar pressed") << "topicon" << "" << "#MainToolBar QToolButton:pressed";
    QTest::newRow("tool bar checked") << "topicon" << "" << "#MainToolBar QToolButton:checked";
    QTest::newRow("tool bar disabled") << "topicon" << "_disable" << "#ToolBarContainer";
    QTest::newRow("button") << "skin" << "" << "QPushButton";
    QTest::newRow("button hover") << "skin" << "" << "QPushButton:hover";
    QTest::newRow("button pressed") << "skin" << "" << "QPushButton:pressed";
    QTest::newRow("text tool checked") << "skin" << "" << "#CEmailSendDialog #btnTextToolBold:checked";
    QTest::newRow("button disabled") << "skin" << "_disabled" << "QPushButton:disabled";
}

void TestPictures::picturesReadOnTheSkinGrounds()
{
    QFETCH(QString, folder);
    QFETCH(QString, suffix);
    QFETCH(QString, selector);
    const QColor ground = skinGround(readText(sourceDir() + QStringLiteral("/resource/theme/natural/skin.qss")), selector);
    QVERIFY2(ground.isValid(), qPrintable(selector));
    const auto files = resourceFiles();
    const QString prefix = QStringLiteral(":/images/%1/").arg(folder);
    static const QRegularExpression state(QStringLiteral("_disabled?\\.png$"));
    int checked = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!it.key().startsWith(prefix) || state.match(it.key()).hasMatch())
            continue;
        const QString name = it.key().chopped(4) + suffix + QStringLiteral(".png");
        const QImage image(files.value(name));
        QVERIFY2(!image.isNull(), qPrintable(name));
        // Most of the drawing must stand out; a small coloured accent may be lighter.
        const double share = readableShare(image.convertToFormat(QImage::Format_ARGB32), ground);
        QVERIFY2(share >= 0.5, qPrintable(QStringLiteral("%1 on %2: %3 of its ink reaches 3:1")
                                               .arg(name, ground.name()).arg(share)));
        ++checked;
    }
    QVERIFY(checked >= 8);
}

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
