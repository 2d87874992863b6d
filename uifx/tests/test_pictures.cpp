// The tool pictures: every picture the resource files list and the code asks
// for exists and is drawn, in every state; the tool bars as the program builds
// them under the skin show a readable picture per button in every state, no
// two alike.
#include "buttonpicture.h"
#include "canalysischarttoolbar.h"
#include "ccomparingtoolbar.h"
#include "cimageedittoolbar.h"
#include "cmorphingtoolbar.h"
#include "cpatientcharttoolbar.h"
#include "cpatientpracticetoolbar.h"
#include "csimulationtoolbar.h"
#include "cuifxgroupedtoolbar.h"
#include "cuifxtoolbuttonaction.h"
#include "cviewanalysistoolbar.h"
#include "ctestenvironment.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Checks the tool pictures in two ways: as files, and as drawn on real tool bars. The helpers
// gather the program sources and map each resource path to a file on disk, and the file tests look
// up in that map what the code and the skin ask for. Contrast is measured by laying a picture over
// the background colour that the skin gives a selector. The last test builds each tab's tool bars
// in a dressed window and compares the buttons as they appear. The source and build folders come
// from environment variables, which must be set before the run.
QString sourceDir() { return qEnvironmentVariable("KALVORA_SOURCE_DIR"); }
QString buildDir() { return qEnvironmentVariable("KALVORA_BUILD_DIR"); }

// A file that cannot be opened gives a null string, the same as an empty file to callers, so
// trouble shows up later as a missing match.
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
    // Skips top-level folders whose names start with "build", and tests or tools folders below the
    // top level: "uifx/tests/test_pictures.cpp" is left out, while a top-level file "build.cpp"
    // stays in because the pattern needs a slash.
    static const QRegularExpression skip(QStringLiteral("^(build[^/]*|\\.git)/|/(tests|tools)/"));
    while (it.hasNext()) {
        // The pattern is matched against the relative path; with the absolute one, a parent folder
        // named "tests" would exclude the whole tree.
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
    // Adds one .qrc to the map. A list that cannot be opened or parsed adds nothing, so its
    // pictures later count as not listed.
    auto add = [&out](const QString& qrcPath, const QStringList& fileDirs) {
        QDomDocument doc;
        QFile f(qrcPath);
        if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
            return false;
        const QDomNodeList resources = doc.elementsByTagName(QStringLiteral("qresource"));
        for (int i = 0; i < resources.size(); ++i) {
            const QDomElement res = resources.at(i).toElement();
            // A missing prefix means the root. The added slash keeps the joined path well formed:
            // "/images" and "a.png" give ":/images/a.png".
            QString prefix = res.attribute(QStringLiteral("prefix"), QStringLiteral("/"));
            if (!prefix.endsWith(QLatin1Char('/')))
                prefix += QLatin1Char('/');
            for (QDomElement e = res.firstChildElement(QStringLiteral("file")); !e.isNull();
                 e = e.nextSiblingElement(QStringLiteral("file"))) {
                // An alias replaces the name in the resource path only; the search on disk below
                // still uses the element's own text.
                const QString name = e.attribute(QStringLiteral("alias"), e.text());
                QString file;
                // The first folder that has the file wins, so the source folder goes before the
                // build folder. If none has it, the path stays empty and everyListedPictureLoads()
                // reports it.
                for (const QString& dir : fileDirs)
                    if (file.isEmpty() && QFile::exists(dir + QLatin1Char('/') + e.text()))
                        file = dir + QLatin1Char('/') + e.text();
                // A path listed twice keeps the entry added last, because insert() replaces the
                // earlier one.
                out.insert(QLatin1Char(':') + prefix + name, file);
            }
        }
        return true;
    };
    for (const QString& rel : qrcs) {
        const QString dir = QFileInfo(rel).path();
        // The skin's pictures are painted at build time beside its copy in resource-build/.
        QString built = dir;
        // "resource/theme/natural" becomes "resource-build/theme/natural"; a folder outside
        // resource/ is unchanged and is looked for under the same relative path in the build tree.
        built.replace(QRegularExpression(QStringLiteral("^resource/")), QStringLiteral("resource-build/"));
        add(sourceDir() + QLatin1Char('/') + rel, {sourceDir() + QLatin1Char('/') + dir, buildDir() + QLatin1Char('/') + built});
    }
    // These lists are generated into the build folder, where the scan of the source tree does not
    // pick them up.
    for (const char* generated : {"/uifx/ui/icons", "/resource-build/theme/natural/icons"}) {
        const QString icons = buildDir() + QLatin1String(generated);
        add(icons + QStringLiteral("/icons.qrc"), {icons});
    }
    return out;
}

