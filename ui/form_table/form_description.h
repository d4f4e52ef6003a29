#pragma once

#include "ui/form_table/form_reader.h"

#include <QByteArray>

// The form as JSON, for a client that lays the form out itself (the page):
// {"widgets": [...], "tabOrder": [...], "actions": [...]}, each widget with
// the members of FormWidget that the form states, by the same names, and its
// geometry as {"x", "y", "width", "height"}.
namespace travix::form {

QByteArray formDescription(const Form& form);

} // namespace travix::form
