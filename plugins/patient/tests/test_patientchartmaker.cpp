// Chart documents made into page items and built back from them, and a
// stored chart file written again with only what changed on the pages.

#include "cchartitemlabel.h"
#include "cchartitemlinedraw.h"
#include "cchartitemtextbox.h"
#include "cchartitemtoothcode.h"
#include "cchartmanager.h"
#include "cchartpage.h"
#include "cchartview.h"
#include "chistoryinforeader.h"
#include "ckeptchart.h"
#include "cpatientchartmaker.h"
#include "ctreatmentinforeader.h"
#include "patientchartitems.h"
#include "ctestenvironment.h"

#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "spatientdisplayinfo.h"

#include <QBuffer>
#include <QCheckBox>
#include <QTextCursor>
#include <QtTest>

#include <memory>

using namespace kalvora;

namespace {

// Holds the chart type and info from construction on and supplies plain pages, so that a chart
// maker can run without the application's own manager.
class CTestPatientManager : public CChartManager
{
public:
    CTestPatientManager(int type, CPatientChartInfo* info)
    {
        setChartType(type);
        setChartInfo(info);
    }
    // The page is built with the view the manager has at that moment, so setView() has to come
    // before the first page is made. SSetup sees to that.
    CChartPage* createPage() override
    {
        auto* page = new CChartPage(this, view());
        appendPage(page);
        return page;
    }
};

// Lengths are in millimetres. Labels made here share the left edge and the size 60 by 6, so a test
// that needs them apart has to give different tops.
SChartLabel label(const QString& content, int type, float top = 0)
{
    SChartLabel record;
    record.content = content;
    record.itemType = float(type);
    record.left = 0;
    record.top = top;
    record.width = 60;
    record.height = 6;
    return record;
}

// Paper, header and footer shared by the round-trip tests. They rely on its numbers: three header
// labels, a top margin of 10 and the name "Template" are checked again after the chart is built
// back.
void outerPart(CPatientChartInfo* info)
{
    SPaperSetting paper;
    paper.paperSize = QStringLiteral("A4");
    paper.orientation = QStringLiteral("Portrait");
    paper.marginTop = 10;
    paper.marginLeft = 10;
    paper.marginBottom = 10;
    paper.marginRight = 10;
    paper.headerHeight = 40;
    paper.footerHeight = 15;
    info->setPaperSetting(paper);
    info->setName(QStringLiteral("Template"));
    info->getHeader()->labels = {label(QStringLiteral("Name:"), 0), label(QString(), 2)};
    SChartLabel logo = label(QString(), 27, 10);
    info->getHeader()->labels.append(logo);
    info->getFooter()->labels = {label(QStringLiteral("Footer text"), 0)};
    // The line has a length of 180 but no thickness, which is the case historyPages() uses to see
    // that no footer line is drawn.
    info->getFooter()->line.strokeThickness = 0;
    info->getFooter()->line.x2 = 180;
}

// Matches by dynamic_cast, so derived types are found too: asking for CChartItemTextBox also
// returns labels, which callers filter out when they want the plain box. Items inside groups are
// included, since the scene lists children as well. The lowest item comes first.
template <class T>
QList<T*> itemsOf(CChartPage* page)
{
    QList<T*> found;
    for (QGraphicsItem* item : page->items(Qt::AscendingOrder)) {
        if (auto* typed = dynamic_cast<T*>(item))
            found << typed;
    }
    return found;
}

// One manager with its view and the settings both draw on. The common store gets the settings
// before the manager exists. The store holds one pointer for the whole process, so with two setups
// alive it refers to the settings of the one made last.
struct SSetup
{
    CSettingData settings {nullptr};
    std::unique_ptr<CTestPatientManager> manager;
    std::unique_ptr<CChartView> view;
    SSetup(int type, CPatientChartInfo* info)
    {
        // Differs from the "DejaVu Sans" named in the stored charts, so a test can tell whether a
        // family came from the environment or from elsewhere.
        settings.getSharingSettingData()->getEnvironment()->setFont(QStringLiteral("DejaVu Serif"));
        CCommonstore::getInstance().setSettingData(&settings);
        manager.reset(new CTestPatientManager(type, info));
        view.reset(new CChartView);
        manager->setView(view.get());
    }
    // Left to themselves the members would go in reverse order, the view before the manager that
    // points to it. The body drops the manager first, then the view, and empties the store last,
    // while the settings are still alive.
    ~SSetup()
    {
        manager.reset();
        view.reset();
        CCommonstore::getInstance().setSettingData(nullptr);
    }
};

// Indents of four blanks as tabs, as the chart writer indents.
QString tabbed(const char* text)
{
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        int blanks = 0;
        while (blanks < line.size() && line.at(blanks) == QLatin1Char(' '))
            ++blanks;
        // Whole groups of four become tabs and the rest stay blanks: ten blanks give 10 / 4 = 2
        // tabs, and mid(8) keeps the other two.
        line = QString(blanks / 4, QLatin1Char('\t')) + line.mid(blanks / 4 * 4);
    }
    return lines.join(QLatin1Char('\n'));
}

