#pragma once
// Patient names that test how a chart or list holds a long name: 30 and 64
// characters, and one in Japanese (its text layer must read it as written).
// "whole" says whether the name fits its line uncut.

#include <QString>
#include <QtTest>

namespace ktest {

inline void addLongNameRows()
{
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("lastName");
    QTest::addColumn<bool>("whole");
    QTest::newRow("30 characters") << QStringLiteral("Alexandra-Marie") << QStringLiteral("Oosterhuis-Abe") << true;
    QTest::newRow("64 characters") << QStringLiteral("Maximiliana Josefina Alexandra")
                                   << QStringLiteral("Vandenberghe-Oosterhuis de la Croix") << false;
    QTest::newRow("Japanese") << QString::fromUtf8("\xE5\xA4\xAA\xE9\x83\x8E") << QString::fromUtf8("\xE5\xB1\xB1\xE7\x94\xB0")
                              << true;
}

} // namespace ktest
