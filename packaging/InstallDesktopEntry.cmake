# Run by the install: writes the desktop entry with the full path of the
# program this install puts in place, and installs it.
#   --prefix /home/me/.local   → Exec=/home/me/.local/bin/ttest %f
#   --prefix "/home/me/my apps" → Exec="/home/me/my apps/bin/ttest" %f
# Set by packaging/CMakeLists.txt: TTEST_DESKTOP_ENTRY_IN (the entry with
# @TTEST_EXEC@), TTEST_DESKTOP_ENTRY_WORK (a folder of the build),
# TTEST_INSTALL_BINDIR, TTEST_INSTALL_DATADIR.

if(IS_ABSOLUTE "${TTEST_INSTALL_BINDIR}")
    set(program "${TTEST_INSTALL_BINDIR}/ttest")
else()
    set(program "${CMAKE_INSTALL_PREFIX}/${TTEST_INSTALL_BINDIR}/ttest")
endif()

# The desktop entry format's rules for Exec: a literal % doubles; a path
# with a reserved character is quoted, with " ` $ \ escaped inside the
# quotes; the backslashes of the string are then escaped once more.
string(REPLACE "%" "%%" exec "${program}")
if(exec MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\"" exec "${exec}")
    string(REPLACE "`" "\\`" exec "${exec}")
    string(REPLACE "$" "\\$" exec "${exec}")
    string(REPLACE "\\" "\\\\" exec "\"${exec}\"")
endif()
set(TTEST_EXEC "${exec}")

# One file per target, so that installs to two prefixes at once (a package
# being made while the program is installed) do not share it.
string(MD5 target "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entry "${TTEST_DESKTOP_ENTRY_WORK}/${target}/io.github.ttest.TTest.desktop")
configure_file("${TTEST_DESKTOP_ENTRY_IN}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${TTEST_INSTALL_DATADIR}/applications"
     TYPE FILE FILES "${entry}")
