#pragma once
// The main window's sign of work the server has not taken yet: it shows
// while items wait, counts them, and a click lists them (what each is and
// since when). It goes once the last one is taken.

#include <QToolButton>

class QFrame;
class QListWidget;

class COutboxSign : public QToolButton
{
    Q_OBJECT
public:
    explicit COutboxSign(QWidget* parent = nullptr);

    // Reads the outbox again (its folder follows the program's data folder).
    void refresh();

private:
    void showCount(int count);
    void showList();

    QFrame* m_list = nullptr;
    QListWidget* m_items = nullptr;
};