// A stored questionnaire: its labels with or without their own font size,
// its two blocks in either order, a page's label after the blocks, a second
// page, numbers not as the writer writes them and a modified date.
QString storedHistory(bool fontSizes, bool consentFirst)
{
    // The eight leading blanks become two tabs, the depth of an element in PageContent. The text
    // ends without a line break, because the file around it supplies one. {fs} stays in place
    // until the blocks have been put in.
    const QString teeth = tabbed(R"(        <Block Name="Teeth" IsVisible="true" Left="0" Top="10">
            <Label Content="Teeth with pain:"{fs} ItemType="0" Left="0" Top="0" Width="60" Height="6"/>
            <Label Content="" ItemType="33" Left="60" Top="0" Width="100" Height="6"/>
            <Button Content="+" Left="165" Top="0" Width="8" Height="6"/>
            <Lines LineStyle="1" Stroke="#000000" StrokeOpacity="1" StrokeThickness="0.3">
                <Points>60,6 160,6</Points>
            </Lines>
        </Block>)");
    // This block lies lower on the page, at 40 against 10, so writing it first gives a file whose
    // order differs from the order on the page. The captions "Yes" and "No" must stay unique in
    // the chart, as SStored::box() finds a box by its caption.
    const QString consent = tabbed(R"(        <Block Name="Consent" IsVisible="true" Left="0" Top="40">
            <Label Content="I agree to the treatment plan"{fs} ItemType="0" Left="0" Top="0" Width="90" Height="6"/>
            <CheckBox Content="Yes" IsChecked="false" Left="95" Top="0" Width="20" Height="6"/>
            <CheckBox Content="No" IsChecked="false" Left="120" Top="0" Width="20" Height="6"/>
        </Block>)");
    // Page content has 10pt and the footer 8pt, so a label without a size shows which of the two
    // it took. Numbers stand as "0" or "15" where a changed one is written like "25.400"; a number
    // that was needlessly rewritten would show up in a line comparison.
    QString file = tabbed(R"(<?xml version="1.0" encoding="UTF-8"?>
<HistoryChart Name="Questions" Version="1" Locale="en">
    <PaperSetting PaperSize="A4" Orientation="Portrait" MarginTop="15" MarginBottom="15" MarginLeft="15" MarginRight="15" HeaderHeight="24" FooterHeight="12"/>
    <Header FontFamily="DejaVu Sans" FontSize="9pt" HorizontalAlignment="Left" VerticalAlignment="">
        <Label Content="Medical History" FontSize="13pt" ItemType="0" Left="0" Top="0" Width="55" Height="8"/>
        <Label Content="2024-03-01" ItemType="43" Left="120" Top="0" Width="40" Height="8"/>
    </Header>
    <Footer FontFamily="DejaVu Sans" FontSize="8pt" HorizontalAlignment="Left" VerticalAlignment="">
        <Line LineStyle="1" Stroke="#1f4e79" StrokeOpacity="1" StrokeThickness="0.5" X1="0" Y1="0" X2="180" Y2="0"/>
        <Label FontSize="8pt" ItemType="30" Left="160" Top="2" Width="20" Height="5"/>
    </Footer>
    <PageContent FontFamily="DejaVu Sans" FontSize="10pt" HorizontalAlignment="Left" VerticalAlignment="">
        <Label Content="Please answer every question."{fs} FontStyle="Italic" ItemType="0" Left="0" Top="0" Width="120" Height="6"/>
{blocks}
        <Label Content="Thank you."{fs} ItemType="0" Left="0" Top="80" Width="60" Height="6"/>
        <PageBreak/>
        <TextBox Name="notes" Content="" Left="0" Top="0" Width="120" Height="20"/>
    </PageContent>
</HistoryChart>
)");
    // Has to run before {fs} is replaced, since the blocks bring their own {fs} marks into the
    // file.
    file.replace(QStringLiteral("{blocks}"), consentFirst ? consent + QLatin1Char('\n') + teeth
                                                          : teeth + QLatin1Char('\n') + consent);
    // The blank belongs to the replacement, so leaving the size out does not leave a double blank
    // in the tag.
    file.replace(QStringLiteral("{fs}"), fontSizes ? QStringLiteral(" FontSize=\"10pt\"") : QString());
    return file;
}

// Carries what a plain rewrite could easily lose: a comment, a CDATA section, empty attributes and
// a footer without children. Tests find their places in it by text, so "<Annotations>", the
// "Modified:" caption and the date label of type 43 must each stay unique.
QString storedTreatment()
{
    return tabbed(R"(<?xml version="1.0" encoding="UTF-8"?>
<TreatmentChart Name="Plan" Version="1" Locale="en">
    <PaperSetting PaperSize="A4" Orientation="Portrait" MarginTop="15" MarginBottom="15" MarginLeft="15" MarginRight="15" HeaderHeight="24" FooterHeight="12"/>
    <Header FontFamily="DejaVu Sans" FontSize="9pt" HorizontalAlignment="" VerticalAlignment="">
        <Label Content="Treatment plan" ItemType="0" Left="0" Top="0" Width="60" Height="8"/>
    </Header>
    <Footer FontFamily="" FontSize="" HorizontalAlignment="Left" VerticalAlignment=""/>
    <PageContent FontFamily="DejaVu Sans" FontSize="10pt" HorizontalAlignment="" VerticalAlignment="">
        <!-- Patient Information -->
        <Label Content="Modified:" ItemType="0" Left="0" Top="0" Width="30" Height="6"/>
        <Label Content="2024-03-01" ItemType="43" Left="30" Top="0" Width="40" Height="6"/>
        <ToothBox Left="0" Top="10" Width="120" Height="60">
            <SelectedToothCode>11</SelectedToothCode>
        </ToothBox>
        <TextBox PlaceholderText="Notes" Left="0" Top="80" Width="100" Height="20"><![CDATA[<p>Upper arch first</p>]]></TextBox>
        <Annotations>
            <Lines LineStyle="1" Stroke="#ff0000" StrokeOpacity="1" StrokeThickness="1">
                <Points>0,100 50,120</Points>
            </Lines>
        </Annotations>
    </PageContent>
</TreatmentChart>
)");
}

// The lines only in `before` ("-") and only in `after` ("+"), in order.
QStringList lineDiff(const QString& before, const QString& after)
{
    // An empty string splits into one empty line, not none. Comparing a file with an empty save
    // therefore lists its lines as removed, and a save that stored nothing cannot pass for an
    // equal one.
    const QStringList a = before.split(QLatin1Char('\n'));
    const QStringList b = after.split(QLatin1Char('\n'));
    // common[i][j] is the length of the longest run of shared lines, gaps allowed, between a from
    // i on and b from j on. The extra row and column of zeros stand for a used-up side, so the
    // fill can start at the last lines and look one further.
    QVector<QVector<int>> common(a.size() + 1, QVector<int>(b.size() + 1, 0));
    for (int i = a.size() - 1; i >= 0; --i)
        for (int j = b.size() - 1; j >= 0; --j)
            common[i][j] = a.at(i) == b.at(j) ? common[i + 1][j + 1] + 1 : qMax(common[i + 1][j], common[i][j + 1]);
    QStringList diff;
    int i = 0;
    int j = 0;
    // Walks both texts, dropping the side that keeps more shared lines ahead. On a tie the old
    // line goes first, so a changed line comes out as "-" then "+": a, b, c against a, x, c gives
    // "-b", "+x". Callers rely on that order when they read diff.at(0) and diff.at(1).
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a.at(i) == b.at(j)) {
            ++i;
            ++j;
        } else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) {
            diff << QLatin1Char('-') + a.at(i++);
        } else {
            diff << QLatin1Char('+') + b.at(j++);
        }
    }
    return diff;
}

// Uses the same date format as the charts' modified date, so the result can be put straight into
// an expected file.
QString today()
{
    return dateToString(currentDate(), getDateFormat());
}

// A stored chart read and made into the pages, kept as read.
struct SStored
{
    // The order of the members matters: they are destroyed from the last to the first, so the kept
    // chart and the manager with its pages go before the info they were made from.
    std::unique_ptr<CPatientChartInfo> info;
    std::unique_ptr<SSetup> setup;
    CKeptChart kept;
    QString file;

