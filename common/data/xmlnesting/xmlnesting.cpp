/*
 * Walks a document token by token and counts open elements, so its depth is known without building
 * a tree or recursing. The check functions add a logged warning that names the source of a refused
 * document.
 */
#include "xmlnesting.h"

#include "logsink.h"

#include <QXmlStreamReader>

namespace kalvora {

namespace {

bool withinDepth(QXmlStreamReader& reader, int maxDepth)
{
    // With a limit of 2, an element inside the root passes and one a level deeper ends the walk at
    // once. A syntax error also ends the loop, and the answer is then true: it speaks of depth
    // only, not of whether the document is well formed.
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

bool logged(bool within, const char* component, const QString& source)
{
    if (!within) {
        Logsink::GetInstance().Log(component, Logsink::Warning,
                                   QStringLiteral("%1 is nested deeper than %2 levels; it is not read.")
                                       .arg(source)
                                       .arg(kMaxXmlNesting));
    }
    return within;
}

} // namespace

bool isXmlNestingWithin(const QByteArray& document, int maxDepth)
{
    QXmlStreamReader reader(document);
    return withinDepth(reader, maxDepth);
}

bool isXmlNestingWithin(const QString& document, int maxDepth)
{
    QXmlStreamReader reader(document);
    return withinDepth(reader, maxDepth);
}

bool checkXmlNesting(const QByteArray& document, const char* component, const QString& source)
{
    return logged(isXmlNestingWithin(document), component, source);
}

bool checkXmlNesting(const QString& document, const char* component, const QString& source)
{
    return logged(isXmlNestingWithin(document), component, source);
}

} // namespace kalvora
