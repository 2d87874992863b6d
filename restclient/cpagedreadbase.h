#pragma once
// A list the server answers page by page. The request asks for page
// `pageNum` of `numItems` entries and, while a page comes full, for the next
// one, until the server's list ends; the pages' entries are kept in the
// server's order and the caller sees one finish, as of one request.

#include "capibase.h"

namespace kpquellarclient {

class CPagedReadBase : public CApiBase
{
    Q_OBJECT
public:
    // The most pages one read asks for; a list that is longer fails.
    static constexpr int kMostPages = 1000;

    // inputs
    int pageNum = 0;  // the first page asked for
    int numItems = 0; // entries a page holds

protected:
    using CApiBase::CApiBase;
    // parseReply(): true for the read's first page (its lists start empty).
    bool firstPage() const { return m_pagesRead == 0; }
    // parseReply(), before it keeps a page: how many entries the page holds
    // and the key of its first. A page that repeats the first page (a server
    // that does not page) is not kept and ends the read: false.
    bool takePage(int entries, const QString& firstKey);
    bool holdsFinish(int networkError) override;

private:
    void endPaging();

    int m_pagesRead = 0;
    int m_pageEntries = 0;
    bool m_repeated = false;
    QString m_firstKey;
};

} // namespace kpquellarclient
