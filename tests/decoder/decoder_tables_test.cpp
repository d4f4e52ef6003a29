// The decoder's table module as the generator writes it: Python literals that
// hold any caption the form may have, and a module Python reads whole.
#include "decoder/tables/python_source.h"
#include "decoder/tables/table_module.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using travix::decoder_tables::pyString;
using travix::decoder_tables::pyTuple;

// One row of the literal table: the caption handed to pyString, the exact Python literal it must
// give, and a name that labels a failing row.
struct LiteralCase {
    const char* name;
    std::string text;
    std::string literal;
};

// The rows pin the escaping rules: a single quote and a backslash get a backslash, a double quote
// stays as it is inside single quotes, control characters such as newline and 0x7f become
// two-digit \x escapes, and bytes of UTF-8 pass through unchanged.
TEST(DecoderTables, StringLiteralsHoldAnyCaption) {
    const std::vector<LiteralCase> cases{
        {"plain caption", "16 clocks", "'16 clocks'"},
        {"apostrophe is escaped", "coil A's", "'coil A\\'s'"},
        {"backslash is escaped", "a\\b", "'a\\\\b'"},
        {"double quote stays", "\"x\"", "'\"x\"'"},
        {"control characters are escaped", "a\nb\x7f", "'a\\x0ab\\x7f'"},
        {"UTF-8 stays as it is", "0 - 3.2\xc2\xb5s", "'0 - 3.2\xc2\xb5s'"},
    };
    for (const LiteralCase& c : cases)
        EXPECT_EQ(pyString(c.text), c.literal) << c.name;
}

// Python reads (1) as a plain value, so only the one-item tuple needs a trailing comma; the empty
// and the longer tuples have none.
TEST(DecoderTables, OneItemTupleHasItsComma) {
    EXPECT_EQ(pyTuple(std::vector<std::string>{}), "()");
    EXPECT_EQ(pyTuple(std::vector<std::string>{"1"}), "(1,)");
    EXPECT_EQ(pyTuple(std::vector<std::string>{"1", "2"}), "(1, 2)");
}

// Captions with quotes, backslashes and line breaks still give a module that
// Python compiles, with the caption in it.
TEST(DecoderTables, ModuleWithHostileCaptionsCompiles) {
    // The lookup gives no caption for index 1 and, for any other index, a caption holding a quote,
    // double quotes, a backslash and a newline; the version string holds an apostrophe too.
    const std::string module = travix::decoder_tables::tableModule(
        "1.2.3'4", [](const travix::Setting&, int index) -> std::optional<std::string> {
            if (index == 1)
                return std::nullopt;
            return "it's \"\\\n\"";
        });
    EXPECT_NE(module.find("VERSION = '1.2.3\\'4'"), std::string::npos);
    EXPECT_NE(module.find("'TBL=it\\'s \"\\\\\\x0a\"'"), std::string::npos);
    EXPECT_NE(module.find("'TBL=(no entry)'"), std::string::npos);
    // The text checks above run without python3; only the parse below is skipped.
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed: the module is not compiled";
    const auto file = std::filesystem::temp_directory_path() / "travix_decoder_tables_test.py";
    std::ofstream(file, std::ios::binary) << module;
    // ast.parse only parses the file, without running it, and a syntax error makes python3 exit
    // nonzero.
    const std::string command =
        "python3 -c \"import ast,sys; ast.parse(open(sys.argv[1], encoding='utf-8').read())\" '" +
        file.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::filesystem::remove(file);
}

} // namespace
