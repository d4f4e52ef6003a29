// Prints the local file the logo's page resolves to, as the window resolves it
// from the folder this program runs in.
#include "ui/FeaturePage.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::puts(qPrintable(FeaturePageAddress().toLocalFile()));
    return 0;
}
