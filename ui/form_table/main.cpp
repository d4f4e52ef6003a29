#include "ui/form_table/form_description.h"
#include "ui/form_table/form_reader.h"
#include "ui/form_table/table_source.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <cstring>

// travix_form_table [--description] FORM OUTPUT: writes the widget table of
// the Qt Designer form FORM as the C++ source OUTPUT, or with --description
// the form's description as JSON, whole or not at all. A fault is
// reported as "FILE:LINE: error: ...", as compilers report theirs, so that the
// build names the place to put right.
namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const bool description = argc == 4 && std::strcmp(argv[1], "--description") == 0;
    if (argc != 3 && !description) {
        std::fprintf(stderr, "usage: travix_form_table FORM.ui OUTPUT.cpp\n"
                             "       travix_form_table --description FORM.ui OUTPUT.json\n");
        return 2;
    }
    const QString formPath = QFile::decodeName(argv[argc - 2]);
    const QString outputPath = QFile::decodeName(argv[argc - 1]);

    QFile form(formPath);
    if (!form.open(QIODevice::ReadOnly))
        return fail(formPath + ": error: cannot read the form: " + form.errorString());
    const travix::form::FormReading reading = travix::form::readForm(form);
    if (const auto* error = std::get_if<travix::form::FormError>(&reading))
        return fail(
            QStringLiteral("%1:%2: error: %3").arg(formPath).arg(error->line).arg(error->message));

    const auto& read = std::get<travix::form::Form>(reading);
    const QByteArray source =
        description ? travix::form::formDescription(read)
                    : travix::form::tableSource(read.widgets, QFileInfo(formPath).fileName());
    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly) || output.write(source) != source.size() ||
        !output.commit())
        return fail(outputPath + ": error: cannot write the output: " + output.errorString());
    return 0;
}