    // Takes the same way as opening a chart: the text is read into an info, the info is made into
    // pages, and pages and bytes are kept together as the state that later saves are compared
    // with.
    SStored(int kind, const QString& text)
        : file(text)
    {
        QByteArray bytes = text.toUtf8();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        if (kind == eHistoryChart) {
            // The typed pointer is there for the reader; the unique_ptr next to it owns the object
            // through the base class.
            auto* history = new CHistoryInfo;
            info.reset(history);
            CHistoryInfoReader(history).read(&buffer);
        } else {
            auto* treatment = new CTreatmentInfo;
            info.reset(treatment);
            CTreatmentInfoReader(treatment).read(&buffer);
        }
        setup.reset(new SSetup(kind, info.get()));
        CPatientChartMaker(setup->manager.get()).makeChart(info.get(), false);
        // Comes after makeChart(), so that the manager handed over already has its pages. The
        // bytes are those the reader was given, not a chart written anew.
        kept.keep(setup->manager.get(), bytes);
    }
    CChartManager* manager() const { return setup->manager.get(); }
    // The file a save would store now; empty when nothing is to be stored.
    QString saved()
    {
        QByteArray bytes;
        // Plays a server that accepts the file. An accepted save becomes the new starting point,
        // so each call reports changes since the call before and is not a harmless look: calling
        // it twice in a row gives an empty string the second time.
        const EStoreResult result = kept.save(manager(), [&bytes](const QByteArray& file) {
            bytes = file;
            return EStoreResult::eStored;
        });
        return result == EStoreResult::eStored ? QString::fromUtf8(bytes) : QString();
    }
    template <class T>
    QList<T*> items() const
    {
        // Goes through the pages in order, and within a page from the lowest item up.
        QList<T*> found;
        for (int i = 0; i < manager()->pageCount(); ++i)
            found << itemsOf<T>(manager()->page(i));
        return found;
    }
    // Returns the first check box with that caption on any page, or null, which callers check
    // before clicking. The box still belongs to its proxy.
    QCheckBox* box(const QString& caption) const
    {
        for (CChartItemWidgetProxy* proxy : items<CChartItemWidgetProxy>()) {
            auto* check = qobject_cast<QCheckBox*>(proxy->widget());
            if (check && check->text() == caption)
                return check;
        }
        return nullptr;
    }
};

} // namespace

// The first three tests start from info filled in code and build it back with takeChartInfo(). The
// stored-chart tests start from file text in an SStored, change items on the pages and compare the
// saved text line by line. The merge tests open the same text in two SStored windows and merge one
// onto the other's save.
class TestPatientChartMaker : public QObject
{
    Q_OBJECT
private slots:
    void historyPages();
    void treatmentRoundTrip();
    void historyDrawingsKept();
    void storedChartWritesOnlyTheChange_data();
    void storedChartWritesOnlyTheChange();
    void storedChartItemsAddedAndRemoved();
    void mergedChartKeepsUnknownElements_data();
    void mergedChartKeepsUnknownElements();
    void mergedChartAsksOnlyWhereBothChanged_data();
    void mergedChartAsksOnlyWhereBothChanged();
};

// Makes a two-page history chart from info, checks the items on the pages, then builds the info
// back and checks that each record returns to the list it came from.
void TestPatientChartMaker::historyPages()
{
    CHistoryInfo info;
    outerPart(&info);
    CHistoryContent* content = info.getContent();
    SHistoryBlock block;
    block.m_strName = QStringLiteral("Allergies");
    block.m_bVisible = true;
    block.m_fLeft = 5;
    block.m_fTop = 10;
    SHistoryCheckBox check;
    check.m_strContent = QStringLiteral("Penicillin");
    check.m_bChecked = true;
    check.width = 40;
    check.height = 6;
    block.m_vecCheckBox.append(check);
    block.m_vecLabel.append(label(QStringLiteral("Any allergies?"), 0));
    SHistoryLine rule;
    rule.m_nLineStyle = 1;
    rule.m_strStroke = QStringLiteral("#000000");
    rule.m_fStrokeOpacity = 1;
    rule.m_fStrokeThickness = 0.3f;
    // One polyline of two points, each written as "x,y" and relative to the block.
    rule.m_vecPoints.append({QStringLiteral("0,8"), QStringLiteral("40,8")});
    block.m_vecLine.append(rule);
    content->getCurrentPage()->m_vecBlock.append(block);
    SHistoryTextBox field;
    field.m_strContent = QStringLiteral("note");
    field.width = 50;
    field.height = 10;
    // Red and style 3 are given so that the checks for black and a solid line show the record
    // being overruled, not merely a default.
    field.stroke = QStringLiteral("#ff0000");
    field.lineStyle = 3;
    content->getCurrentPage()->m_vecTextBox.append(field);
    content->addPage();
    // Moves on to the page just added, so that the label "Second" goes there and not onto the
    // first page.
    content->nextPage();
    content->getCurrentPage()->m_vecLabel.append(label(QStringLiteral("Second"), 0));

    SSetup setup(eHistoryChart, &info);
    CPatientChartMaker maker(setup.manager.get());
    maker.makeChart(&info, true);
    QCOMPARE(setup.manager->pageCount(), 2);
    for (int p = 0; p < 2; ++p) {
        CChartPage* page = setup.manager->page(p);
        // The header has to be repeated in full on both pages, so its three labels are counted for
        // each page.
        int header = 0;
        for (CChartItemLabel* item : itemsOf<CChartItemLabel>(page)) {
            if (item->getSection() == CChartItem::eSectionHeader)
                ++header;
        }
        QCOMPARE(header, 3);
        // A footer line of thickness 0 is not drawn.
        for (CChartItemLineDraw* line : itemsOf<CChartItemLineDraw>(page))
            QVERIFY(line->getSection() != CChartItem::eSectionFooter);
    }
    // The clinic logo keeps its own font family; the others take the environment's.
    CChartPage* first = setup.manager->page(0);
    // charFormat() describes the character before the cursor, so the cursor first steps over one
    // character to read the format of the first.
    auto familyOf = [](CChartItemLabel* item) {
        QTextCursor cursor(item->document());
        cursor.movePosition(QTextCursor::NextCharacter);
        return cursor.charFormat().fontFamily();
    };
    for (CChartItemLabel* item : itemsOf<CChartItemLabel>(first)) {
        if (item->labelType() == 27)
            QVERIFY(!familyOf(item).contains(QLatin1String("Serif")));
        else if (item->toPlainText() == QLatin1String("Name:"))
            QCOMPARE(familyOf(item), QStringLiteral("DejaVu Serif"));
    }
    // The history page text box: black, solid, one pixel, whatever the record says.
    const QList<CChartItemTextBox*> boxes = itemsOf<CChartItemTextBox>(first);
    // A label is a text box too by inheritance, so labels are skipped to reach the one plain box
    // on the page.
    CChartItemTextBox* box = nullptr;
    for (CChartItemTextBox* candidate : boxes) {
        if (!dynamic_cast<CChartItemLabel*>(candidate))
            box = candidate;
    }
    QVERIFY(box);
    QCOMPARE(box->getBorderColor(), QColor(Qt::black));
    QCOMPARE(box->getBorderStyle(), int(Qt::SolidLine));
    QCOMPARE(box->getBorderWidth(), 1.0);
    // The block: a group with its check box.
    const QList<CChartItemGroup*> groups = itemsOf<CChartItemGroup>(first);
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups.at(0)->m_strBlockName, QStringLiteral("Allergies"));
    const QList<CChartItemWidgetProxy*> proxies = itemsOf<CChartItemWidgetProxy>(first);
    QCOMPARE(proxies.size(), 1);
    QVERIFY(qobject_cast<QCheckBox*>(proxies.at(0)->widget())->isChecked());
    // The second page's content starts 15 mm below the top margin.
    CChartPage* second = setup.manager->page(1);
    CChartItemLabel* secondLabel = nullptr;
    for (CChartItemLabel* item : itemsOf<CChartItemLabel>(second)) {
        if (item->toPlainText() == QLatin1String("Second"))
            secondLabel = item;
    }
    QVERIFY(secondLabel);
    // 10 is the top margin from outerPart(), and the sum in millimetres becomes pixels by dpi /
    // 25.4. At 96 dots per inch, 25 mm are about 94.5 pixels; one pixel of difference is allowed.
    const double expected = second->pageRect().top() + (10 + 15) * setup.manager->dpiY() / 25.4;
    QVERIFY(qAbs(secondLabel->getRect().top() - expected) < 1.0);

    // Built back: two pages, the block and its check box, the page's text box and label.
    std::unique_ptr<CPatientChartInfo> back(maker.takeChartInfo());
    auto* history = dynamic_cast<CHistoryInfo*>(back.get());
    QVERIFY(history);
    QCOMPARE(history->getName(), QStringLiteral("Template"));
    QCOMPARE(history->getContent()->m_vecPage.size(), 2);
    const SHistoryPage& page0 = history->getContent()->m_vecPage.at(0);
    QCOMPARE(page0.m_vecBlock.size(), 1);
    QCOMPARE(page0.m_vecBlock.at(0).m_vecCheckBox.size(), 1);
    QVERIFY(page0.m_vecBlock.at(0).m_vecCheckBox.at(0).m_bChecked);
    // Positions went from millimetres to scene units and back, so they are compared within 0.05
    // and not exactly.
    QVERIFY(qAbs(page0.m_vecBlock.at(0).m_fLeft - 5) < 0.05);
    QCOMPARE(page0.m_vecTextBox.size(), 1);
    // What belongs to a block is saved with the block only.
    QCOMPARE(page0.m_vecBlock.at(0).m_vecLabel.size(), 1);
    QCOMPARE(page0.m_vecBlock.at(0).m_vecLine.size(), 1);
    QVERIFY(page0.m_vecLabel.isEmpty());
    QVERIFY(page0.m_vecLine.isEmpty());
    QCOMPARE(history->getContent()->m_vecPage.at(1).m_vecLabel.size(), 1);
    // The 15 mm added when the second page was made are taken off again, so the label returns to 0
    // and does not wander down with each save.
    QVERIFY(qAbs(history->getContent()->m_vecPage.at(1).m_vecLabel.at(0).top) < 0.05);
}

