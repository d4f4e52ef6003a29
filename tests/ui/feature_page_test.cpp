/*
 * Checks how a feature page's address is resolved and then opened. Each AddressCase row builds a
 * temporary tree with a bin directory as the program's directory. It puts the page file beside the
 * program, under the installed path, in both places or in neither, then compares
 * resolveFeaturePage's URL with the row's expected one. The Logo test swaps the desktop's URL
 * handler for the page's scheme, clicks the logo and checks that only the page's address was
 * opened.
 */
#include "WindowFixture.h"

#include "ui/FeaturePage.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

enum class PageFile { Nowhere, BesideProgram, Installed, Both };

struct AddressCase {
    const char* name;
    const char* address;
    PageFile present;
    const char* expected; // relative to the temporary root, or a full address
};

void PrintTo(const AddressCase& row, std::ostream* out) {
    *out << row.name;
}

// A row whose address has a scheme is kept whatever files exist. For a relative name the installed
// copy wins over the one beside the program, and with neither present the result is still the path
// beside the program.
const AddressCase AddressCases[] = {
    {"HttpsAddressIsKept", "https://example.org/adaptive.html", PageFile::Both,
     "https://example.org/adaptive.html"},
    {"HttpAddressIsKept", "http://example.org/", PageFile::Nowhere, "http://example.org/"},
    {"InstalledPageIsPreferred", "page.html", PageFile::Both, "installed"},
    {"InstalledPageAlone", "page.html", PageFile::Installed, "installed"},
    {"PageBesideTheProgram", "page.html", PageFile::BesideProgram, "bin/page.html"},
    {"MissingPageFallsBackBesideTheProgram", "page.html", PageFile::Nowhere, "bin/page.html"},
};

class FeaturePageAddressTest : public ::testing::TestWithParam<AddressCase> {};

void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST_P(FeaturePageAddressTest, Resolves) {
    const AddressCase& row = GetParam();
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString programDir = root.filePath(QStringLiteral("bin"));
    QDir().mkpath(programDir);
    const QString installed = QDir::cleanPath(
        programDir + QLatin1Char('/') + featurePageInstallDir() + QStringLiteral("/page.html"));
    if (row.present == PageFile::BesideProgram || row.present == PageFile::Both)
        touch(programDir + QStringLiteral("/page.html"));
    if (row.present == PageFile::Installed || row.present == PageFile::Both)
        touch(installed);

    const QString expected = QString::fromLatin1(row.expected);
    // The word installed means the installed path, and text with a colon is a full address.
    // Anything else is a path under the temporary root, so bin/page.html becomes a file URL for
    // root/bin/page.html.
    QUrl expectedUrl = expected == QLatin1String("installed") ? QUrl::fromLocalFile(installed)
                       : expected.contains(QLatin1Char(':'))
                           ? QUrl(expected)
                           : QUrl::fromLocalFile(root.filePath(expected));
    EXPECT_EQ(resolveFeaturePage(QString::fromLatin1(row.address), programDir), expectedUrl);
}

INSTANTIATE_TEST_SUITE_P(Window, FeaturePageAddressTest, ::testing::ValuesIn(AddressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Stands in for the desktop's browser.
class UrlRecorder : public QObject {
    Q_OBJECT

  public:
    QList<QUrl> opened;

  public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

using Logo = WindowFixture;

TEST_F(Logo, ClickOpensTheFeaturePage) {
    UrlRecorder browser;
    const QUrl page = FeaturePageAddress();
    // Calls that open this scheme go to browser.open, so the click is recorded and no real browser
    // starts; the handler is removed before the check so it never outlives browser.
    QDesktopServices::setUrlHandler(page.scheme(), &browser, "open");
    auto* logo = control<QLabel>(QStringLiteral("ImgEcoStride"));
    QTest::mouseClick(logo, Qt::LeftButton, {}, logo->rect().center());
    QDesktopServices::unsetUrlHandler(page.scheme());
    EXPECT_EQ(browser.opened, QList<QUrl>{page});
}

} // namespace

#include "feature_page_test.moc"
