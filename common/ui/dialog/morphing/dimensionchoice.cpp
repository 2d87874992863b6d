/*
 * Builds the widgets that the dialogs have in common, so that they match in size and in object
 * name. Each function creates its widgets under the given parent and returns plain pointers; that
 * Qt parent deletes them. Nothing is placed in the dialog here: the caller adds the returned
 * widgets to its own layout and fills the empty grids of the areas.
 */
#include "dimensionchoice.h"

#include "cuifxdialogbase.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QRadioButton>
#include <QWidget>

namespace kalvora {

namespace {

SGridArea makeGridArea(QWidget* parent, const QString& dialogName, const QString& part)
{
    SGridArea area;
    area.widget = new QWidget(parent);
    // Both parts are filled in by one arg() call, so "Morphing" and "Toolbar" give
    // "wdgMorphingToolbar".
    area.widget->setObjectName(QStringLiteral("wdg%1%2").arg(dialogName, part));
    area.grid = new QGridLayout(area.widget);
    area.grid->setObjectName(QStringLiteral("grl%1%2").arg(dialogName, part));
    area.grid->setContentsMargins(0, 0, 0, 0);
    area.grid->setSpacing(0);
    return area;
}

} // namespace

SGridArea makeToolBarArea(QWidget* parent, const QString& dialogName)
{
    SGridArea area = makeGridArea(parent, dialogName, QStringLiteral("Toolbar"));
    area.widget->setFixedHeight(44);
    return area;
}

SGridArea makeViewArea(QWidget* parent, const QString& dialogName)
{
    return makeGridArea(parent, dialogName, QStringLiteral("View"));
}

SDimensionChoice makeDimensionChoice(QWidget* parent, const QString& dialogName)
{
    SDimensionChoice choice;
    choice.widget = new QWidget(parent);
    // The same name for each dialog, unlike the radio buttons; it differs from the
    // "wdg<dialog>Toolbar" of makeToolBarArea.
    choice.widget->setObjectName(QStringLiteral("wdgDialogToolbar"));
    choice.widget->setFixedHeight(44);
    choice.widget->setMaximumWidth(300);
    auto* grid = new QGridLayout(choice.widget);
    grid->setObjectName(QStringLiteral("gridLayout_4"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(0);
    choice.radio2D = new QRadioButton(QStringLiteral("2D"), choice.widget);
    choice.radio2D->setObjectName(QStringLiteral("rdo%1%2").arg(dialogName, QStringLiteral("2D")));
    choice.radio2D->setMinimumWidth(100);
    // Radio buttons with the same parent exclude each other, so no button group is needed and
    // choosing 3D clears this one.
    choice.radio2D->setChecked(true);
    choice.radio3D = new QRadioButton(QStringLiteral("3D"), choice.widget);
    choice.radio3D->setObjectName(QStringLiteral("rdo%1%2").arg(dialogName, QStringLiteral("3D")));
    choice.radio3D->setMinimumWidth(100);
    grid->addWidget(choice.radio2D, 0, 0);
    grid->addWidget(choice.radio3D, 0, 1);
    return choice;
}

QDialogButtonBox* makeCloseButtonBox(CUIFXDialogBase* dialog)
{
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, dialog);
    box->setObjectName(QStringLiteral("buttonBox"));
    box->setFixedHeight(46);
    box->setCenterButtons(true);
    dialog->translateButtonBox(box);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    // Close has the reject role, so a click arrives here and calls reject(), not accept().
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

} // namespace kalvora
