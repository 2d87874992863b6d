#pragma once
// A messages catalogue of a few entries in one language, made with msgfmt
// under the test's temporary root and read by gettext (as the program reads
// its own catalogues) until the object goes; then the C locale is back.
#include <QString>

#include <initializer_list>
#include <utility>

namespace ktest {

class CMessagesCatalogue
{
public:
    // language: a gettext language such as "de_DE"; entries: source text and its translation.
    CMessagesCatalogue(const char* language, std::initializer_list<std::pair<const char*, QString>> entries);
    ~CMessagesCatalogue();
    CMessagesCatalogue(const CMessagesCatalogue&) = delete;
    CMessagesCatalogue& operator=(const CMessagesCatalogue&) = delete;

    // Empty when the catalogue is made and bound; else what failed.
    QString errorText() const { return m_error; }
    // Back to the C locale before the object goes (the catalogue stays bound).
    void leave();

private:
    QString m_error;
    bool m_left = false;
};

} // namespace ktest
