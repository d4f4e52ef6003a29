/*
 * Feeds readForm malformed Qt Designer forms from memory and checks the FormError it returns: the
 * line where the fault shows and a part of its message. read wraps the bytes in a read-only
 * QBuffer, and FormReading holds either a Form or a FormError. The last test checks that a
 * declared encoding is used to decode the bytes.
 */
#include "ui/form_table/form_reader.h"

#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// The form reader on forms it must refuse: each fault is reported with the
// line where it shows, so that the build names the place to put right.
using namespace travix::form;

namespace {

// The buffer is local, so readForm must finish reading from it before returning.
FormReading read(const QByteArray& form) {
    QBuffer buffer;
    buffer.setData(form);
    buffer.open(QIODevice::ReadOnly);
    return readForm(buffer);
}

struct UnreadableCase {
    const char* name;
    QByteArray form;
    qint64 line;
    std::string message; // a part of the message that says what is wrong
};

// Test listings name the case rather than dump its bytes.
void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnreadableForm : public testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableForm, IsReportedWithItsLine) {
    const UnreadableCase& c = GetParam();
    const FormReading reading = read(c.form);
    // get_if gives null when the form was read without error, and ASSERT stops the test before
    // that null is used.
    const auto* error = std::get_if<FormError>(&reading);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->line, c.line);
    // Only a substring is matched, so the surrounding wording may change without breaking the
    // case.
    EXPECT_NE(error->message.toStdString().find(c.message), std::string::npos)
        << error->message.toStdString();
}

// Faults are reported where they show. A stray end tag is reported on its own line, a cut-off
// document at its last line, text after the form at its line, and a duplicate name at its second
// use, with the first one named. XML knows no nbsp entity. A lone 0xB5 byte is not valid UTF-8,
// the encoding XML assumes without a declaration. 4294967296 lies past the range of int.
INSTANTIATE_TEST_SUITE_P(
    Faults, UnreadableForm,
    testing::Values(
        UnreadableCase{"Empty_file", "", 1, "Premature end of document"},
        UnreadableCase{"Not_a_Designer_form", "<html>\n</html>\n", 1,
                       "this is no Qt Designer form: its root element is <html>, not <ui>"},
        UnreadableCase{"Mismatched_end_tag",
                       "<ui>\n <widget class=\"QWidget\" name=\"W\">\n </item>\n</ui>\n", 3,
                       "tag mismatch"},
        UnreadableCase{"Cut_off_form", "<ui>\n <widget class=\"QWidget\" name=\"W\">\n  <property",
                       3, "Premature end of document"},
        UnreadableCase{"Text_after_the_form", "<ui>\n</ui>\n<ui/>\n", 3, "Extra content"},
        UnreadableCase{
            "Entity_XML_does_not_know",
            "<ui>\n <widget class=\"QComboBox\" name=\"Cb\">\n"
            "  <item><property name=\"text\"><string>a&nbsp;b</string></property></item>\n"
            " </widget>\n</ui>\n",
            3, "nbsp"},
        UnreadableCase{"Bytes_that_are_no_UTF8",
                       "<ui>\n <widget class=\"QComboBox\" name=\"Cb\">\n"
                       "  <item><property name=\"text\"><string>\xB5s</string></property></item>\n"
                       " </widget>\n</ui>\n",
                       3, "this line is not valid UTF-8"},
        UnreadableCase{"Number_that_is_no_integer",
                       "<ui>\n <widget class=\"QComboBox\" name=\"Cb\">\n"
                       "  <property name=\"currentIndex\"><number>3x</number></property>\n"
                       " </widget>\n</ui>\n",
                       3, "the currentIndex of Cb is \"3x\", not an integer"},
        UnreadableCase{"Number_beyond_int",
                       "<ui>\n <widget class=\"QSpinBox\" name=\"Edit\">\n"
                       "  <property name=\"maximum\"><number>4294967296</number></property>\n"
                       " </widget>\n</ui>\n",
                       3, "the maximum of Edit is \"4294967296\", not an integer"},
        UnreadableCase{"Bool_other_than_true_or_false",
                       "<ui>\n <widget class=\"QCheckBox\" name=\"Check\">\n"
                       "  <property name=\"checked\"><bool>yes</bool></property>\n"
                       " </widget>\n</ui>\n",
                       3, "the checked of Check is \"yes\", not true or false"},
        UnreadableCase{"Entry_caption_that_is_no_string",
                       "<ui>\n <widget class=\"QComboBox\" name=\"Cb\">\n"
                       "  <item><property name=\"text\"><number>1</number></property></item>\n"
                       " </widget>\n</ui>\n",
                       3, "the text of a list entry is a <number>, not a <string>"},
        UnreadableCase{"Widget_name_used_twice",
                       "<ui>\n <widget class=\"QWidget\" name=\"Form\">\n"
                       "  <widget class=\"QLabel\" name=\"Same\"/>\n"
                       "  <widget class=\"QLabel\" name=\"Same\"/>\n"
                       " </widget>\n</ui>\n",
                       4, "the widget name \"Same\" is used twice; first at line 3"}),
    [](const auto& info) { return std::string(info.param.name); });

// The reader follows the encoding the form declares, as any XML reader must.
TEST(FormReader, ReadsAFormInTheEncodingItDeclares) {
    // The same 0xB5 byte that the UTF-8 case refuses is accepted here and read in ISO-8859-1 as
    // the micro sign.
    const FormReading reading =
        read("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<ui>\n"
             " <widget class=\"QComboBox\" name=\"Cb\">\n"
             "  <item><property name=\"text\"><string>0 - 3.2\xB5s</string></property></item>\n"
             " </widget>\n</ui>\n");
    const auto* form = std::get_if<Form>(&reading);
    ASSERT_NE(form, nullptr) << std::get<FormError>(reading).message.toStdString();
    ASSERT_EQ(form->widgets.size(), 1u);
    // items holds the list entries' captions, decoded into Unicode.
    EXPECT_EQ(form->widgets.front().items, QStringList{QStringLiteral("0 - 3.2\u00B5s")});
}

} // namespace
