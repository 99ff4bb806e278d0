# Renders the README as the program's documentation page, with no tool beyond CMake itself.
# It knows the Markdown the README uses: headings, paragraphs, indented code blocks, lists,
# tables, `code`, **strong** and [links](address).
#   cmake -DINPUT=README.md -DOUTPUT=index.html -DTITLE=... -P render_readme.cmake

cmake_minimum_required(VERSION 3.25)

file(READ "${INPUT}" text)

# Each line of the file becomes one list element: what CMake's list syntax acts on (; [ ] \)
# stands in as a control character until the line is taken out of the list again.
string(ASCII 1 semicolon)
string(ASCII 2 open_bracket)
string(ASCII 3 close_bracket)
string(ASCII 4 backslash)
string(REPLACE ";" "${semicolon}" text "${text}")
string(REPLACE "[" "${open_bracket}" text "${text}")
string(REPLACE "]" "${close_bracket}" text "${text}")
string(REPLACE "\\" "${backslash}" text "${text}")
string(REPLACE "\r" "" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

function(html_escape line out)
    string(REPLACE "${semicolon}" ";" line "${line}")
    string(REPLACE "${open_bracket}" "[" line "${line}")
    string(REPLACE "${close_bracket}" "]" line "${line}")
    string(REPLACE "${backslash}" "\\" line "${line}")
    string(REPLACE "&" "&amp;" line "${line}")
    string(REPLACE "<" "&lt;" line "${line}")
    string(REPLACE ">" "&gt;" line "${line}")
    string(REPLACE "\"" "&quot;" line "${line}")
    set(${out} "${line}" PARENT_SCOPE)
endfunction()

function(inline line out)
    string(REGEX REPLACE "`([^`]*)`" "<code>\\1</code>" line "${line}")
    string(REGEX REPLACE "\\*\\*([^*]+)\\*\\*" "<strong>\\1</strong>" line "${line}")
    string(REGEX REPLACE "\\[([^]]*)\\]\\(([^)]*)\\)" "<a href=\"\\2\">\\1</a>" line "${line}")
    set(${out} "${line}" PARENT_SCOPE)
endfunction()

set(html "")
set(mode "")
set(close_para "</p>\n")
set(close_code "</code></pre>\n")
set(close_table "</tbody></table>\n")
set(close_list "</ul>\n")

macro(close_block)
    if(mode)
        string(APPEND html "${close_${mode}}")
        set(mode "")
    endif()
endmacro()

foreach(raw IN LISTS lines)
    html_escape("${raw}" line)
    if(mode STREQUAL "code" AND line MATCHES "^    (.*)$")
        string(APPEND html "\n${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ \t]*$")
        close_block()
    elseif(line MATCHES "^(#+) +(.*)$")
        close_block()
        string(LENGTH "${CMAKE_MATCH_1}" level)
        inline("${CMAKE_MATCH_2}" heading)
        string(APPEND html "<h${level}>${heading}</h${level}>\n")
    elseif(NOT mode STREQUAL "para" AND line MATCHES "^    (.*)$")
        close_block()
        set(mode code)
        string(APPEND html "<pre><code>${CMAKE_MATCH_1}")
    elseif(line MATCHES "^\\|")
        if(line MATCHES "^[|: -]+$")
            continue()
        endif()
        string(REGEX REPLACE "^\\| *" "" cells "${line}")
        string(REGEX REPLACE " *\\|[ \t]*$" "" cells "${cells}")
        inline("${cells}" cells)
        if(NOT mode STREQUAL "table")
            close_block()
            set(mode table)
            string(REGEX REPLACE " *\\| *" "</th><th>" cells "${cells}")
            string(APPEND html "<table><thead><tr><th>${cells}</th></tr></thead><tbody>\n")
        else()
            string(REGEX REPLACE " *\\| *" "</td><td>" cells "${cells}")
            string(APPEND html "<tr><td>${cells}</td></tr>\n")
        endif()
    elseif(line MATCHES "^[-*] +(.*)$")
        if(NOT mode STREQUAL "list")
            close_block()
            set(mode list)
            string(APPEND html "<ul>\n")
        endif()
        inline("${CMAKE_MATCH_1}" item)
        string(APPEND html "<li>${item}</li>\n")
    elseif(mode STREQUAL "list" AND line MATCHES "^ +(.*)$")
        # A list item continued on the next line.
        inline("${CMAKE_MATCH_1}" more)
        string(REGEX REPLACE "</li>\n$" " ${more}</li>\n" html "${html}")
    else()
        if(NOT mode STREQUAL "para")
            close_block()
            set(mode para)
            string(APPEND html "<p>")
        else()
            string(APPEND html "\n")
        endif()
        inline("${line}" para)
        string(APPEND html "${para}")
    endif()
endforeach()
close_block()

file(WRITE "${OUTPUT}" "<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<title>${TITLE}</title>
<style>
body { font-family: sans-serif; max-width: 46em; margin: 2em auto; padding: 0 1em; line-height: 1.5; color: #222; }
h1 { color: #1b3f7a; border-bottom: 2px solid #d9534f; }
pre { background: #fff7c2; border: 1px solid #6b5a1e; padding: 0.6em; overflow-x: auto; }
code { font-family: monospace; }
table { border-collapse: collapse; }
th, td { border: 1px solid #8a9bb0; padding: 0.3em 0.6em; text-align: left; vertical-align: top; }
</style>
</head>
<body>
${html}</body>
</html>
")