// Sends tooth codes, annotations, a category box and a label through the pages and back, together
// with records that are dropped on the way.
void TestPatientChartMaker::treatmentRoundTrip()
{
    CTreatmentInfo info;
    outerPart(&info);
    CTreatmentContent* content = info.getContent();
    SToothBox teeth;
    teeth.width = 120;
    teeth.height = 60;
    teeth.m_vecSelectedToothCode = {11, 48};
    // "18_3" becomes the number 3 * 100 + 18 = 318 on the item. "bad" does not follow the pattern
    // and is dropped, so it appears neither on the page nor in the saved info.
    teeth.m_vecSelectedOcclusionToothCode = {QStringLiteral("18_3"), QStringLiteral("bad")};
    content->m_vecToothBox.append(teeth);
    SAnnoPath three;
    // This line has one point too many to be drawn. As saving works from the items on the page, it
    // is absent from the info built back as well.
    three.m_listPoints = QStringList {"0,0", "10,10", "20,0"};
    content->m_annotations.m_vecLine.append(three);
    SAnnoPath two;
    two.m_listPoints = QStringList {"0,0", "10,10"};
    two.stroke = QStringLiteral("#ff0000");
    content->m_annotations.m_vecLine.append(two);
    SChartBox rectangle;
    rectangle.left = 20;
    rectangle.top = 30;
    rectangle.width = 40;
    rectangle.height = 20;
    content->m_annotations.m_vecRectangle.append(rectangle);
    STreatmentCategoryBox category;
    category.m_strCategory1 = QStringLiteral("Ortho");
    category.width = 60;
    category.height = 8;
    content->m_vecTreatmentCategory.append(category);
    SChartLabel plain = label(QStringLiteral("Plain"), 0, 50);
    content->m_vecLabel.append(plain);

    SSetup setup(eTreatmentChart, &info);
    CPatientChartMaker maker(setup.manager.get());
    maker.makeChart(&info, false);
    CChartPage* page = setup.manager->page(0);
    const QList<CChartItemToothCode*> toothItems = itemsOf<CChartItemToothCode>(page);
    QCOMPARE(toothItems.size(), 1);
    QCOMPARE(toothItems.at(0)->selectedCodes(), (QVector<int> {11, 48, 318}));
    // A line of three points is not drawn.
    QCOMPARE(itemsOf<CChartItemLineDraw>(page).size(), 1);
    // A label whose text format is mixed saves no size, style or colours.
    for (CChartItemLabel* item : itemsOf<CChartItemLabel>(page)) {
        if (item->toPlainText() != QLatin1String("Plain"))
            continue;
        QTextCursor cursor(item->document());
        // Selects the first two letters of "Plain", so that "Pl" will differ from "ain" and no
        // single size or style holds for the label.
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 2);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        bold.setFontPointSize(30);
        // Merging sets weight and size on the selected letters and leaves their other properties
        // alone.
        cursor.mergeCharFormat(bold);
    }

    std::unique_ptr<CPatientChartInfo> back(maker.takeChartInfo());
    auto* treatment = dynamic_cast<CTreatmentInfo*>(back.get());
    QVERIFY(treatment);
    const CTreatmentContent* saved = treatment->getContent();
    QCOMPARE(saved->m_vecToothBox.size(), 1);
    // Whole teeth and single surfaces part again on saving: 11 and 48 return to the number list,
    // while 318 returns to the text list as "18_3".
    QCOMPARE(saved->m_vecToothBox.at(0).m_vecSelectedToothCode, (QVector<float> {11, 48}));
    QCOMPARE(saved->m_vecToothBox.at(0).m_vecSelectedOcclusionToothCode, QVector<QString> {"18_3"});
    QVERIFY(qAbs(saved->m_vecToothBox.at(0).width - 120) < 0.05);
    QCOMPARE(saved->m_annotations.m_vecLine.size(), 1);
    QCOMPARE(saved->m_annotations.m_vecLine.at(0).m_listPoints.size(), 2);
    QCOMPARE(saved->m_annotations.m_vecLine.at(0).stroke, QStringLiteral("#ff0000"));
    QCOMPARE(saved->m_annotations.m_vecRectangle.size(), 1);
    QVERIFY(qAbs(saved->m_annotations.m_vecRectangle.at(0).left - 20) < 0.05);
    QCOMPARE(saved->m_vecTreatmentCategory.at(0).m_strCategory1, QStringLiteral("Ortho"));
    QCOMPARE(saved->m_vecLabel.size(), 1);
    const SChartLabel& mixed = saved->m_vecLabel.at(0);
    QCOMPARE(mixed.content, QStringLiteral("Plain"));
    QVERIFY(mixed.fontSize.isEmpty());
    QVERIFY(mixed.fontStyle.isEmpty());
    QVERIFY(mixed.fontColor.isEmpty());
    // Header and footer come from the template.
    QCOMPARE(treatment->getHeader()->labels.size(), 3);
}

