#pragma once
// The disc writer's window: the volume label, the drive, the size of the data
// and Burn. The constructor picks the first drive with a blank or rewritable
// disc and checks the room on it; when nothing can be written it tells the
// user and marks itself failed, and the program ends without showing it.
// While a burn runs, the window cannot be closed.

#include "idiscwriter.h"
#include "titledrag.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <vector>

class EventHandler;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

class DiscwriterDialog : public QDialog
{
    Q_OBJECT
public:
    DiscwriterDialog(const QStringList& folderList, const QStringList& fileList, IDiscwriter* engine,
                     const QString& locale, const QString& localePath, QWidget* parent = nullptr);
    ~DiscwriterDialog() override;

    // Puts the label into the edit when it is valid, else the date and time.
    void SetVolumeLabel(const QString& label);
    bool isFailed() const { return m_failed; }

    static qint64 FolderDataSize(const QString& folder);
    static quint64 FolderWritingSize(const QString& folder, int blockSize);

public slots:
    void OnIMAPI_STATUSUpdated(int currentAction, IMAPI_STATUS* status);
    void OnDiskBurningFinished(int state);
    void on__btnClose_clicked();
    void on__btnBurn_clicked();
    void on__cmbDevice_currentIndexChanged(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct SJobTexts; // the burn job and the texts it points to

    void buildForm();
    void Initialize();
    bool CheckCompactDiskSpace(int index);
    bool CheckExistCD(int index);
    bool IsBlankCD(int index);
    bool IsRewritableCD(int index);
    void UpdateControls();
    int resolvedIndex(int index) const;
    void connectDeviceList(bool connected);

    QWidget* m_wdgFrame = nullptr;
    QWidget* m_wdgTop = nullptr;
    QLabel* m_txtTitle = nullptr;
    QPushButton* m_btnClose = nullptr;
    QLabel* m_lblVolumeLabel = nullptr;
    QLineEdit* m_txtVolumeLabel = nullptr;
    QLabel* m_lblDevice = nullptr;
    QComboBox* m_cmbDevice = nullptr;
    QLabel* m_lblDataSize = nullptr;
    QLineEdit* m_txtDataSize = nullptr;
    QLabel* m_lblMegaByte = nullptr;
    QPushButton* m_btnBurn = nullptr;
    QProgressBar* m_pgbProgress = nullptr;

    IDiscwriter* m_engine = nullptr;
    int m_maxWriteSpeed = 0;
    QStringList m_fileList;
    QStringList m_folderList;
    EventHandler* m_eventHandler = nullptr;
    std::unique_ptr<SJobTexts> m_burnJob;
    CTitleDrag m_titleDrag;
    QString m_locale;
    QString m_localePath;
    bool m_failed = false;
    bool m_ready = false;
    bool m_burning = false;
};
