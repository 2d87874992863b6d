/*
 * Keeps one user record and gives access to it both whole and field by field, so a value set
 * through a single setter appears in the next getLoginedUser. Setting a whole record overwrites
 * such changes, but leaves the two login flags alone, because they are stored beside the record.
 */
#pragma once
// The logged-in user's record with its rights, and how the user signed in.

#include "commonstore_global.h"
#include "data/adata.h"
#include "x9ds/saccountinfo.h"

namespace kalvora {

class COMMONSTORE_EXPORT CAccountInfo : public AData
{
    Q_OBJECT
public:
    explicit CAccountInfo(kprestclient::CHttpClient* client);
    ~CAccountInfo() override;

    // QObject types have no copy assignment of their own, so this one is written out and copies
    // values into an existing object.
    CAccountInfo& operator=(const CAccountInfo& other);

    // Returns a copy: changing it has no effect here until it is passed to setLoginedUser.
    kpquellarclient::x9ds::SAccountInfo getLoginedUser() const { return m_user; }
    void setLoginedUser(const kpquellarclient::x9ds::SAccountInfo& user);

    bool getDeleteData() const { return m_user.bDataDel; }
    // The rights are plain flags in the record. Setting one only stores it; checking it is up to
    // the caller.
    void setDeleteData(bool value) { m_user.bDataDel = value; }
    bool getExportData() const { return m_user.bDataExport; }
    void setExportData(bool value) { m_user.bDataExport = value; }
    bool getAddModifyData() const { return m_user.bDataAddModify; }
    void setAddModifyData(bool value) { m_user.bDataAddModify = value; }
    bool getAddModifyPatient() const { return m_user.bPatientAddModify; }
    void setAddModifyPatient(bool value) { m_user.bPatientAddModify = value; }
    bool getEditUserAccount() const { return m_user.bUserAccountEdit; }
    void setEditUserAccount(bool value) { m_user.bUserAccountEdit = value; }
    bool getEditSharedContents() const { return m_user.bSharedContentsEdit; }
    void setEditSharedContents(bool value) { m_user.bSharedContentsEdit = value; }
    QString getUserID() const { return m_user.strAccountName; }
    void setUserID(const QString& value) { m_user.strAccountName = value; }
    QString getUserPassword() const { return m_user.strAccountPasswd; }
    void setUserPassword(const QString& value) { m_user.strAccountPasswd = value; }
    QString getUserGrade() const { return m_user.strGrade; }
    void setUserGrade(const QString& value) { m_user.strGrade = value; }
    QString getAccountStatus() const { return m_user.strAccountStatus; }
    void setAccountStatus(const QString& value) { m_user.strAccountStatus = value; }
    int getFailedLoginCount() const { return m_user.nFailedLoginCount; }
    void setFailedLoginCount(int value) { m_user.nFailedLoginCount = value; }
    QString getPasswordUpdate() const { return m_user.dtPasswordUpdated; }
    void setPasswordUpdate(const QString& value) { m_user.dtPasswordUpdated = value; }
    bool isUseLogin() const { return m_useLogin; }
    void setUseLogin(bool value) { m_useLogin = value; }
    bool isLoginLuminor() const { return m_loginLuminor; }
    void setLoginLuminor(bool value) { m_loginLuminor = value; }

private:
    kpquellarclient::x9ds::SAccountInfo m_user;
    // Both flags start as false and change only through their setters or an assignment from
    // another account.
    bool m_useLogin = false;
    bool m_loginLuminor = false;
};

} // namespace kalvora