// Counts pixels that are at least about half opaque, so a fully transparent picture has no ink
// even though it loads.
int inkPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) >= 128;
    return n;
}

// Relative luminance as WCAG defines it: each channel is made linear, then weighted by the eye's
// sensitivity. Black gives 0 and white gives 1.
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
            // Lays the pixel over the ground and rounds to the nearest integer: a black pixel of
            // alpha 192 on white gives 63 in each channel.
            auto mix = [a](int c, int g) { return int(c * a + g * (1 - a) + 0.5); };
            const QRgb over = qRgb(mix(qRed(p), ground.red()), mix(qGreen(p), ground.green()), mix(qBlue(p), ground.blue()));
            const double lp = luminance(over);
            // The lighter of the two goes on top, so the ratio is at least 1 and the same code
            // serves dark and light grounds.
            const double ratio = (std::max(lp, lg) + 0.05) / (std::min(lp, lg) + 0.05);
            ++ink;
            readable += ratio >= 3.0;
        }
    // A picture without ink gives 0, which fails the caller's threshold instead of dividing by
    // zero.
    return ink ? double(readable) / ink : 0.0;
}

// The background colour a rule of the skin gives the selector.
QColor skinGround(const QString& qss, const QString& selector)
{
    // Splits the style sheet into selector lists and bodies; it relies on rules not being nested.
    static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
    static const QRegularExpression bg(QStringLiteral("background-color:\\s*(#[0-9a-fA-F]{6})"));
    QString plain = qss;
    // Comments are removed first, since one standing before a rule would be captured as part of
    // its selector and spoil the match.
    plain.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    for (auto it = rule.globalMatch(plain); it.hasNext();) {
        const auto m = it.next();
        QStringList selectors;
        // A rule may list several selectors. simplified() folds line breaks and runs of blanks,
        // and the match is then exact, so "QPushButton" does not find "QPushButton:hover".
        for (const QString& s : m.captured(1).split(QLatin1Char(',')))
            selectors << s.simplified();
        if (selectors.contains(selector)) {
            const auto c = bg.match(m.captured(2));
            // The first matching rule with a six-digit hex colour decides. A matching rule without
            // one is passed over, and later rules are not weighed as a style engine would do.
            if (c.hasMatch())
                return QColor(c.captured(1));
        }
    }
    // An invalid colour tells the caller that no such rule was found.
    return QColor();
}

// Derives from whichever handler interface a tool bar asks for and swallows its events, so that
// one template serves the eight tool bar classes below.
template <class H>
class CIgnoredEvents : public H
{
public:
    void onToolBarItemChanged(CUIFXToolBarEx*, int, int, bool) override {}
};

