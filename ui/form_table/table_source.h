#pragma once

#include "ui/form_table/form_reader.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The C++ source of a form's widget table: the formControls() that
// ui/form_table/form_control.h declares, over one FormControl per widget,
// each member written by name.
namespace travix::form {

QByteArray tableSource(const std::vector<FormWidget>& widgets, const QString& formName);

} // namespace travix::form
