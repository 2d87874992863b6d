// Shapes the create check must tell apart. A line with the mark "post" or
// "upload" in its comment must be found, no other line may be
// (cmake/sourcequery.py --cases).

namespace kprestclient {
class IHttpClient;
}

namespace kpquellarclient {

class CApiBase
{
public:
    enum EMethod { eGet = 0, ePost = 1, ePut = 2 };
    CApiBase(kprestclient::IHttpClient* client, int method);
};

class CCreateBase : public CApiBase
{
protected:
    // The create base hands on the method it is given.
    CCreateBase(kprestclient::IHttpClient* client, int method = ePost)
        : CApiBase(client, method)
    {
    }
};

// A new POST that makes a record beside the create base.
class CPostRecord : public CApiBase
{
public:
    explicit CPostRecord(kprestclient::IHttpClient* client)
        : CApiBase(client, ePost) // post
    {
    }
};

// The same, defined out of line, with the method as its number.
class CPostOther : public CApiBase
{
public:
    explicit CPostOther(kprestclient::IHttpClient* client);
};

CPostOther::CPostOther(kprestclient::IHttpClient* client)
    : CApiBase(client, 1) // post
{
}

// A read and an update: not posts.
class CGetRecord : public CApiBase
{
public:
    explicit CGetRecord(kprestclient::IHttpClient* client) : CApiBase(client, eGet) {}
};

class CPutRecord : public CApiBase
{
public:
    explicit CPutRecord(kprestclient::IHttpClient* client) : CApiBase(client, CApiBase::ePut) {}
};

// Creates through the create base, directly and through a base of their own.
class CPostMade : public CCreateBase
{
public:
    explicit CPostMade(kprestclient::IHttpClient* client) : CCreateBase(client, ePost) {}
};

class CWriteBase : public CCreateBase
{
protected:
    CWriteBase(kprestclient::IHttpClient* client, int method) : CCreateBase(client, method) {}
};

class CPostWritten : public CWriteBase
{
public:
    explicit CPostWritten(kprestclient::IHttpClient* client) : CWriteBase(client, ePost) {}
};

} // namespace kpquellarclient

namespace kalvora {

class CFileTransferHelper
{
public:
    static int uploadSystemFileToServer(void* client, int fileType, const char* localFilePath, void* serverFileName);
    static int overwriteSystemFileOnServer(void* client, int fileType, const char* serverFileName,
                                           const char* localFilePath);
    static int uploadUserContentFile(void* client, const char* localFilePath, int categoryId);
};

constexpr int kSettingSystemFileType = 11;

// A shared file sent whole, past its merge, both ways.
int saveSharedSettings(void* client)
{
    if (CFileTransferHelper::uploadSystemFileToServer(client, kSettingSystemFileType, "a.xml", nullptr) != 0) // upload
        return CFileTransferHelper::overwriteSystemFileOnServer(client, 11, "a.xml", "a.xml"); // upload
    return 0;
}

// A user content goes through its create.
int addContent(void* client) { return CFileTransferHelper::uploadUserContentFile(client, "b.jpg", 7); }

} // namespace kalvora