// Draws on the page by hand, with no such records in the info, and checks in which list each kind
// of drawing is saved.
void TestPatientChartMaker::historyDrawingsKept()
{
    CHistoryInfo info;
    outerPart(&info);
    SSetup setup(eHistoryChart, &info);
    CPatientChartMaker maker(setup.manager.get());
    maker.makeChart(&info, false);
    CChartPage* page = setup.manager->page(0);
    // Taken from the page's own corner, since scene coordinates need not start at the page.
    const QPointF origin = page->pageRect().topLeft() + QPointF(100, 300);
    auto* stroke = new CChartItemFreeDraw;
    page->addItem(stroke);
    QPainterPath path(origin);
    path.lineTo(origin + QPointF(40, 10));
    stroke->setPathFromScene(path);
    auto* line = new CChartItemLineDraw;
    page->addItem(line);
    line->setLine(origin.x(), origin.y() + 50, origin.x() + 80, origin.y() + 90);
    auto* ellipse = new CChartItemEllipseDraw;
    page->addItem(ellipse);
    ellipse->setEllipse(QRectF(origin + QPointF(0, 120), QSizeF(60, 30)));
    std::unique_ptr<CPatientChartInfo> back(maker.takeChartInfo());
    const SHistoryPage& saved = static_cast<CHistoryInfo*>(back.get())->getContent()->m_vecPage.at(0);
    // The ellipse is saved as a free drawing beside the stroke, which makes two; the straight line
    // goes to the line list instead.
    QCOMPARE(saved.m_vecFreeDraw.size(), 2);
    QCOMPARE(saved.m_vecLine.size(), 1);
    QCOMPARE(saved.m_vecLine.at(0).m_vecPoints.at(0).size(), 2);
    // The order of the two drawings is not relied on, so the larger point count is taken. The
    // stroke was drawn with two points; more than eight shows that the ellipse was kept as a curve
    // outline and not as the corners of its box.
    int outlinePoints = 0;
    for (const SAnnoPath& drawing : saved.m_vecFreeDraw)
        outlinePoints = qMax(outlinePoints, drawing.m_listPoints.size());
    QVERIFY(outlinePoints > 8);
}

// Each row gives a stored file, one change and the text pairs that turn the file into the expected
// one. The date pair is in every row, because a save that stores something also renews the
// modified date.
void TestPatientChartMaker::storedChartWritesOnlyTheChange_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("change");
    QTest::addColumn<QStringList>("replaced"); // pairs: text as read, text written
    // Local to this function: the test compares the column with plain 0 and 1 and takes anything
    // else as the moved text box, so the order here must not change.
    enum { eTickYes, eToothCode, eTextBoxMoved };
    // The caption is part of the pattern because the box for "No" has the same unticked attribute.
    // The test insists that each pattern occurs once.
    const QString tick = QStringLiteral("<CheckBox Content=\"Yes\" IsChecked=\"false\"");
    const QString ticked = QStringLiteral("<CheckBox Content=\"Yes\" IsChecked=\"true\"");
    const QString dated = QStringLiteral("<Label Content=\"2024-03-01\" ItemType=\"43\"");
    const QString redated = QStringLiteral("<Label Content=\"%1\" ItemType=\"43\"").arg(today());
    // Four rows, for labels with and without a font size and for either order of the blocks. The
    // expected change is the same in all four, so neither may influence what is written.
    for (bool fontSizes : {true, false}) {
        for (bool consentFirst : {false, true}) {
            QTest::addRow("history, labels %s a font size, %s first", fontSizes ? "with" : "without",
                          consentFirst ? "Consent" : "Teeth")
                << int(eHistoryChart) << storedHistory(fontSizes, consentFirst) << int(eTickYes)
                << QStringList {tick, ticked, dated, redated};
        }
    }
    // The new tooth gets a line of its own at the depth of its neighbour, so the pair includes the
    // line break and three tabs.
    QTest::newRow("treatment, a tooth checked")
        << int(eTreatmentChart) << storedTreatment() << int(eToothCode)
        << QStringList {QStringLiteral("<SelectedToothCode>11</SelectedToothCode>\n"),
                        QStringLiteral("<SelectedToothCode>11</SelectedToothCode>\n\t\t\t<SelectedToothCode>21</SelectedToothCode>\n"),
                        dated, redated};
    // One inch to the right: its left only, the other numbers as read.
    QTest::newRow("treatment, a text box moved")
        << int(eTreatmentChart) << storedTreatment() << int(eTextBoxMoved)
        << QStringList {QStringLiteral("<TextBox PlaceholderText=\"Notes\" Left=\"0\""),
                        QStringLiteral("<TextBox PlaceholderText=\"Notes\" Left=\"25.400\""), dated, redated};
}

