/*
 * Builds the about dialog in code and fills it from the product information, the installation
 * folder and the resource folder. Free functions create the two tabs and give the widgets object
 * names; the class keeps no widget pointers and finds them again with findChild, so those names
 * are the link between building and filling. The constructor runs four steps in a fixed order:
 * build the widgets, set the translated captions, load the contents, connect the button box.
 * Loading also hides parts of the regulatory labels, depending on the configured language.
 */
#include "about/caboutkalvora.h"

#include "appfolders.h"
#include "hub/ccommonstore.h"
#include "programfolders.h"
#include "settingfiles/brandingconfig.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "translation.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

using kalvora::msg;

// A file that cannot be opened gives an empty string, the same result as an empty file, so callers
// need no error branch and simply show nothing. Text mode turns Windows line ends into \n, and the
// bytes are read as UTF-8 whatever the system locale is.
QString readWhole(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

// The parent owns the label, so callers only need the pointer to place it in a layout. Several
// labels start without text and are filled later through the object name, which must therefore be
// unique within the dialog for findChild to reach the right one.
QLabel* label(QWidget* parent, const char* name, const QString& text = QString(), bool bold = false)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    if (bold) {
        // The label's own font is copied and only its weight changed, so family and size stay as
        // they were.
        QFont font = l->font();
        font.setBold(true);
        l->setFont(font);
    }
    return l;
}


// The product tab: version and company on the right, the notices on the left.
void addProductTab(QTabWidget* tabs)
{
    auto* product = new QWidget(tabs);
    product->setObjectName(QStringLiteral("tabAboutProduct"));
    // The title stays empty because initControls sets both titles by index; index 0 depends on
    // this tab being added before the information tab.
    tabs->addTab(product, QString());
    auto* productLayout = new QVBoxLayout(product);
    auto* center = new QWidget(product);
    center->setObjectName(QStringLiteral("wdgDialogCenter"));
    productLayout->addWidget(center);
    auto* grid = new QGridLayout(center);
    grid->setObjectName(QStringLiteral("gridLayout_6"));
    grid->setContentsMargins(20, 12, 20, 15);
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(0);
    // Rows 2 and 5 of this grid hold no widget: row 2 is a 12 pixel gap between the version and
    // company blocks, and row 5 takes the spare height, which pushes the data-matrix label in row
    // 6 to the bottom.
    auto* right = new QGridLayout;
    right->setObjectName(QStringLiteral("grlAboutRight"));
    right->addWidget(label(center, "lblAboutVersion"), 0, 0);
    auto* version = new QLineEdit(center);
    version->setObjectName(QStringLiteral("edtAboutVersion"));
    // Read-only rather than disabled, so the text can still be selected and copied.
    version->setReadOnly(true);
    right->addWidget(version, 1, 0);
    right->setRowMinimumHeight(2, 12);
    right->addWidget(label(center, "lblAboutCompany"), 3, 0);
    auto* company = new QLineEdit(center);
    company->setObjectName(QStringLiteral("edtAboutCompany"));
    company->setReadOnly(true);
    right->addWidget(company, 4, 0);
    right->setRowStretch(5, 1);
    right->addWidget(label(center, "lblDataMatrix"), 6, 0);
    // This block goes into column 0 of the outer grid and grlAboutLeft into column 1.
    grid->addLayout(right, 0, 0);
    auto* left = new QGridLayout;
    left->setObjectName(QStringLiteral("grlAboutLeft"));
    left->addWidget(label(center, "lblAboutOpenSourceInfo"), 0, 0);
    auto* notices = new QPlainTextEdit(center);
    notices->setObjectName(QStringLiteral("edtAboutOpenSourceInfo"));
    notices->setReadOnly(true);
    left->addWidget(notices, 1, 0);
    left->setRowMinimumHeight(2, 12);
    left->addWidget(label(center, "lblAboutNotice"), 3, 0);
    auto* licence = new QPlainTextEdit(center);
    licence->setObjectName(QStringLiteral("edtAboutNotice"));
    licence->setReadOnly(true);
    left->addWidget(licence, 4, 0);
    grid->addLayout(left, 0, 1);
}

