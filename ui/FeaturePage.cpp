/*
 * Turns the build's feature-page address into a URL. A web address passes through unchanged.
 * Anything else is taken as a file name relative to the executable's folder, with the installed
 * data folder tried first.
 */
#include "ui/FeaturePage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QUrl FeaturePageAddress() {
    return resolveFeaturePage(QStringLiteral(TRAVIX_FEATURE_PAGE_ADDRESS),
                              QCoreApplication::applicationDirPath());
}

QUrl resolveFeaturePage(const QString& address, const QString& applicationDir) {
    const QUrl url(address);
    // Only these two schemes count as web; any other, such as file:, takes the file route.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        return url;
    const QDir programDir(applicationDir);
    const QString installed =
        QDir::cleanPath(programDir.filePath(featurePageInstallDir() + QLatin1Char('/') + address));
    if (QFileInfo::exists(installed))
        return QUrl::fromLocalFile(installed);
    // Reached whether or not this file exists, so a file name always yields a local file URL.
    return QUrl::fromLocalFile(QDir::cleanPath(programDir.filePath(address)));
}

QString featurePageInstallDir() {
    return QStringLiteral(TRAVIX_FEATURE_PAGE_INSTALL_DIR);
}
