#pragma once
// The main window's sign of work the server has not taken yet: it shows
// while items wait, counts them, and a click lists them (what each is and
// since when). It goes once the last one is taken. Marks the outbox could
// not read, and work it could not keep, are told to the user in a box.

#include <QPointer>
#include <QStringList>
#include <QToolButton>

class CUIFXMessageDialog;
class QFrame;
class QListWidget;

class COutboxSign : public QToolButton
{
    Q_OBJECT
public:
    explicit COutboxSign(QWidget* parent = nullptr);

    // Counts the outbox again off the UI thread (its folder follows the
    // program's data folder); shown when the count arrives.
    void refresh();
    // Tells, once a run, what the first pass after the start sent of the
    // work an earlier run left (`finished`) and what still waits: the sign
    // stays with it until clicked, then lists both.
    void showFinished(const QStringList& finished, const QStringList& waiting);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCount(int count);
    void showList();
    // Work that could not be kept on this computer, told at once in a box
    // that does not wait: a send may be under way.
    void tellNotKept(const QString& text);

    QStringList m_finished;
    QStringList m_waiting;
    bool m_bFinishedTold = false;
    bool m_bListingFinished = false;
    QFrame* m_list = nullptr;
    QListWidget* m_items = nullptr;
    QPointer<CUIFXMessageDialog> m_notKept;
};
