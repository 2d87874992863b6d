/*
 * Translates built-in titles through one map that the whole process shares. The rows of
 * consulttitlerows.inc go through msg() once and lookup() answers from the result; size() reads
 * the same map without filling it, so it gives 0 until a first lookup.
 */
#include "cconsulttitletable.h"

#include "translation.h"

namespace kalvora {

namespace {

struct STitleRow
{
    const char* key = nullptr;
    const char* stem = nullptr;   // translated; null: the key is translated whole
    const char* suffix = nullptr; // appended as written
    const char* second = nullptr; // "%1(%2)": the translated second part
};

const STitleRow kRows[] = {
#include "consulttitlerows.inc"
};

} // namespace

CConsultTitleTable& CConsultTitleTable::instance()
{
    static CConsultTitleTable table;
    return table;
}

void CConsultTitleTable::fill()
{
    m_built = true;
    for (const STitleRow& row : kRows) {
        QString translation;
        // Without a stem the key itself is translated; a second part takes precedence over a
        // suffix and gives "stem(second)".
        if (!row.stem)
            translation = msg(row.key);
        else if (row.second)
            translation = QStringLiteral("%1(%2)").arg(msg(row.stem), msg(row.second));
        else
            translation = msg(row.stem) + QString::fromUtf8(row.suffix);
        m_table.insert(QString::fromUtf8(row.key), translation);
    }
}

QString CConsultTitleTable::lookup(const QString& title)
{
    CConsultTitleTable& table = instance();
    if (!table.m_built)
        table.fill();
    return table.m_table.value(title, title);
}

int CConsultTitleTable::size()
{
    return instance().m_table.size();
}

} // namespace kalvora