// A tab's tool bars as the program builds them, by name.
std::unique_ptr<CUIFXToolBarContainer> makeToolBars(const QString& name, QWidget* parent)
{
    // The handlers are static because the tool bars are returned to the caller, and the handler
    // pointers passed to them must outlive this call.
    static CIgnoredEvents<CViewAnalysisToolBar::IEventHandler> view;
    static CIgnoredEvents<CAnalysisChartToolBar::IEventHandler> chart;
    static CIgnoredEvents<CPatientChartToolBar::IEventHandler> patientChart;
    static CIgnoredEvents<CImageEditToolBar::IEventHandler> edit;
    static CIgnoredEvents<CPatientPracticeToolBar::IEventHandler> patient;
    static CIgnoredEvents<CSimulationToolBar::IEventHandler> simulation;
    static CIgnoredEvents<CMorphingToolBar::IEventHandler> morphing;
    static CIgnoredEvents<CComparingToolBar::IEventHandler> comparing;
    const int all = 0x0fffffff;
    if (name == QLatin1String("view analysis"))
        return std::make_unique<CViewAnalysisToolBar>(&view, parent, all);
    if (name == QLatin1String("analysis chart")) {
        auto bars = std::make_unique<CAnalysisChartToolBar>(&chart, parent, all);
        bars->setPmsButtonVisible(true);
        return bars;
    }
    if (name == QLatin1String("patient chart"))
        return std::make_unique<CPatientChartToolBar>(&patientChart, parent, all);
    if (name == QLatin1String("image edit"))
        return std::make_unique<CImageEditToolBar>(&edit, parent, all);
    if (name == QLatin1String("patient") || name == QLatin1String("practice")) {
        auto bars = std::make_unique<CPatientPracticeToolBar>(&patient, parent, all);
        // Two tabs share one class; the mode, chosen by the tab's name, tells them apart.
        bars->setPracticeMode(name == QLatin1String("practice"));
        return bars;
    }
    if (name == QLatin1String("simulation")) {
        auto bars = std::make_unique<CSimulationToolBar>(&simulation, parent, all);
        bars->setFullSet(true);
        return bars;
    }
    if (name == QLatin1String("morphing"))
        return std::make_unique<CMorphingToolBar>(&morphing, parent, all);
    if (name == QLatin1String("comparing"))
        return std::make_unique<CComparingToolBar>(&comparing, parent, all);
    // An unknown name gives null, which the calling test catches before it uses the bars.
    return nullptr;
}

} // namespace

// The tests keep no shared members. Each one that needs the resource map or the sources gathers
// them afresh, so none depends on another having run.
class TestPictures : public QObject
{
    Q_OBJECT
private slots:
    void everyListedPictureLoads();
    void everyNameTheCodeAsksForLoads();
    void buttonsOfOneToolBarDiffer();
    void picturesReadOnTheSkinGrounds_data();
    void picturesReadOnTheSkinGrounds();
    void licenceBesideThePictures();
    void toolBarsAsTheSkinDrawsThem_data();
    void toolBarsAsTheSkinDrawsThem();
};

void TestPictures::everyListedPictureLoads()
{
    const auto files = resourceFiles();
    // A known path is checked first, so that a map left empty by a wrong folder fails here with a
    // clear cause.
    QVERIFY(files.contains(QStringLiteral(":/images/topicon/btn_zoom.png")));
    int pictures = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!it.key().endsWith(QLatin1String(".png")) && !it.key().endsWith(QLatin1String(".jpg")))
            continue;
        ++pictures;
        QVERIFY2(!it.value().isEmpty(), qPrintable(it.key() + QStringLiteral(": no file")));
        // This reads the file on disk, not the resource compiled into the test program.
        const QImage image(it.value());
        QVERIFY2(!image.isNull(), qPrintable(it.key()));
        QVERIFY2(inkPixels(image) > 0, qPrintable(it.key() + QStringLiteral(": empty")));
    }
    // The loop would pass without looking at a single picture; this floor makes sure that it had
    // enough to do.
    QVERIFY(pictures > 150);
}

