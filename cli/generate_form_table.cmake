# Reads a Qt Designer form and writes a C++ table of its widgets: per widget its
# name, its class, the texts of its list entries and the number properties that
# give its initial state (currentIndex, value, minimum, maximum, checked).
#
#   cmake -DFORM=<file.ui> -DOUTPUT=<file.cpp> -P generate_form_table.cmake
#
# CMake lists split at ";" and treat "[", "]" and "\" specially, so those
# characters are swapped for control characters while the form is cut into
# pieces and restored when a text is written out as a C++ literal.

if(NOT FORM OR NOT OUTPUT)
    message(FATAL_ERROR "usage: cmake -DFORM=<file.ui> -DOUTPUT=<file.cpp> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

string(ASCII 1 semicolon_mark)
string(ASCII 2 widget_mark)
string(ASCII 3 open_bracket_mark)
string(ASCII 4 close_bracket_mark)
string(ASCII 5 backslash_mark)

set(space "[ \t\r\n]*")

# Writes the octal escapes of the UTF-8 encoding of a code point.
function(utf8_escapes code_point out_var)
    if(code_point LESS 128)
        set(bytes ${code_point})
    elseif(code_point LESS 2048)
        math(EXPR b1 "0xC0 | (${code_point} >> 6)")
        math(EXPR b2 "0x80 | (${code_point} & 0x3F)")
        set(bytes ${b1} ${b2})
    elseif(code_point LESS 65536)
        math(EXPR b1 "0xE0 | (${code_point} >> 12)")
        math(EXPR b2 "0x80 | ((${code_point} >> 6) & 0x3F)")
        math(EXPR b3 "0x80 | (${code_point} & 0x3F)")
        set(bytes ${b1} ${b2} ${b3})
    else()
        math(EXPR b1 "0xF0 | (${code_point} >> 18)")
        math(EXPR b2 "0x80 | ((${code_point} >> 12) & 0x3F)")
        math(EXPR b3 "0x80 | ((${code_point} >> 6) & 0x3F)")
        math(EXPR b4 "0x80 | (${code_point} & 0x3F)")
        set(bytes ${b1} ${b2} ${b3} ${b4})
    endif()
    set(escapes "")
    foreach(byte IN LISTS bytes)
        math(EXPR d1 "${byte} >> 6")
        math(EXPR d2 "(${byte} >> 3) & 7")
        math(EXPR d3 "${byte} & 7")
        string(APPEND escapes "\\${d1}${d2}${d3}")
    endforeach()
    set(${out_var} "${escapes}" PARENT_SCOPE)
endfunction()

# Turns the raw XML text of a <string> into the body of a C++ string literal.
# "&amp;" goes last, so that "&amp;lt;" stays the five characters "&lt;".
function(cpp_literal_body xml_text out_var)
    set(text "${xml_text}")
    string(REPLACE "${backslash_mark}" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    string(REPLACE "${semicolon_mark}" ";" text "${text}")
    string(REPLACE "${open_bracket_mark}" "[" text "${text}")
    string(REPLACE "${close_bracket_mark}" "]" text "${text}")
    string(REPLACE "&lt;" "<" text "${text}")
    string(REPLACE "&gt;" ">" text "${text}")
    string(REPLACE "&quot;" "\\\"" text "${text}")
    string(REPLACE "&apos;" "'" text "${text}")
    while(text MATCHES "&#(x[0-9a-fA-F]+|[0-9]+);")
        set(reference "${CMAKE_MATCH_0}")
        string(REGEX REPLACE "^x" "0x" number "${CMAKE_MATCH_1}")
        math(EXPR code_point "${number}")
        utf8_escapes(${code_point} escapes)
        string(REPLACE "${reference}" "${escapes}" text "${text}")
    endwhile()
    string(REPLACE "&amp;" "&" text "${text}")
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# "std::optional<int>" initialiser for a <number> property of the widget's own text.
function(number_property body property out_var)
    if(body MATCHES "<property name=\"${property}\"[^>]*>${space}<number>${space}(-?[0-9]+)${space}</number>")
        set(${out_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${out_var} "std::nullopt" PARENT_SCOPE)
    endif()
endfunction()

function(bool_property body property out_var)
    if(body MATCHES "<property name=\"${property}\"[^>]*>${space}<bool>${space}(true|false)${space}</bool>")
        set(${out_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${out_var} "std::nullopt" PARENT_SCOPE)
    endif()
endfunction()

file(READ "${FORM}" xml)
string(REPLACE ";" "${semicolon_mark}" xml "${xml}")
string(REPLACE "[" "${open_bracket_mark}" xml "${xml}")
string(REPLACE "]" "${close_bracket_mark}" xml "${xml}")
string(REPLACE "\\" "${backslash_mark}" xml "${xml}")

# Every opening and closing widget tag starts a new piece, so a piece that
# begins with a widget's attributes holds that widget's own properties and
# entries, never those of a widget inside it.
string(REGEX REPLACE "<widget[ \t\r\n]" "${widget_mark}" xml "${xml}")
string(REPLACE "</widget>" "${widget_mark}" xml "${xml}")
string(REPLACE "${widget_mark}" ";" pieces "${xml}")

set(item_arrays "")
set(rows "")
set(index 0)
foreach(piece IN LISTS pieces)
    if(NOT piece MATCHES "^([^>]*)>")
        continue()
    endif()
    set(tag "${CMAKE_MATCH_1}")
    if(NOT tag MATCHES "name=\"([^\"]*)\"")
        continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(class "")
    if(tag MATCHES "class=\"([^\"]*)\"")
        set(class "${CMAKE_MATCH_1}")
    endif()
    # A widget written as <widget .../> has no properties of its own.
    if(tag MATCHES "/$")
        set(body "")
    else()
        string(LENGTH "${tag}" tag_length)
        string(SUBSTRING "${piece}" ${tag_length} -1 body)
    endif()

    string(REGEX MATCHALL
        "<item>${space}<property name=\"text\">${space}<string[^>]*(/>|>[^<]*</string>)"
        items "${body}")
    set(item_literals "")
    foreach(item IN LISTS items)
        if(item MATCHES "<string[^>]*>([^<]*)</string>$")
            cpp_literal_body("${CMAKE_MATCH_1}" literal)
        else()
            set(literal "")
        endif()
        string(APPEND item_literals "\n    \"${literal}\",")
    endforeach()
    if(item_literals)
        string(APPEND item_arrays
            "constexpr std::string_view Items${index}[] = {${item_literals}\n};\n")
        set(items_span "Items${index}")
    else()
        set(items_span "{}")
    endif()

    number_property("${body}" currentIndex current_index)
    number_property("${body}" value value)
    number_property("${body}" minimum minimum)
    number_property("${body}" maximum maximum)
    bool_property("${body}" checked checked)
    cpp_literal_body("${name}" name_literal)
    cpp_literal_body("${class}" class_literal)
    string(APPEND rows "    {\"${name_literal}\", \"${class_literal}\", ${items_span}, "
        "${current_index}, ${value}, ${minimum}, ${maximum}, ${checked}},\n")
    math(EXPR index "${index} + 1")
endforeach()

get_filename_component(form_name "${FORM}" NAME)
file(WRITE "${OUTPUT}" "// Generated from ${form_name} by generate_form_table.cmake; edit the form instead.
#include \"cli/form_table.h\"

namespace travix::cli {
namespace {

${item_arrays}
constexpr FormControl Controls[] = {
${rows}};

} // namespace

std::span<const FormControl> formControls() {
    return Controls;
}

} // namespace travix::cli
")
