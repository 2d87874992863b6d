#pragma once
// The consultation tab's one link to the server's consultation service:
// categories (kept as a three-level tree of the users' categories), contents,
// favourites, recent contents, the consult cart, and the tab's patient search.
// Every operation waits for its request and emits its signal before it returns.

#include "consultds/sconsultcategory.h"
#include "transfer/cservercopyguard.h"
#include "x9ds/ssearchedpatientinfo.h"

#include <QDate>
#include <QObject>
#include <QStandardItem>
#include <QHash>
#include <QStandardItemModel>

#include <functional>

namespace kpquellarclient {
class CApiBase;
}
namespace viewdeck {
class CView;
}

using SSearchedPatient = kpquellarclient::x9ds::SSearchedPatientInfo;
using consultds::SConsultContent;

class CConsultDtMan : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCategoryRole = Qt::UserRole + 1;
    static constexpr int kUserCategoryType = 3;

    static CConsultDtMan* getInstance();

    void getCategories();
    void getCartedCategories();
    void getCategoriesByName(const QString& name);
    // `attemptId` names the user's new category across presses (see
    // CCreateBase::setAttemptId); without one the asked name does.
    void postCategories(SConsultCategory category, const QString& attemptId = QString());
    void patchCategoriesByIDAndNewName(SConsultCategory category);
    void deleteCategoriesByID(int categoryId);
    void putCartedCategoriesByIDAndIsCarted(int categoryId, bool carted);
    void postContentsByCategoryId(int categoryId, int categoryType);
    void getFavoritedContents(int categoryId, int categoryType);
    void getRecentlyAccessedContents();
    void patchContentsByIDAndNewName(SConsultContent content);
    void deleteContentsByID(SConsultContent content);
    void putContentsByIDForLastAccess(int contentId);
    // True when the server stored the new state (also when no view is given).
    bool putFavoritedCategoriesByContentIDAndIsFavorite(viewdeck::CView* view, SConsultContent content);
    void postPatientsForCondition(const QString& keyword, const QDate& from, const QDate& to,
                                  const QString& accountName, int select);

    // The same operations under the names the contents editor and lists use.
    void requestCategories() { getCategories(); }
    void requestCartedCategories() { getCartedCategories(); }
    void requestCategoryByName(const QString& name) { getCategoriesByName(name); }
    void createCategory(const SConsultCategory& category, const QString& attemptId = QString())
    {
        postCategories(category, attemptId);
    }
    void renameCategory(const SConsultCategory& category) { patchCategoriesByIDAndNewName(category); }
    void deleteCategory(int categoryId) { deleteCategoriesByID(categoryId); }
    void setCategoryCarted(int categoryId, bool carted) { putCartedCategoriesByIDAndIsCarted(categoryId, carted); }
    void requestContents(int categoryId, int categoryType) { postContentsByCategoryId(categoryId, categoryType); }
    void requestFavoritedContents(int categoryId, int categoryType) { getFavoritedContents(categoryId, categoryType); }
    void requestRecentContents() { getRecentlyAccessedContents(); }
    void renameContent(const SConsultContent& content) { patchContentsByIDAndNewName(content); }
    void deleteContent(const SConsultContent& content) { deleteContentsByID(content); }
    bool setContentFavorite(viewdeck::CView* view, const SConsultContent& content)
    {
        return putFavoritedCategoriesByContentIDAndIsFavorite(view, content);
    }
    bool addContent(int categoryId, const QString& name, const QString& filePath)
    {
        return addContentFile(categoryId, name, filePath);
    }

    // The server's stored name of a category name, empty when there is none.
    // False when the lookup itself failed (error or no answer).
    bool findCategoryNameOnServer(const QString& name, QString* found);
    SConsultCategory findCategoryById(int categoryId) const;
    static SConsultCategory getItemCategory(const QStandardItem* item);
    static QString getCategoryDisplayName(const SConsultCategory& category);
    static void translateCategoryName(SConsultCategory& category);
    static void translateCategoryNames(QVector<SConsultCategory>& list);
    static void translateContentNames(QVector<SConsultContent>& list);

    // 1 video, 3 DICOM or picture, 4 any other file.
    static int getContentType(const QString& suffix);
    // Adds a local file as a content of the category (under its base name when
    // `name` is empty) with its thumbnail; true when the content was stored.
    bool addContentFile(int categoryId, const QString& name, const QString& filePath);
    // The name the server holds after the last content rename: the one sent,
    // or another workstation's the user kept.
    QString lastRenamedName() const { return m_lastRenamedName; }

    // What became of the last content upload (a CCreateBase::EOutcome) and the name it was made under.
    int lastContentOutcome() const { return m_lastContentOutcome; }
    QString lastContentName() const { return m_lastContentName; }

    // What became of the last category create (a CCreateBase::EOutcome),
    // and its failing code; read in signalPostCategories.
    int lastCreateOutcome() const { return m_lastCreateOutcome; }
    int lastCreateCode() const { return m_lastCreateCode; }
    // The name the user asked for in that create.
    QString lastCreateName() const { return m_lastCreateName; }

    // A category or content whose create's answer was lost and that no check
    // settled yet (also one an earlier run left): shown where it would be.
    struct SUnsettledCreate
    {
        bool content = false; // a content; otherwise a category
        QString name;         // the name the user typed
        int categoryId = 0;   // a content's category; a category's parent
        int categoryType = 0; // a category's type
        QString ext;          // a content's file extension
    };
    static QVector<SUnsettledCreate> unsettledCreates();
    // "Check again": asks the server for it, sending nothing; 0 when it is
    // stored, and *outcome what the check found (a CCreateBase::EOutcome).
    int checkUnsettled(const SUnsettledCreate& create, int* outcome);

    QStandardItemModel* getModel() { return &m_model; }
    const QStandardItem* getBasicItem() const { return &m_basicItem; }
    const QStandardItem* getFavoritesItem() const { return &m_favoritesItem; }

