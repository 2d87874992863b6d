/*
 * Shows one analysis result in a small floating window: title, mean and deviation, the values as
 * text, and a graph of the same numbers. The constructor builds the labels and the graph once;
 * setResult and setBeforeAfter then refill them. Both turn the missing-value mark into words for
 * the labels and into absent markers for the graph. moveInsideScreen places the window using its
 * current size, so any resizing has to come before it.
 */
#include "canalysisresultwidget.h"

#include "canalysisgraphwidget.h"
#include "labeltext.h"
#include "translation.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Marks a value that could not be computed. It is a whole number that float holds exactly, so the
// == tests work as long as the mark is passed on unchanged; arithmetic on it would lose the
// meaning.
constexpr float kMissing = -999999.0f;

// A value that could not be computed is no value on the graph.
std::optional<float> known(float value)
{
    return value == kMissing ? std::nullopt : std::optional<float>(value);
}

QLabel* label(QWidget* parent, const char* name, int points, bool bold, int height, int indent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont font = l->font();
    font.setPointSize(points);
    font.setBold(bold);
    l->setFont(font);
    // Equal minimum and maximum fix the height; 0 leaves it to the layout. In the same way an
    // indent of -1 keeps the label's default.
    if (height > 0) {
        l->setMinimumHeight(height);
        l->setMaximumHeight(height);
    }
    if (indent >= 0)
        l->setIndent(indent);
    return l;
}

} // namespace

// The window floats above the others without a frame and lets mouse input through to what lies
// beneath. Showing it does not activate it, so keyboard focus stays where the user is working.
CAnalysisResultWidget::CAnalysisResultWidget(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput)
{
    setObjectName(QStringLiteral("CAnalysisResultWidget"));
    setWindowTitle(QStringLiteral("Form"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(400, 109);
    setMinimumHeight(63);
    setMaximumHeight(109);

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    grid->addWidget(frame, 0, 0);
    auto* vertical = new QVBoxLayout(frame);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QGridLayout;
    inner->setObjectName(QStringLiteral("gridLayout1"));
    inner->setSpacing(0);
    vertical->addLayout(inner);

    m_pLblTitle = label(frame, "lblTitle", 12, true, 21, 8);
    // This and the label texts below are placeholders that stay visible until setResult or
    // setBeforeAfter is called.
    m_pLblTitle->setText(QStringLiteral("Maxillary Height (dg)"));
    inner->addWidget(m_pLblTitle, 1, 1, 1, 2);
    m_pLblMean = label(frame, "lblMean", 12, false, 21, 8);
    m_pLblMean->setText(QStringLiteral("Mean 27.50 SD 1.00"));
    inner->addWidget(m_pLblMean, 2, 1);
    auto* beforeAfter = new QHBoxLayout;
    beforeAfter->setObjectName(QStringLiteral("hblBeforeAfter"));
    beforeAfter->setSpacing(0);
    m_pLblBefore = label(frame, "lblBefore", 12, false, 0, -1);
    m_pLblBefore->setText(QStringLiteral("Before 59.92"));
    m_pLblAfter = label(frame, "lblAfter", 12, false, 0, -1);
    m_pLblAfter->setText(QStringLiteral("After 56.67"));
    beforeAfter->addWidget(m_pLblBefore);
    beforeAfter->addWidget(m_pLblAfter);
    inner->addLayout(beforeAfter, 2, 2);
    auto* line = new QFrame(frame);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    inner->addWidget(line, 3, 1, 1, 2);
    auto* graphArea = new QWidget(frame);
    graphArea->setObjectName(QStringLiteral("wdgGraph"));
    graphArea->setFixedHeight(60);
    QFont small = graphArea->font();
    // The graph is created as a child of this area and inherits the small font, which its painter
    // starts with.
    small.setPointSize(7);
    graphArea->setFont(small);
    auto* graphGrid = new QGridLayout(graphArea);
    graphGrid->setObjectName(QStringLiteral("grlGraph"));
    graphGrid->setSpacing(0);
    graphGrid->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(graphArea, 4, 1, 1, 2);

    m_pGraph = new CAnalysisGraphWidget(graphArea);
    graphGrid->addWidget(m_pGraph, 0, 0);
}

QString CAnalysisResultWidget::valueText(float value) const
{
    // The one place where a missing value becomes a word; other values get two decimals, so 59.918
    // reads "59.92".
    return value == kMissing ? kalvora::msg("Insufficient") : QString::number(value, 'f', 2);
}

void CAnalysisResultWidget::setMeanText(float mean, float sd)
{
    const QString meanText = mean == kMissing ? QStringLiteral("-") : QString::number(mean, 'f', 2);
    const QString sdText = sd == kMissing ? QStringLiteral("-") : QString::number(sd, 'f', 2);
    // The label reads the font tag as rich text; the green is the same as that of the graph's
    // diamond.
    m_pLblMean->setText(QStringLiteral("<font color=#008000>%1 %2 %3 %4</font>")
                            .arg(kalvora::msg("Mean"), meanText, kalvora::msg("SD"), sdText));
}

void CAnalysisResultWidget::setResult(const QString& title, float mean, float sd, float value)
{
    kalvora::setPlainLabelText(m_pLblTitle, title);
    setMeanText(mean, sd);
    // The label is shared with setBeforeAfter, so an earlier "Before" text has to be cleared.
    m_pLblBefore->setText(QString());
    m_pLblAfter->setText(QStringLiteral("<font color=#ff0000>%1 %2</font>").arg(kalvora::msg("Result"), valueText(value)));
    // The single value goes in as both before and after: the before value lets the graph choose a
    // step when sd is missing, and the red after marker covers the blue one. A missing mean or sd
    // is passed as 0, and the last argument then drops the diamond.
    m_pGraph->setValues(mean == kMissing ? 0.0f : mean, sd == kMissing ? 0.0f : sd, known(value), known(value),
                        mean != kMissing && sd != kMissing);
}

void CAnalysisResultWidget::setBeforeAfter(const QString& title, float mean, float sd, float before, float after)
{
    kalvora::setPlainLabelText(m_pLblTitle, title);
    setMeanText(mean, sd);
    m_pLblBefore->setText(QStringLiteral("<font color=#0000ff>%1 %2</font>").arg(kalvora::msg("Before"), valueText(before)));
    m_pLblAfter->setText(QStringLiteral("<font color=#ff0000>%1 %2</font>").arg(kalvora::msg("After"), valueText(after)));
    // With mean and sd both missing, the scale centres on 0 and the before value sets the step:
    // 59.92 gives steps of 30. A missing before or after value leaves out its own marker only.
    m_pGraph->setValues(mean == kMissing ? 0.0f : mean, sd == kMissing ? 0.0f : sd, known(before), known(after),
                        mean != kMissing && sd != kMissing);
}

void CAnalysisResultWidget::moveInsideScreen(QPoint point, int nHeight)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    // A point on no screen has no area to fit into, so it is used as given.
    if (!screen) {
        move(point);
        return;
    }
    const QRect available = screen->availableGeometry();
    const QRect placed(point, size());
    if (!available.contains(placed)) {
        // On an area 1920 wide starting at 0, a window 400 wide placed at x = 1700 would end at
        // 2099, so x becomes 1919 - 400 = 1519.
        if (placed.right() > available.right())
            point.setX(available.right() - width());
        // Instead of being pushed up just enough, the window flips above the point and leaves
        // nHeight free between them. With y = 1000, nHeight = 20 and a height of 109, y becomes
        // 871.
        if (placed.bottom() > available.bottom())
            point.setY(placed.top() - nHeight - height());
    }
    move(point);
}