// A stored chart saved again after one change: the file differs from the
// one read by that change and the modified date only; saved once more after
// a second change, by that one only; with nothing changed, nothing is stored.
void TestPatientChartMaker::storedChartWritesOnlyTheChange()
{
    QFETCH(int, kind);
    QFETCH(QString, file);
    QFETCH(int, change);
    QFETCH(QStringList, replaced);
    SStored stored(kind, file);
    QVERIFY(!stored.kept.isEmpty());
    // Opening a chart and making its pages must not count as a change. Were it to, the comparisons
    // below would mix that in with the change under test.
    QVERIFY(stored.saved().isEmpty());
    // A label without a size of its own has the page content's, not the footer's.
    for (CChartItemLabel* label : stored.items<CChartItemLabel>()) {
        if (label->toPlainText() == QLatin1String("Thank you."))
            QCOMPARE(label->getFontPointSize(), 10.0);
    }

    if (change == 0) {
        QCheckBox* yes = stored.box(QStringLiteral("Yes"));
        QVERIFY(yes);
        // click() acts like a user's click and sends the signals of one.
        yes->click();
    } else if (change == 1) {
        const QList<CChartItemToothCode*> teeth = stored.items<CChartItemToothCode>();
        QCOMPARE(teeth.size(), 1);
        teeth.first()->setCodeChecked(21, true);
    } else {
        CChartItemTextBox* notes = nullptr;
        for (CChartItemTextBox* box : stored.items<CChartItemTextBox>()) {
            if (!dynamic_cast<CChartItemLabel*>(box))
                notes = box;
        }
        QVERIFY(notes);
        // dpiX() pixels make one inch, which is 25.4 mm; the file then says Left="25.400", with
        // its other numbers untouched.
        notes->setRect(notes->getRect().translated(stored.manager()->dpiX(), 0));
    }
    QString expected = file;
    for (int i = 0; i + 1 < replaced.size(); i += 2) {
        // Each pattern must occur exactly once, since replace() would change every occurrence and
        // the expected file would then hide an unwanted change.
        QCOMPARE(expected.count(replaced.at(i)), 1);
        expected.replace(replaced.at(i), replaced.at(i + 1));
    }
    const QString first = stored.saved();
    QStringList diff = lineDiff(expected, first);
    QVERIFY2(diff.isEmpty(), qPrintable(diff.join(QLatin1Char('\n'))));

    if (kind == eHistoryChart) {
        QCheckBox* no = stored.box(QStringLiteral("No"));
        QVERIFY(no);
        no->click();
        const QString second = stored.saved();
        diff = lineDiff(first, second);
        // One line out and one in. The date does not show, because the first save already carries
        // today's.
        QCOMPARE(diff.size(), 2);
        QVERIFY2(diff.at(0).contains(QLatin1String("Content=\"No\" IsChecked=\"false\"")), qPrintable(diff.at(0)));
        QVERIFY2(diff.at(1).contains(QLatin1String("Content=\"No\" IsChecked=\"true\"")), qPrintable(diff.at(1)));
        // Ticked and unticked again: the file as stored.
        no->click();
        no->click();
        QVERIFY(stored.saved().isEmpty());
        // A save with nothing to store leaves the kept file at the last one that was stored.
        QCOMPARE(stored.kept.file(), second.toUtf8());
    }
}

// Drawings added to and removed from stored charts: the new one goes into
// its page as one element and leaves it again, a removed annotation leaves
// its lines; nothing else of the file moves.
void TestPatientChartMaker::storedChartItemsAddedAndRemoved()
{
    const QString dated = QStringLiteral("Content=\"2024-03-01\" ItemType=\"43\"");
    const QString redated = QStringLiteral("Content=\"%1\" ItemType=\"43\"").arg(today());
    {
        const QString file = storedHistory(false, false);
        SStored stored(eHistoryChart, file);
        CChartPage* page = stored.manager()->page(0);
        auto* stroke = new CChartItemFreeDraw;
        // Goes onto the page before it gets its path, which is in scene coordinates.
        page->addItem(stroke);
        const QPointF origin = page->marginRect().center();
        QPainterPath path(origin);
        path.lineTo(origin + QPointF(40, 10));
        stroke->setPathFromScene(path);
        const QString added = stored.saved();
        QString expected = file;
        expected.replace(dated, redated);
        QStringList diff = lineDiff(expected, added);
        // The drawing is three lines: the opening tag, its points and the closing tag. Being made
        // of "+" lines, the difference shows that no line of the file was rewritten besides the
        // date.
        QCOMPARE(diff.size(), 3);
        QVERIFY2(diff.at(0).startsWith(QLatin1String("+\t\t<FreeDraw ")), qPrintable(diff.join('\n')));
        QVERIFY2(diff.at(1).startsWith(QLatin1String("+\t\t\t<Points>")), qPrintable(diff.join('\n')));
        QCOMPARE(diff.at(2), QStringLiteral("+\t\t</FreeDraw>"));
        // On its page: before the page break.
        QVERIFY(added.indexOf(QLatin1String("<FreeDraw ")) < added.indexOf(QLatin1String("<PageBreak/>")));
        QVERIFY(added.indexOf(QLatin1String("<FreeDraw ")) > added.indexOf(QLatin1String("Thank you.")));
        // Taken off again after that save: the file as read, dated.
        QVERIFY(stored.manager()->removeItem(stroke));
        // Compared with the dated text and not with the file as read: removing the drawing is a
        // change too, so it is stored, and the date does not go back.
        diff = lineDiff(expected, stored.saved());
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
    }
    {
        const QString file = storedTreatment();
        SStored stored(eTreatmentChart, file);
        const QList<CChartItemLineDraw*> lines = stored.items<CChartItemLineDraw>();
        QCOMPARE(lines.size(), 1);
        QVERIFY(stored.manager()->removeItem(lines.first()));
        QString expected = file;
        expected.replace(dated, redated);
        const QStringList diff = lineDiff(expected, stored.saved());
        // Its three lines go, but the Annotations element around them stays, though it is now
        // empty.
        QCOMPARE(diff, (QStringList {
                           QStringLiteral("-\t\t\t<Lines LineStyle=\"1\" Stroke=\"#ff0000\" StrokeOpacity=\"1\" StrokeThickness=\"1\">"),
                           QStringLiteral("-\t\t\t\t<Points>0,100 50,120</Points>"), QStringLiteral("-\t\t\t</Lines>")}));
    }
}

// Eight rows: both kinds of chart, the unknown elements in the common chart or in the other's copy
// alone, and either window as the one that merges.
void TestPatientChartMaker::mergedChartKeepsUnknownElements_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("inStored"); // planted in the chart both read, else only in the other's copy
    QTest::addColumn<bool>("firstMerges"); // the window of the first field's change merges, else that of the second
    for (int kind : {int(eHistoryChart), int(eTreatmentChart)})
        for (bool inStored : {true, false})
            for (bool firstMerges : {false, true})
                QTest::addRow("%s, planted in %s, %s merges", kind == eHistoryChart ? "history" : "treatment",
                              inStored ? "the stored chart" : "the other's copy", firstMerges ? "first" : "second")
                    << kind << inStored << firstMerges;
}

