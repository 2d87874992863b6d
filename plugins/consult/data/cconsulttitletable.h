#pragma once
// The catalogue's built-in category and content titles in the user's language.
// Filled once, at the first lookup, in the language active then.

#include <QMap>
#include <QString>

namespace kalvora {

class CConsultTitleTable
{
public:
    // The translation of a built-in title; any other name comes back unchanged.
    static QString lookup(const QString& title);
    // Rows of the table; 303 once filled.
    static int size();

private:
    CConsultTitleTable() = default;
    static CConsultTitleTable& instance();
    void fill();

    bool m_built = false;
    QMap<QString, QString> m_table;
};

} // namespace kalvora
