/*
 * Builds the complete guide in the constructor: small helpers make the labels and gaps, and a grid
 * puts the title above an indented column of steps. The texts are translated once at that point,
 * so a guide that already exists keeps its language.
 */
#include "cmanagerecordsetguide.h"

#include "translation.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QLabel* textLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* arrowLabel(const char* name, QWidget* parent)
{
    QLabel* label = textLabel(name, parent);
    QFont font = label->font();
    font.setPointSize(13);
    label->setFont(font);
    // Keeps the row at least 16 pixels high, even if the picture is smaller or cannot be loaded.
    label->setMinimumHeight(16);
    label->setPixmap(QPixmap(QStringLiteral(":/images/arrow/arrow_expanddown.png")));
    return label;
}

// Returns a new spacer on each call, because the layout takes ownership of the item and one item
// cannot fill several places.
QSpacerItem* rowSpacer() { return new QSpacerItem(20, 4, QSizePolicy::Minimum, QSizePolicy::Fixed); }

} // namespace

CManageRecordsetGuide::CManageRecordsetGuide(QWidget* parent)
    : QWidget(parent)
{
    // Registers resources linked in from a static library; it has to come before the arrow labels
    // load their picture.
    Q_INIT_RESOURCE(recordsetguide);
    setObjectName(QStringLiteral("CManageRecordsetGuide"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(20, 12, 0, 0);

    QLabel* title = textLabel("lblRecordsetGuideTitle", this);
    grid->addWidget(title, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(20, 6, 0, 0);
    QLabel* line1 = textLabel("lblRecordsetGuideLine1", this);
    QLabel* line2 = textLabel("lblRecordsetGuideLine2", this);
    QLabel* line3 = textLabel("lblRecordsetGuideLine3", this);
    column->addWidget(line1, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addItem(rowSpacer());
    column->addWidget(arrowLabel("lblRecordsetGuideDown1", this), 0, Qt::AlignLeft | Qt::AlignTop);
    column->addItem(rowSpacer());
    column->addWidget(line2, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addItem(rowSpacer());
    column->addWidget(arrowLabel("lblRecordsetGuideDown2", this), 0, Qt::AlignLeft | Qt::AlignTop);
    column->addItem(rowSpacer());
    column->addWidget(line3, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addLayout(column, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    // This row takes up all spare height, so the title and steps stay together at the top when the
    // widget grows.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);

    // The English text is also the key for the translation and the fallback when there is none, so
    // rewording it here loses the translated entry.
    title->setText(kalvora::msg("Create a Recordset"));
    line1->setText(kalvora::msg("(1) Click the [Add Recordset] button to add a recordset."));
    line2->setText(kalvora::msg("(2) Select the image list type."));
    line3->setText(kalvora::msg("(3) Drag & drop images to modality boxes."));
}

CManageRecordsetGuide::~CManageRecordsetGuide() = default;
