#pragma once
// One node of the treatment-category tree, and its JSON form.

#include <QJsonArray>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

struct STreatmentCategoryInfo
{
    QString name;
    QVector<STreatmentCategoryInfo> children;
    bool visible = false;
    bool userAdded = false;
};

// Depth first, in order; a leaf has an empty "children" array.
QJsonArray treatmentCategoriesToJson(const QVector<STreatmentCategoryInfo>& nodes);
QVector<STreatmentCategoryInfo> treatmentCategoriesFromJson(const QJsonArray& array);

} // namespace zezedor
} // namespace kpquellarclient