void TestPictures::everyNameTheCodeAsksForLoads()
{
    const auto files = resourceFiles();
    // Finds button names written as complete string literals in the sources; a name put together
    // at run time is not seen.
    static const QRegularExpression btn(QStringLiteral("\"(btn_[a-z0-9_]+)\""));
    // The percent sign is excluded, so templates such as ":/images/topicon/%1.png" are not taken
    // for real paths.
    static const QRegularExpression path(QStringLiteral("\"(:/[^\"%]+\\.(png|jpg))\""));
    static const QRegularExpression toolPicture(QStringLiteral("^:/(images/(topicon|btn|ic)|theme/natural/images/tools)/"));
    static const QRegularExpression url(QStringLiteral("url\\((:/[^)]+)\\)"));
    QStringList asked;
    const auto sources = programSources();
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        for (auto m = btn.globalMatch(it.value()); m.hasNext();) {
            const QString name = m.next().captured(1);
            // One button name asks for two pictures: "btn_zoom" needs btn_zoom.png and
            // btn_zoom_disable.png.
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
    // The skin's own buttons ask for these by object name; their pictures, normal and disabled, come through skin.qss.
    for (const char* name : {"btnCalendarBefore", "btnCalendarNext", "btnTextToolBold", "btnTextToolItalic",
                             "btnTextToolUnderline", "btnTextToolAlignLeft", "btnTextToolAlignCenter",
                             "btnTextToolAlignRight"})
        QVERIFY2(QRegularExpression(QStringLiteral("#%1\\s*\\{[^}]*icon:[^}]*normal[^}]*disabled").arg(QLatin1String(name)))
                     .match(qss).hasMatch(), name);
    asked.removeDuplicates();
    QVERIFY(asked.size() > 100);
    for (const QString& p : asked) {
        // Pictures in this folder must also load through the resource system, which shows that
        // they are built into the running program; the others are checked through their files
        // only.
        if (p.startsWith(QLatin1String(":/images/topicon/")))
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
        // Names are grouped by source file, which stands in for one tool bar. Two buttons in
        // different files may therefore share a picture.
        QStringList names;
        for (auto m = btn.globalMatch(it.value()); m.hasNext();)
            names << m.next().captured(1);
        // Without this, a name used twice in one file would be reported as looking like itself.
        names.removeDuplicates();
        // Maps the picture's bytes to the name that first had them, so that a clash can report
        // both names.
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
    // Hover, pressed and checked rows have no suffix: they show the normal picture on another
    // ground. Only the disabled rows switch to a different picture.
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("selector");
    QTest::newRow("tool bar") << "topicon" << "" << "#ToolBarContainer";
    QTest::newRow("tool bar hover") << "topicon" << "" << "#MainToolBar QToolButton:hover";
    QTest::newRow("tool bar pressed") << "topicon" << "" << "#MainToolBar QToolButton:pressed";
    QTest::newRow("tool bar checked") << "topicon" << "" << "#MainToolBar QToolButton:checked";
    QTest::newRow("tool bar disabled") << "topicon" << "_disable" << "#ToolBarContainer";
    QTest::newRow("button") << "theme/natural/images/tools" << "" << "QPushButton";
    QTest::newRow("button hover") << "theme/natural/images/tools" << "" << "QPushButton:hover";
    QTest::newRow("button pressed") << "theme/natural/images/tools" << "" << "QPushButton:pressed";
    QTest::newRow("text tool checked") << "theme/natural/images/tools" << "" << "#CEmailSendDialog #btnTextToolBold:checked";
    // The two folders spell the state differently: "_disable" for the tool bar pictures and
    // "_disabled" for these.
    QTest::newRow("button disabled") << "theme/natural/images/tools" << "_disabled" << "QPushButton:disabled";
}

void TestPictures::picturesReadOnTheSkinGrounds()
{
    QFETCH(QString, folder);
    QFETCH(QString, suffix);
    QFETCH(QString, selector);
    const QColor ground = skinGround(readText(sourceDir() + QStringLiteral("/resource/theme/natural/skin.qss")), selector);
    // Without this check, a selector missing from the skin would have the pictures measured
    // against a meaningless colour.
    QVERIFY2(ground.isValid(), qPrintable(selector));
    const auto files = resourceFiles();
    // A folder with a slash is used as it is; a bare name is put under images/, so "topicon"
    // becomes ":/images/topicon/".
    const QString prefix = QStringLiteral(":/%1/").arg(folder.contains(QLatin1Char('/')) ? folder : QStringLiteral("images/") + folder);
    // The optional "d" covers both spellings of the disabled state.
    static const QRegularExpression state(QStringLiteral("_disabled?\\.png$"));
    int checked = 0;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // The loop walks the normal pictures only and derives the state's name from each, so a
        // normal picture without its disabled partner is found.
        if (!it.key().startsWith(prefix) || !it.key().endsWith(QLatin1String(".png")) || state.match(it.key()).hasMatch())
            continue;
        // chopped(4) drops ".png" so the suffix can go before it: "btn_zoom.png" becomes
        // "btn_zoom_disable.png". A name missing from the map yields an empty path, hence a null
        // image and a failure with that name.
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

void TestPictures::licenceBesideThePictures()
{
    const auto files = resourceFiles();
    QSet<QString> folders;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        if (it.key().endsWith(QLatin1String(".png")) && it.value().contains(QLatin1String("/icons/images/")))
            folders << it.key().section(QLatin1Char('/'), 0, -2);
    QVERIFY(folders.size() >= 4);
    const QString licence = readText(sourceDir() + QStringLiteral("/uifx/ui/resources/icons/BREEZE-COPYRIGHT"));
    QVERIFY(licence.contains(QLatin1String("License: LGPL-3+")));
    for (const QString& folder : qAsConst(folders)) {
        const QString name = folder + QStringLiteral("/BREEZE-COPYRIGHT");
        QVERIFY2(files.contains(name), qPrintable(name));
        // The copy in each resource folder must have the same text as the one in the source tree,
        // so a changed licence file has to reach all of them.
        QCOMPARE(readText(files.value(name)), licence);
    }
}

void TestPictures::toolBarsAsTheSkinDrawsThem_data()
{
    QTest::addColumn<QString>("tab");
    // The names must match those makeToolBars() compares with; any other spelling gives null there
    // and fails the row.
    for (const char* tab : {"view analysis", "analysis chart", "patient chart", "image edit", "patient", "practice",
                            "simulation", "morphing", "comparing"})
        QTest::newRow(tab) << QString::fromLatin1(tab);
}

void TestPictures::toolBarsAsTheSkinDrawsThem()
{
    QFETCH(QString, tab);
    QWidget window;
    QVERIFY(ktest::dressAsMainWindow(&window));
    window.resize(1920, 200);
    // The bars are a child of the window and also held by a unique_ptr. Declared after the window,
    // they are destroyed first and leave its child list, so the window does not delete them again.
    auto bars = makeToolBars(tab, &window);
    QVERIFY(bars);
    bars->reinitialize();
    bars->resize(window.size());
    window.show();
    // Showing only queues work; the pending layout and paint events have to run before buttons are
    // grabbed.
    QCoreApplication::processEvents();

    // The three fixed bars take slots 0 to 2, and a null one keeps its slot. The grouped bars
    // therefore start at index 3, and rows[i] belongs to groupIds[i - 3].
    QList<CUIFXToolBarEx*> rows = {bars->getFirstToolBar(), bars->getMainToolBar(), bars->getLastToolBar()};
    QList<int> groupIds;
    if (CUIFXGroupedToolBar* grouped = bars->getGroupedToolBar())
        groupIds = grouped->getToolBars().keys();
    for (int id : qAsConst(groupIds))
        rows << bars->getGroupedToolBar()->getToolBar(id);
    QMap<QString, QImage> seen; // tool tip → picture as drawn
    int buttons = 0;
    for (int i = 0; i < rows.size(); ++i) {
        CUIFXToolBarEx* bar = rows[i];
        if (!bar)
            continue;
        if (i >= 3) {
            // A grouped bar is made current before its buttons are examined, and the events are
            // processed so that the switch has taken effect.
            bars->getGroupedToolBar()->setCurrentToolBar(groupIds[i - 3]);
            QCoreApplication::processEvents();
        }
        for (QAction* action : bar->actions()) {
            auto* item = qobject_cast<CUIFXToolButtonAction*>(action);
            // Actions of another type, or ones without a tool button, leave this null and are
            // skipped along with the hidden ones.
            auto* button = item ? qobject_cast<QToolButton*>(bar->widgetForAction(item)) : nullptr;
            if (!button || !item->isVisible())
                continue;
            ++buttons;
            const QString tool = item->toolTip();
            // The drawing of a 32 px Breeze or own picture covers well over this.
            const int enough = button->iconSize().width() * button->iconSize().height() / 16;
            ktest::SButtonPicture normal;
            // An empty text means no fault in any state; the call also fills in the normal state's
            // picture, used for the comparison below.
            const QString fault = ktest::pictureFaultInStates(button, enough, &normal);
            QVERIFY2(fault.isEmpty(), qPrintable(tool + QStringLiteral(": ") + fault));
            // Two tools of one tab differ visibly, by a badge at least.
            for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
                const double share = ktest::differingShare(it.value(), normal.grab);
                // Buttons with the same tool tip count as the same tool and may look alike. Others
                // must differ in at least 2 percent as differingShare() measures it.
                QVERIFY2(it.key() == tool || share >= 0.02,
                         qPrintable(QStringLiteral("%1 and %2 look alike (%3)").arg(it.key(), tool).arg(share)));
            }
            seen.insert(tool, normal.grab);
        }
    }
    // Guards against a pass in which no button, or hardly any, was found to check.
    QVERIFY(buttons >= 3);
}

KALVORA_TEST_MAIN(TestPictures)
#include "test_pictures.moc"
