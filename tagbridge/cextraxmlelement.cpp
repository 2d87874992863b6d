/*
 * Copies the parts of a DOM element that its caller does not exclude into a tree of shared
 * elements, and later puts them back into an element of the same name. collect() builds the tree
 * through read(), which calls itself for each kept child; mergeInto() walks that tree and adds
 * what the target lacks. Children are held by shared pointers and parents by weak ones, so parent
 * and child do not keep each other alive.
 */
#include "cextraxmlelement.h"

#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QDomNode>

CExtraXMLElement::CExtraXMLElement(const QString& elementName, const Pointer& parentElement)
    : QObject(nullptr)
    , name(elementName)
    , parent(parentElement)
{
}

CExtraXMLElement::~CExtraXMLElement() = default;

CExtraXMLElement::Pointer CExtraXMLElement::create(const QString& elementName, const Pointer& parentElement)
{
    return Pointer(new CExtraXMLElement(elementName, parentElement), &QObject::deleteLater);
}

void CExtraXMLElement::collect(const QDomNode& node, Pointer& slot, const QStringList& attributeExclusions,
                               const QStringList& childExclusions, const Pointer& parentElement)
{
    if (node.isNull() || !node.isElement())
        return;
    const QDomElement element = node.toElement();
    slot = create(element.nodeName(), parentElement);
    // The slot is also passed as self: children need the shared pointer that owns their parent to
    // make their weak link to it.
    slot->read(element, attributeExclusions, childExclusions, slot);
    if (!slot->hasContent())
        slot.reset();
}

void CExtraXMLElement::read(const QDomElement& element, const QStringList& attributeExclusions,
                            const QStringList& childExclusions, const Pointer& self)
{
    name = element.nodeName();
    const QDomNamedNodeMap attributeNodes = element.attributes();
    for (int i = 0; i < attributeNodes.count(); ++i) {
        const QDomNode attribute = attributeNodes.item(i);
        if (!attributeExclusions.contains(attribute.nodeName()))
            attributes.insert(attribute.nodeName(), attribute.nodeValue());
    }
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement() || childExclusions.contains(child.nodeName()))
            continue;
        // The exclusions stop at the first level. Below it a child is kept whole, even when it has
        // neither text nor attributes.
        Pointer kept = create(child.nodeName(), self);
        kept->read(child.toElement(), QStringList(), QStringList(), kept);
        children.append(kept);
    }
    // Text is kept only when it is the sole child node: an element holding "a" followed by a child
    // element keeps the child but not the "a".
    const QDomNodeList nodes = element.childNodes();
    if (nodes.count() == 1 && nodes.at(0).isText())
        text = element.text();
}

bool CExtraXMLElement::hasContent() const
{
    return !name.isEmpty() && (!text.isEmpty() || !children.isEmpty() || !attributes.isEmpty());
}

void CExtraXMLElement::mergeInto(QDomDocument& document, QDomNode node) const
{
    if (!node.isElement() || node.nodeName() != name)
        return;
    QDomElement element = node.toElement();
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it) {
        // The target's own value wins: with width 5 there and width 3 kept, 5 stays.
        if (!element.hasAttribute(it.key()))
            element.setAttribute(it.key(), it.value());
    }
    const QDomNodeList nodes = element.childNodes();
    const bool hasSingleText = nodes.count() == 1 && nodes.at(0).isText();
    if (!text.trimmed().isEmpty() && !hasSingleText)
        element.appendChild(document.createTextNode(text));
    for (const Pointer& child : children) {
        if (!child)
            continue;
        QDomElement target;
        for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
            if (n.isElement() && n.nodeName() == child->name) {
                target = n.toElement();
                break;
            }
        }
        if (target.isNull()) {
            target = document.createElement(child->name);
            // The new element has the child's name, so it passes the name test at the top of this
            // method.
            child->mergeInto(document, target);
            element.appendChild(target);
        } else {
            child->mergeInto(document, target);
        }
    }
}