// Elements no reader of today knows (another installation's) in a stored
// chart, or in the other workstation's copy only: a merge of two windows'
// changes keeps them byte for byte, whichever window stores first.
void TestPatientChartMaker::mergedChartKeepsUnknownElements()
{
    QFETCH(int, kind);
    QFETCH(bool, inStored);
    QFETCH(bool, firstMerges);
    // Places before which the unknown elements are put, one directly under the root and one inside
    // the page content. The leading tab and the line break let a whole line be inserted without
    // disturbing its neighbours.
    const QString root = QStringLiteral("\t<Footer ");
    const QString inner = kind == eHistoryChart ? QStringLiteral("\t\t<PageBreak/>\n") : QStringLiteral("\t\t<Annotations>\n");
    const QString rootPlant = QStringLiteral("\t<ClinicStamp Code=\"K-7\">\n\t\t<Seal Shape=\"round\">kept</Seal>\n\t</ClinicStamp>\n");
    const QString innerPlant = QStringLiteral("\t\t<Signature By=\"dr\" At=\"2024-03-01\"/>\n");
    // Gives an empty text when a place is missing or not unique. QVERIFY cannot be used here,
    // because it leaves with a bare return and this function returns a value; callers check for
    // the empty text instead.
    const auto planted = [&](QString text) {
        if (text.count(root) != 1 || text.count(inner) != 1)
            return QString();
        text.replace(root, rootPlant + root);
        text.replace(inner, innerPlant + inner);
        return text;
    };
    const QString plain = kind == eHistoryChart ? storedHistory(true, false) : storedTreatment();
    const QString stored = inStored ? planted(plain) : plain;
    QVERIFY(!stored.isEmpty());
    // One window's change of one field, the other's of another.
    const auto change = [kind](SStored& window, bool first) {
        if (kind == eHistoryChart) {
            QCheckBox* box = window.box(first ? QStringLiteral("Yes") : QStringLiteral("No"));
            QVERIFY(box);
            box->click();
        } else if (first) {
            const QList<CChartItemToothCode*> teeth = window.items<CChartItemToothCode>();
            QCOMPARE(teeth.size(), 1);
            teeth.first()->setCodeChecked(21, true);
        } else {
            CChartItemTextBox* notes = nullptr;
            for (CChartItemTextBox* box : window.items<CChartItemTextBox>())
                if (!dynamic_cast<CChartItemLabel*>(box))
                    notes = box;
            QVERIFY(notes);
            notes->setRect(notes->getRect().translated(window.manager()->dpiX(), 0));
        }
    };
    SStored storing(kind, stored);
    SStored merging(kind, stored);
    // The negation gives the two windows different fields in every row: one always makes the first
    // change, the other the second.
    change(storing, !firstMerges);
    change(merging, firstMerges);
    QString theirs = storing.saved();
    QVERIFY(!theirs.isEmpty());
    // Planted after the other window has saved, so this window meets the elements for the first
    // time in the merge.
    if (!inStored)
        theirs = planted(theirs);
    QVERIFY(!theirs.isEmpty());
    // The server holds the other's copy: this save is refused as changed elsewhere and merged onto it.
    QCOMPARE(merging.kept.save(merging.manager(), [](const QByteArray&) { return EStoreResult::eChangedElsewhere; }),
             EStoreResult::eChangedElsewhere);
    // Who wins makes no difference here, as the windows changed different fields; the empty
    // conflict list below confirms it.
    const SXmlMerge merge = merging.kept.mergeOnto(theirs.toUtf8(), EMergeWinner::eMine);
    QVERIFY2(merge.ok, qPrintable(merge.error));
    QVERIFY(merge.conflicts.isEmpty());
    const QString text = QString::fromUtf8(merge.document);
    // Counting the whole inserted text, with its tabs and line breaks, finds a lost, doubled or
    // reformatted element alike.
    QCOMPARE(text.count(rootPlant), 1);
    QCOMPARE(text.count(innerPlant), 1);
    // Both changes there; every other line the other's, the modified date aside.
    const QStringList diff = lineDiff(theirs, text);
    // At most four lines: this window's change and the date, each as one "-" and one "+". An added
    // tooth is a single "+", and dates that agree do not show.
    QVERIFY2(!diff.isEmpty() && diff.size() <= 4, qPrintable(diff.join(QLatin1Char('\n'))));
    for (const QString& line : diff)
        QVERIFY2(!line.contains(QLatin1String("ClinicStamp")) && !line.contains(QLatin1String("Signature"))
                     && !line.contains(QLatin1String("Seal")),
                 qPrintable(diff.join(QLatin1Char('\n'))));
}

// Passed through the data table as int. The pairs high and low put two additions at different
// heights on the page, and eMoveNotesFurther moves the same box as eMoveNotes by a different
// distance, so that both windows touch one element with unequal results.
enum EWindowChange { eMoveNotes, eMoveNotesFurther, eDrawHigh, eDrawLow, eTickYes, eLabelHigh, eLabelLow, eTakeOffCaption };

// Each row pairs this window's change with the other's and names the texts that must be found for
// either winner. Where no question is expected both lists are the same, since the answer must then
// have no effect.
void TestPatientChartMaker::mergedChartAsksOnlyWhereBothChanged_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mine");
    QTest::addColumn<int>("theirs");
    QTest::addColumn<QString>("conflict"); // the question's line; empty: no question
    QTest::addColumn<QStringList>("mineKeeps");  // in the result when mine wins
    QTest::addColumn<QStringList>("theirsKeeps"); // in the result when theirs wins
    // One and two inches to the right, written in millimetres: 25.4 and 50.8.
    const QString one = QStringLiteral("<TextBox PlaceholderText=\"Notes\" Left=\"25.400\"");
    const QString two = QStringLiteral("<TextBox PlaceholderText=\"Notes\" Left=\"50.800\"");
    QTest::newRow("treatment, both moved the notes")
        << int(eTreatmentChart) << int(eMoveNotes) << int(eMoveNotesFurther)
        << QStringLiteral("the other workstation changed a text box \"Notes\"; you changed a text box \"Notes\"")
        << QStringList {one} << QStringList {two};
    // Named twice on purpose: the test counts how often a text is listed, so both new drawings
    // must be there. The third entry is the line the treatment chart had from the start.
    const QStringList drawings {QStringLiteral("<FreeDraw "), QStringLiteral("<FreeDraw "),
                                QStringLiteral("<Points>0,100 50,120</Points>")};
    QTest::newRow("treatment, each drew") << int(eTreatmentChart) << int(eDrawHigh) << int(eDrawLow) << QString()
                                          << drawings << drawings;
    // The history chart has no stored annotation line, so just the first two entries apply.
    QTest::newRow("history, each drew") << int(eHistoryChart) << int(eDrawHigh) << int(eDrawLow) << QString()
                                        << QStringList(drawings.mid(0, 2)) << QStringList(drawings.mid(0, 2));
    QTest::newRow("history, one drew, the other ticked")
        << int(eHistoryChart) << int(eDrawHigh) << int(eTickYes) << QString()
        << QStringList {QStringLiteral("<FreeDraw "), QStringLiteral("Content=\"Yes\" IsChecked=\"true\"")}
        << QStringList {QStringLiteral("<FreeDraw "), QStringLiteral("Content=\"Yes\" IsChecked=\"true\"")};
    // A label each put on the page, where neither had one: two labels, no question.
    const QStringList labels {QStringLiteral("<Label Content=\"Seen by A\""),
                              QStringLiteral("<Label Content=\"Seen by B\"")};
    QTest::newRow("treatment, each put a label") << int(eTreatmentChart) << int(eLabelHigh) << int(eLabelLow)
                                                 << QString() << labels << labels;
    QTest::newRow("history, each put a label") << int(eHistoryChart) << int(eLabelHigh) << int(eLabelLow)
                                               << QString() << labels << labels;
    // The first of two labels taken off here, the other's save redated the
    // second: each label is still itself, no question.
    QTest::newRow("treatment, a label taken off here, the notes moved there")
        << int(eTreatmentChart) << int(eTakeOffCaption) << int(eMoveNotes) << QString() << QStringList {one}
        << QStringList {one};
}

