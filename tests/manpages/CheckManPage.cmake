# cmake -DPROGRAM=<program> -DPAGE=<man page> -P CheckManPage.cmake
#
# The manual page and the program's --help name the same long options; for a program with
# commands (a "Commands:" list in its help) the page also names every command, and each
# command's own help ("<program> help <command>") is taken in as well.
# Both give the same numeric defaults.
cmake_minimum_required(VERSION 3.25)

file(READ ${PAGE} page)
string(REPLACE "\\-" "-" page "${page}")

function(run_help out)
    execute_process(COMMAND ${PROGRAM} ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} ${ARGN}: exit status ${status}")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(long_options text out)
    string(REGEX MATCHALL "--[a-z][a-z0-9-]*" found "${text}")
    list(REMOVE_DUPLICATES found)
    set(${out} ${found} PARENT_SCOPE)
endfunction()

run_help(help --help)
set(every_help "${help}")
string(REGEX MATCH "\nCommands:\n(.*)\n\n" commands_block "${help}")
if(commands_block)
    string(REGEX MATCHALL "\n  [a-z][a-z-]*" commands "${CMAKE_MATCH_1}")
    foreach(command ${commands})
        string(STRIP "${command}" command)
        string(FIND "${page}" "${command}" at)
        if(at EQUAL -1)
            message(SEND_ERROR "${PAGE} does not name the command ${command}")
        endif()
        run_help(command_help help ${command})
        string(APPEND every_help "${command_help}")
    endforeach()
endif()

long_options("${every_help}" help_options)
# Every program takes --help, whether or not its help text lists it.
list(APPEND help_options --help)
long_options("${page}" page_options)
foreach(option ${help_options})
    if(NOT option IN_LIST page_options)
        message(SEND_ERROR "${PAGE} lacks ${option}, which the help names")
    endif()
endforeach()
foreach(option ${page_options})
    if(NOT option IN_LIST help_options)
        message(SEND_ERROR "${PAGE} names ${option}, which the help does not")
    endif()
endforeach()

# The page gives the same numeric defaults as the help, in the help's order: "(default 180)",
# "12 h by default".
function(numeric_defaults text out)
    string(REGEX REPLACE "[ \n]+" " " text "${text}")
    string(REGEX MATCHALL "\\(default [0-9]+\\)?|[0-9]+ h by default" found "${text}")
    set(${out} "${found}" PARENT_SCOPE)
endfunction()
numeric_defaults("${every_help}" help_defaults)
numeric_defaults("${page}" page_defaults)
if(NOT help_defaults STREQUAL page_defaults)
    list(JOIN page_defaults ", " page_list)
    list(JOIN help_defaults ", " help_list)
    message(SEND_ERROR "${PAGE} gives the defaults ${page_list}; the help gives ${help_list}")
endif()
