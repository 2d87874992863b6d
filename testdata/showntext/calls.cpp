// Shapes the shown-text check must tell apart: a line marked "outside" in its
// comment must be found, no other line may be (cmake/showntext.py --cases).
// Never compiled.
#include <QString>

void shapes(QWidget* widget, QAction* action, QListWidgetItem* item, QStandardItem* cell, QLabel* label,
            QLabel* link, const QString& name, int role)
{
    widget->setToolTip(name); // outside
    action->setToolTip(name + QStringLiteral(" (copy)")); // outside
    setToolTip(held ? msg("Held") : name); // outside
    item->setToolTip( // outside, spread over lines
        name);
    cell->setToolTip(kalvora::plainToolTip(name) + name); // outside: more than the helper's result
    item->setData(Qt::ToolTipRole, name); // outside
    model->setData(index, name, Qt::ToolTipRole); // outside
    combo->setItemData(0, name, Qt::ToolTipRole); // outside
    QToolTip::showText(QCursor::pos(), name, widget); // outside
    tree->setToolTip(0, name); // outside
    tabs->setTabToolTip(1, name); // outside
    box->setItemToolTip(2, name); // outside
    tree->setToolTip(0, kalvora::plainToolTip(name));
    tabs->setTabToolTip(1, kalvora::plainToolTip(name));
    widget->setToolTip(msg(name)); // outside: a translation of a value is the value
    label->setTextFormat(Qt::AutoText); // outside
    link->setTextFormat(Qt::RichText);
    link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(name)); // outside
    link->setText(kalvora::webLinkMarkup(name));
    link->setText(kalvora::escapedText(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(name);

    widget->setToolTip(kalvora::plainToolTip(name));
    action->setToolTip(plainToolTip(name + QStringLiteral(" (copy)")));
    widget->setToolTip(msg("Pin"));
    button->setToolTip(kalvora::stepsToolTip(msg("Create"), steps));
    widget->setToolTip(kalvora::msg("Font"
                                    " size"));
    widget->setToolTip(QString());
    widget->setToolTip(QStringLiteral("X"));
    widget->setToolTip(tr("Angle"));
    menu->setToolTipsVisible(true);
    item->setData(Qt::ToolTipRole, kalvora::plainToolTip(name));
    model->setData(index, kalvora::plainToolTip(name), Qt::ToolTipRole);
    QToolTip::showText(QCursor::pos(), kalvora::plainToolTip(name), widget);
    QToolTip::hideText();
    const QString read = item->data(Qt::ToolTipRole).toString();
    // widget->setToolTip(name) in a comment is no call.
    /* item->setData(Qt::ToolTipRole, name) */
    const char* words = "widget->setToolTip(name); Qt::ToolTipRole";
}

QVariant SModel::data(const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return name;
    case Qt::ToolTipRole: // outside
        return name;
    default:
        return QVariant();
    }
}

QVariant SOtherModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::ToolTipRole)
        return kalvora::plainToolTip(name);
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) // outside
        return name;
    return QVariant();
}
