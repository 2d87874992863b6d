/*
 * Converts the category tree to and from nested JSON arrays with two recursive functions, each
 * handling one level and calling itself for the children. Nodes hold their children by value, so a
 * tree has no cycles and the recursion ends at the leaves.
 */
#include "streatmentcategoryinfo.h"

#include <QJsonObject>

namespace kpquellarclient {
namespace zezedor {

QJsonArray treatmentCategoriesToJson(const QVector<STreatmentCategoryInfo>& nodes)
{
    QJsonArray array;
    for (const STreatmentCategoryInfo& node : nodes) {
        QJsonObject o;
        o.insert(QStringLiteral("name"), node.name);
        o.insert(QStringLiteral("visible"), node.visible);
        o.insert(QStringLiteral("userAdded"), node.userAdded);
        // A node "A" with one child "B" gives an "A" object whose array holds "B", whose own array
        // is empty.
        o.insert(QStringLiteral("children"), treatmentCategoriesToJson(node.children));
        array.append(o);
    }
    return array;
}

QVector<STreatmentCategoryInfo> treatmentCategoriesFromJson(const QJsonArray& array)
{
    QVector<STreatmentCategoryInfo> nodes;
    for (const QJsonValue& value : array) {
        // An entry that is not an object still yields a node, with an empty name and both flags
        // false.
        const QJsonObject o = value.toObject();
        STreatmentCategoryInfo node;
        node.name = o.value(QStringLiteral("name")).toString();
        node.visible = o.value(QStringLiteral("visible")).toBool();
        node.userAdded = o.value(QStringLiteral("userAdded")).toBool();
        node.children = treatmentCategoriesFromJson(o.value(QStringLiteral("children")).toArray());
        nodes.append(node);
    }
    return nodes;
}

} // namespace zezedor
} // namespace kpquellarclient
