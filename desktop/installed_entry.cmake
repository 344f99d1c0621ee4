# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Tank Game Authors

# Run at install time: writes the desktop entry ENTRY_SOURCE as installed, to ENTRY_INSTALLED,
# with the command of each Exec line named by its full path in PROGRAM_DIR. A path that needs it
# is quoted and escaped as the desktop entry format says, so that any prefix starts the program.

file(READ "${ENTRY_SOURCE}" entry)
if(NOT entry MATCHES "\nExec=([^ \n]+)")
    message(FATAL_ERROR "${ENTRY_SOURCE} has no Exec line")
endif()
set(command "${PROGRAM_DIR}/${CMAKE_MATCH_1}")
if(command MATCHES "[\n\r\t]")
    message(FATAL_ERROR "A desktop entry cannot name a program at \"${command}\"")
endif()
if(command MATCHES "[^A-Za-z0-9_./+-]")
    # Quoting escapes ", `, $ and \ with a backslash; then the string value escapes each backslash.
    string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" command "${command}")
    string(REPLACE "\\" "\\\\" command "\"${command}\"")
endif()
# A lone % starts a field code.
string(REPLACE "%" "%%" command "${command}")

# The replacement text of a regular expression reads backslashes as escapes.
string(REPLACE "\\" "\\\\" replacement "${command}")
string(REGEX REPLACE "\nExec=[^ \n]+" "\nExec=${replacement}" entry "${entry}")
file(WRITE "${ENTRY_INSTALLED}" "${entry}")