signals:
    void signalCategoryReady(bool bSuccess, QVector<SConsultCategory> list);
    void signalCartedCategoryReady(bool bSuccess, QVector<SConsultCategory> list);
    void signalContentReady(bool bSuccess, bool bFavorite, int nCategoryId, bool bRecent, QVector<SConsultContent> list);
    void signalCarted(bool bSuccess, int categoryId, bool carted);
    void signalPostCategories(bool bSuccess, SConsultCategory category);
    void signalPatchCategoriesByIDAndNewName(bool bSuccess);
    void signalDeleteCategoriesByID(bool bSuccess);
    void signalCategoryReadyByName(bool bSuccess, SConsultCategory category);
    void signalPatchContentsByIDAndNewName(bool bSuccess);
    void signalDeleteContentsByID(bool bSuccess, SConsultContent content);
    void signalPutfavoritedcategoriesbycontentidandisfavorite(bool bSuccess, bool bFavorite, viewdeck::CView* view);
    void signalPutContentsByIDForLastAccess(bool bSuccess);
    void signalPostPatientsForCondition(bool bSuccess, QVector<SSearchedPatient> list, int nErrorCode);

private:
    // Whether another workstation renamed the category or content (`kind`,
    // its id, a content's category) since it was shown here under the stored
    // name `shown`, so that nothing is to be sent: the server holds `name`
    // already, or the user kept the other name (*current, as stored). False
    // when nothing is known to compare with.
    bool renamedElsewhere(kalvora::CServerCopyGuard::EKind kind, int id, int categoryId, const QString& shown,
                          const QString& name, QString* current);
    CConsultDtMan();

    enum class EWait { eReply, eFailure, eRefused, eTimeout };
    // Sends the request and waits for it, taking it over; `onReply` runs on
    // success, inside the wait. *failureCode: the server's code of a failure.
    EWait wait(kpquellarclient::CApiBase* request, const std::function<void()>& onReply,
               const char* failureFormat = "error %1, code %2", int* failureCode = nullptr);
    // Adds "(n)" to the name until the server knows no category of it; false when a lookup failed.
    bool uniqueCategoryName(const QString& name, QString* unique);
    static QVector<SConsultCategory> withoutDuplicates(QVector<SConsultCategory> list);
    void buildCategoryTree(QVector<SConsultCategory> list);

    // While a create is unsettled (no answer and no check), by its identity:
    // the name it asked for and the name it was sent under. A new try of the
    // same name sends that name again; one of another name settles it first.
    struct SUnsettledName
    {
        QString asked;
        QString sent;
    };
    QHash<QString, SUnsettledName> m_unsettledNames;
    int m_lastCreateOutcome = 0;
    int m_lastContentOutcome = 0;
    QString m_lastContentName;
    QString m_lastRenamedName;
    int m_lastCreateCode = 0;
    QString m_lastCreateName;
    QStandardItemModel m_model;
    QStandardItem m_basicItem;
    QStandardItem m_favoritesItem;
};

Q_DECLARE_METATYPE(SSearchedPatient)
Q_DECLARE_METATYPE(QVector<SSearchedPatient>)