// The Korean medical-device label, shown as written. Values the product
// information does not carry (permit number, the maker's Korean name and
// address) stay empty.
QGridLayout* deviceLabelRows(QWidget* contents)
{
    // The returned layout has no parent yet; addLayout in addInformationTab gives it one, while
    // the labels and lines already belong to contents.
    auto* mfds = new QGridLayout;
    mfds->setObjectName(QStringLiteral("gGrdAboutMFDS"));
    const struct
    {
        const char* titleName = nullptr;
        const char* title = nullptr;
        const char* valueName = nullptr;
        QString value;
    } mfdsRows[] = {
        {"lblMFDSProductTitle", "품목명", "lblMFDSProduct", QStringLiteral("치과영상분석소프트웨어")},
        {"lblMFDSModelTitle", "모델명", "lblMFDSModel", QStringLiteral("Kalvora")},
        {"lblMFDSManufactureCurtifyTitle", "제조허가번호", "lblMFDSManufactureCurtify", QString()},
        {"lLblMFDSCompanyTitle", "제조업체명", "lblMFDSCompany", QString()},
        {"lblMFDSAddressTitle", "주소", "lLblMFDSAddress", QString()},
        {"lblMFDSManufactureNoTitle", "제조번호", "lblMFDSManufactureNo", QStringLiteral("별도 표기")},
        {"lblMFDSManufactureDateTitle", "제조연월", "lblMFDSManufactureDate", QStringLiteral("별도 표기")},
        {"lblMFDSSerialTitle", "시리얼 넘버", "lblMFDSSerial", QStringLiteral("별도 표기")},
        {"lblMFDSPackage", "포장단위", "lblMFDSPackageValue", QStringLiteral("1 세트")},
        {"lblMFDSManualTitle", "사용방법", "lblMFDSManual", QStringLiteral("자세한 사항은 사용설명서 참조")},
    };
    int row = 0;
    int lineNumber = 0;
    // Each entry uses two grid rows, the title and value pair and a separator under it. The third
    // entry, for instance, sits in row 4 with its line in row 5, named wdtCenterLine_3. After the
    // ten entries row is 20, where the closing remark spans both columns. An entry with an empty
    // value still gets its row and its named value label.
    for (const auto& entry : mfdsRows) {
        QLabel* title = label(contents, entry.titleName, QString::fromUtf8(entry.title));
        title->setAlignment(Qt::AlignCenter);
        mfds->addWidget(title, row, 0);
        mfds->addWidget(label(contents, entry.valueName, entry.value), row, 1);
        auto* line = new QFrame(contents);
        line->setObjectName(QStringLiteral("wdtCenterLine_%1").arg(++lineNumber));
        line->setFrameShape(QFrame::HLine);
        mfds->addWidget(line, row + 1, 0, 1, 2);
        row += 2;
    }
    mfds->addWidget(label(contents, "lblMFDSComment", QStringLiteral("본 제품은 의료기기임")), row, 0, 1, 2);
    return mfds;
}