// Two windows on one stored chart, the other's stored first: this one's
// save merges onto it. A question only where both changed one element, in
// words; either answer keeps every other change of both; each drawing of
// either window is kept.
void TestPatientChartMaker::mergedChartAsksOnlyWhereBothChanged()
{
    QFETCH(int, kind);
    QFETCH(int, mine);
    QFETCH(int, theirs);
    QFETCH(QString, conflict);
    QFETCH(QStringList, mineKeeps);
    QFETCH(QStringList, theirsKeeps);
    // Makes one of the changes on a window. Its checks leave this function alone when they fail,
    // and anything not named in a branch above falls through to the last one, which draws a
    // stroke.
    const auto change = [](SStored& window, int what) {
        if (what == eMoveNotes || what == eMoveNotesFurther) {
            CChartItemTextBox* notes = nullptr;
            for (CChartItemTextBox* box : window.items<CChartItemTextBox>())
                if (!dynamic_cast<CChartItemLabel*>(box))
                    notes = box;
            QVERIFY(notes);
            notes->setRect(notes->getRect().translated(window.manager()->dpiX() * (what == eMoveNotes ? 1 : 2), 0));
        } else if (what == eTakeOffCaption) {
            CChartItemLabel* caption = nullptr;
            // Both this caption and the date next to it are plain labels on the page, so the text
            // decides which one is taken off.
            for (CChartItemLabel* label : window.items<CChartItemLabel>())
                if (label->labelText() == QLatin1String("Modified:"))
                    caption = label;
            QVERIFY(caption);
            QVERIFY(window.manager()->removeItem(caption));
        } else if (what == eTickYes) {
            QCheckBox* yes = window.box(QStringLiteral("Yes"));
            QVERIFY(yes);
            yes->click();
        } else if (what == eLabelHigh || what == eLabelLow) {
            CChartPage* page = window.manager()->page(0);
            auto* label = new CChartItemLabel;
            label->setSelectable(true);
            label->setMovable(true);
            page->addItem(label);
            // The two labels start 60 apart around the centre of the page. At 96 dots per inch
            // each is 24 high, so they do not overlap.
            const QPointF origin = page->marginRect().center() + QPointF(0, what == eLabelHigh ? -30 : 30);
            label->setRect(QRectF(origin, QSizeF(window.manager()->dpiX(), window.manager()->dpiX() / 4)));
            label->setText(what == eLabelHigh ? QStringLiteral("Seen by A") : QStringLiteral("Seen by B"));
        } else {
            CChartPage* page = window.manager()->page(0);
            auto* stroke = new CChartItemFreeDraw;
            page->addItem(stroke);
            const QPointF origin = page->marginRect().center() + QPointF(0, what == eDrawHigh ? -30 : 30);
            QPainterPath path(origin);
            path.lineTo(origin + QPointF(40, 10));
            stroke->setPathFromScene(path);
        }
    };
    const QString stored = kind == eHistoryChart ? storedHistory(true, false) : storedTreatment();
    SStored storing(kind, stored);
    SStored merging(kind, stored);
    // The other window changes and saves first; its result is what the server would then hold.
    change(storing, theirs);
    change(merging, mine);
    const QString other = storing.saved();
    QVERIFY(!other.isEmpty());
    // The refused save hands its result through to the caller, and the changes of this window are
    // still there for the merges below.
    QCOMPARE(merging.kept.save(merging.manager(), [](const QByteArray&) { return EStoreResult::eChangedElsewhere; }),
             EStoreResult::eChangedElsewhere);
    // Both answers are tried after the same refused save, so a merge must not use up or alter what
    // the next one starts from.
    for (EMergeWinner winner : {EMergeWinner::eMine, EMergeWinner::eTheirs}) {
        const SXmlMerge merge = merging.kept.mergeOnto(other.toUtf8(), winner);
        QVERIFY2(merge.ok, qPrintable(merge.error));
        // The question must read the same whichever side wins, because the winner decides the
        // result and not whether there is a conflict.
        QCOMPARE(conflictLines(merge), conflict.isEmpty() ? QStringList() : QStringList {conflict});
        const QString text = QString::fromUtf8(merge.document);
        // What both lists name, as often as they name it.
        const QStringList& keeps = winner == EMergeWinner::eMine ? mineKeeps : theirsKeeps;
        for (const QString& part : keeps)
            QVERIFY2(text.count(part) >= keeps.count(part), qPrintable(part + QLatin1Char('\n') + text));
        // Dated as saved now, once; no line of the other's copy lost but the date and what this one changed.
        QCOMPARE(modifiedDates(text), QStringList {today()});
        const QStringList diff = lineDiff(other, text);
        // Lines with "+" are this window's additions and pass. A "-" line is a loss from the
        // other's copy, allowed just for the date, the moved text box and the caption this window
        // removed.
        for (const QString& line : diff)
            QVERIFY2(!line.startsWith(QLatin1Char('-')) || line.contains(QLatin1String("ItemType=\"43\""))
                         || line.contains(QLatin1String("<TextBox"))
                         || (mine == eTakeOffCaption && line.contains(QLatin1String("Content=\"Modified:\""))),
                     qPrintable(diff.join(QLatin1Char('\n'))));
        // The other window did not touch the caption, so its removal holds even when theirs wins.
        if (mine == eTakeOffCaption)
            QVERIFY2(!text.contains(QLatin1String("Content=\"Modified:\"")), qPrintable(text));
    }
}

KALVORA_TEST_MAIN(TestPatientChartMaker)
#include "test_patientchartmaker.moc"
