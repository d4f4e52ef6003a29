# Writes OUTPUT, the page's shell: SHELL with the page's scripts inlined where
# it says "<!-- page scripts -->": the data script, which defines travixForm
# (FORM, the form's description as JSON), travixLogo and travixFeaturePage
# (the texts of LOGO and FEATURE_PAGE), then each of SCRIPTS (separated by "|"). Emscripten then
# puts its own script in the place of {{{ SCRIPT }}}. Run with cmake -P.
function(js_string variable file)
    file(READ "${file}" text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    # Inside the page's <script>, "</" would end the script.
    string(REPLACE "</" "<\\/" text "${text}")
    set(${variable} "\"${text}\"" PARENT_SCOPE)
endfunction()

file(READ "${FORM}" form)
string(REPLACE "</" "<\\/" form "${form}")
js_string(logo "${LOGO}")
js_string(feature "${FEATURE_PAGE}")
set(scripts "<script>\n'use strict';\nconst travixForm = ${form};\n"
    "const travixLogo = ${logo};\nconst travixFeaturePage = ${feature};\n</script>\n")
string(REPLACE "|" ";" SCRIPTS "${SCRIPTS}")
foreach(script IN LISTS SCRIPTS)
    file(READ "${script}" text)
    string(FIND "${text}" "</" closing)
    if(NOT closing EQUAL -1)
        message(FATAL_ERROR "${script} holds \"</\", which would end its <script> in the page")
    endif()
    string(APPEND scripts "<script>\n${text}</script>\n")
endforeach()
file(READ "${SHELL}" shell)
string(REPLACE "<!-- page scripts -->\n" "${scripts}" shell "${shell}")
file(WRITE "${OUTPUT}.new" "${shell}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