// The CE marking: product, model, maker, representative, serial and symbols.
QGridLayout* ceMarkRows(QWidget* contents)
{
    // The lambda runs at once, so oem can be const although getOemInfo fills its argument.
    const kalvora::SOemInfo oem = [] {
        kalvora::SOemInfo info;
        kalvora::getOemInfo(info);
        return info;
    }();
    auto* ce = new QGridLayout;
    ce->setObjectName(QStringLiteral("grdAboutCE"));
    // Makes one title and value pair: the title at position 0, the value at 1 and a stretch at 2
    // that keeps both together. The title is passed through msg() here, but the value is shown as
    // given, so callers translate it themselves where needed, as for Product but not for Model.
    // The row comes back without a parent and must be added to a layout.
    auto titled = [contents](const char* titleName, const char* title, const char* valueName, const QString& value,
                             bool bold = true) {
        auto* pair = new QHBoxLayout;
        pair->addWidget(label(contents, titleName, msg(title) + QStringLiteral(" : "), bold));
        pair->addWidget(label(contents, valueName, value));
        pair->addStretch();
        return pair;
    };
    ce->addLayout(titled("lblCEProductTitle", "Product", "lblCEProduct",
                         msg("Dental Imaging Processing Software for X-ray System")), 0, 0, 1, 2);
    ce->addLayout(titled("lblCEModelTitle", "Model", "lblCEModel", QStringLiteral("Kalvora")), 1, 0, 1, 2);
    // The symbol label spans the three text rows beside it. In the outer grid this block takes
    // rows 2 and 3, which is why the website row follows at 4.
    auto* maker = new QGridLayout;
    maker->setObjectName(QStringLiteral("grdCEAddressManufacture"));
    maker->addWidget(label(contents, "lblCEAddressLogo"), 0, 0, 3, 1);
    maker->addWidget(label(contents, "lblCEAddressDetail"), 0, 1);
    maker->addWidget(label(contents, "lblCEAddress"), 1, 1);
    maker->addWidget(label(contents, "lblCEAddressCompany", oem.strPublisherDomain), 2, 1);
    maker->setColumnStretch(1, 1); // the texts beside the symbol, not a gap between them
    ce->addLayout(maker, 2, 0, 2, 2);
    auto* website = titled("lblCEWebsiteTitle", "Website", "lblCEWebsite", QString());
    // Added after the row's stretch, so this text is pushed to the far end of the row.
    website->addWidget(label(contents, "lblCEMadeIn", msg("MADE IN REPUBLIC OF KOREA")));
    ce->addLayout(website, 4, 0, 1, 2);
    // These three labels and lblCELogoSymbols below are hidden by loadContents for languages
    // outside m_listCELocales; their names are repeated there and must stay the same.
    auto* representative = new QGridLayout;
    representative->setObjectName(QStringLiteral("grdCEAddress"));
    representative->addWidget(label(contents, "lblCEAddressFranceLogo"), 0, 0, 2, 1);
    representative->addWidget(label(contents, "lblCEAddressFrance"), 0, 1);
    representative->addWidget(label(contents, "lblCEAddressFranceDetail"), 1, 1);
    representative->setColumnStretch(1, 1);
    ce->addLayout(representative, 5, 0, 1, 2);
    auto* serial = new QVBoxLayout;
    auto* serialRow = titled("lblCESerialTitle", "Serial No.", "lblCESerial", msg("Marked On The Product"), false);
    // Index 0 puts the symbol in front of the title that titled() has already added.
    serialRow->insertWidget(0, label(contents, "lblCELogoSerial"));
    serial->addLayout(serialRow);
    serial->addLayout(titled("lblCEVersionTitle", "Software Version", "lblCEVersion", msg("Marked On The Product")));
    ce->addLayout(serial, 6, 0);
    auto* symbols = new QHBoxLayout;
    for (const char* name : {"lblRxOnlyLogoSymbols", "lblCELogoSymbols", "lblCautionLogoSymbols", "lblManualLogoSymbols"})
        symbols->addWidget(label(contents, name));
    ce->addLayout(symbols, 6, 1);
    return ce;
}

// The information tab: the device labels of the markets, one under another.
void addInformationTab(QTabWidget* tabs)
{
    auto* information = new QWidget(tabs);
    information->setObjectName(QStringLiteral("TabAboutInformation"));
    tabs->addTab(information, QString());
    auto* informationLayout = new QVBoxLayout(information);
    auto* scroll = new QScrollArea(information);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the scroll area fit contents to its viewport; otherwise contents would keep its own
    // size when the dialog is resized.
    scroll->setWidgetResizable(true);
    informationLayout->addWidget(scroll);
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    // The layout is installed before setWidget, because QScrollArea relies on it to size the
    // contents.
    auto* column = new QVBoxLayout(contents);
    column->setObjectName(QStringLiteral("verticalLayout_4"));
    scroll->setWidget(contents); // the scroll area takes it over

    column->addLayout(deviceLabelRows(contents));

    // Built without text and hidden in loadContents, which looks up both names.
    auto* china = new QWidget(contents);
    china->setObjectName(QStringLiteral("wdgChinaInfo"));
    auto* chinaLayout = new QVBoxLayout(china);
    auto* chinaText = new QTextEdit(china);
    chinaText->setObjectName(QStringLiteral("txtChinaInfo"));
    chinaLayout->addWidget(chinaText);
    column->addWidget(china);

    column->addLayout(ceMarkRows(contents));
    // Takes the spare height, so the labels stay packed at the top when the viewport is taller
    // than they are.
    column->addStretch();
}

} // namespace

// The order matters: initControls and loadContents use the results of findChild directly, so
// buildForm must have created each named widget first.
CAboutKalvora::CAboutKalvora(QWidget* parent)
    : CUIFXDialogBase(parent)
{
    buildForm();
    initControls();
    loadContents();
    connectSignals();
}

CAboutKalvora::~CAboutKalvora() = default;

void CAboutKalvora::buildForm()
{
    setObjectName(QStringLiteral("CAboutKalvora"));
    resize(720, 509);
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("wdgTab"));
    layout->addWidget(tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setFixedHeight(46);
    layout->addWidget(buttons);

    addProductTab(tabs);
    addInformationTab(tabs);
}

