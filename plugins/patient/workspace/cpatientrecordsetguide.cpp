/*
 * Builds a fixed help panel: a title and three numbered steps with a down arrow between them. It
 * keeps no state and reacts to nothing; all of it is made in the constructor.
 */
#include "cpatientrecordsetguide.h"

#include "translation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

CPatientRecordsetGuide::CPatientRecordsetGuide(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CPatientRecordsetGuide"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(20, 12, 0, 0);
    // The shown text goes through kalvora::msg, while the object name is set just as it is passed.
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(kalvora::msg(text), this);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    // Returns a layout, not a widget: the stretches on both sides keep the arrow centred, and
    // addLayout below hands the row to the column.
    auto arrow = [this](const char* name) {
        auto* row = new QHBoxLayout;
        row->addStretch();
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        QFont font = l->font();
        font.setPointSize(13);
        l->setFont(font);
        l->setMinimumHeight(16);
        l->setPixmap(QPixmap(QStringLiteral(":/images/arrow/arrow_expanddown.png")));
        row->addWidget(l);
        row->addStretch();
        return row;
    };
    grid->addWidget(label("lblRecordsetGuideTitle", "Create a Recordset"), 1, 0);
    auto* column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setContentsMargins(20, 6, 0, 0);
    column->addWidget(label("lblRecordsetGuideLine1", "(1) Click the [Manage Recordsets] button."));
    column->addLayout(arrow("lblRecordsetGuideDown1"));
    column->addWidget(label("lblRecordsetGuideLine2", "(2) Click the [Add Recordset] button to add a recordset."));
    column->addLayout(arrow("lblRecordsetGuideDown2"));
    column->addWidget(label("lblRecordsetGuideLine3", "(3) Drag & drop images to modality boxes."));
    grid->addLayout(column, 3, 0);
    // The expanding spacer in the last row takes the spare height, which keeps the text at the
    // top.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 0);
}
