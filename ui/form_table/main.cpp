#include "ui/form_table/form_reader.h"
#include "ui/form_table/table_source.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

// travix_form_table FORM OUTPUT: writes the widget table of the Qt Designer
// form FORM as the C++ source OUTPUT, whole or not at all. A fault is
// reported as "FILE:LINE: error: ...", as compilers report theirs, so that the
// build names the place to put right.
namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: travix_form_table FORM.ui OUTPUT.cpp\n");
        return 2;
    }
    const QString formPath = QFile::decodeName(argv[1]);
    const QString outputPath = QFile::decodeName(argv[2]);

    QFile form(formPath);
    if (!form.open(QIODevice::ReadOnly))
        return fail(formPath + ": error: cannot read the form: " + form.errorString());
    const travix::form::FormReading reading = travix::form::readForm(form);
    if (const auto* error = std::get_if<travix::form::FormError>(&reading))
        return fail(
            QStringLiteral("%1:%2: error: %3").arg(formPath).arg(error->line).arg(error->message));

    const QByteArray source = travix::form::tableSource(
        std::get<std::vector<travix::form::FormWidget>>(reading), QFileInfo(formPath).fileName());
    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly) || output.write(source) != source.size() ||
        !output.commit())
        return fail(outputPath + ": error: cannot write the table: " + output.errorString());
    return 0;
}