// Captions of the product tab are set here, while the information tab gets its label texts as it
// is built.
void CAboutKalvora::initControls()
{
    setWindowTitle(msg("About"));
    auto* tabs = findChild<QTabWidget*>(QStringLiteral("wdgTab"));
    tabs->setTabText(0, msg("Product"));
    tabs->setTabText(1, msg("Information"));
    tabs->setCurrentIndex(0);
    findChild<QLabel*>(QStringLiteral("lblAboutVersion"))->setText(msg("Version"));
    findChild<QLabel*>(QStringLiteral("lblAboutCompany"))->setText(msg("Company"));
    findChild<QLabel*>(QStringLiteral("lblAboutOpenSourceInfo"))->setText(msg("Open Source License Info."));
    findChild<QLabel*>(QStringLiteral("lblAboutNotice"))->setText(msg("Application License Information"));
    translateButtonBox(findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")));
}

// Static, so the notices can be had without a dialog. Each part is a line of 36 equals signs, the
// file name, the line again, the file's text and two line breaks. A missing file leaves its header
// with nothing under it, because readWhole then returns an empty string, and the remaining files
// still follow.
QString CAboutKalvora::openSourceNoticeText()
{
    const QString rule(36, QLatin1Char('='));
    QString text;
    for (const char* name : {"COPYING.QT.txt", "LICENSE.GPLv2", "LICENSE.GPLv3", "LICENSE.LGPLv21", "LICENSE.LGPLv3",
                             "COPYING.DCMTK.txt"}) {
        text += rule + QLatin1Char('\n') + QLatin1String(name) + QLatin1Char('\n') + rule + QLatin1Char('\n');
        text += readWhole(QStringLiteral("%1/%2").arg(kalvora::getInstallFolder(), QLatin1String(name)));
        text += QStringLiteral("\n\n");
    }
    return text;
}

void CAboutKalvora::loadContents()
{
    kalvora::SOemInfo oem;
    kalvora::getOemInfo(oem);
    findChild<QLineEdit*>(QStringLiteral("edtAboutVersion"))->setText(oem.strVersion);
    findChild<QLineEdit*>(QStringLiteral("edtAboutCompany"))->setText(oem.strPublisherDomain);
    findChild<QPlainTextEdit*>(QStringLiteral("edtAboutOpenSourceInfo"))->setPlainText(openSourceNoticeText());
    const QString resources = kalvora::getResourceFolder();
    findChild<QPlainTextEdit*>(QStringLiteral("edtAboutNotice"))
        ->setPlainText(readWhole(QDir::cleanPath(resources + QStringLiteral("/text/application_license.txt"))));
    const QPixmap barcode(resources + QStringLiteral("/barcode/barcode.png"));
    // A missing or unreadable image gives a null pixmap, and the label is then left empty.
    if (!barcode.isNull())
        findChild<QLabel*>(QStringLiteral("lblDataMatrix"))->setPixmap(barcode);

    // Without setting data the language stays empty, which matches no locale, so the labels below
    // are hidden. The comparison ignores case but takes the whole string: de_de matches de_DE,
    // while de alone does not.
    QString language;
    if (kalvora::CSettingData* data = kalvora::CCommonstore::getInstance().getSettingData())
        language = data->getSharingSettingData()->getEnvironment()->getLanguage();
    if (!m_listCELocales.contains(language, Qt::CaseInsensitive)) {
        for (const char* name : {"lblCEAddressFranceLogo", "lblCEAddressFrance", "lblCEAddressFranceDetail",
                                 "lblCELogoSymbols"})
            findChild<QLabel*>(QLatin1String(name))->hide();
    }
    // The inner text is hidden explicitly as well, so showing wdgChinaInfo alone would not bring
    // it back.
    findChild<QWidget*>(QStringLiteral("wdgChinaInfo"))->hide();
    findChild<QWidget*>(QStringLiteral("txtChinaInfo"))->hide();
}

void CAboutKalvora::connectSignals()
{
    connect(findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")), &QDialogButtonBox::clicked, this,
            &CAboutKalvora::slotClickedButtonBox);
}

// The box is asked for the button's role, which does not depend on the translated caption. Ok is
// the only button and has AcceptRole, so a click on it closes the dialog as accepted.
void CAboutKalvora::slotClickedButtonBox(QAbstractButton* button)
{
    auto* box = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
        accept();
}
