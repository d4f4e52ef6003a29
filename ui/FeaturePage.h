#pragma once

#include <QString>
#include <QUrl>

// Where the logo's web page about adaptive current control lives. The build
// setting is either an http(s) address, used as it is, or the file name of the
// page shipped with the program.
QUrl FeaturePageAddress();

// Resolves an address against the program's folder: an http(s) address stays
// as it is; a file name is looked up in the installed data folder, then beside
// the executable (the build tree), which is also the answer when neither exists.
QUrl resolveFeaturePage(const QString& address, const QString& applicationDir);

// The installed data folder, relative to the executable's folder.
QString featurePageInstallDir();
