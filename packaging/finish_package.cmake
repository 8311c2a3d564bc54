# Run by cpack on the staged files, before it packs them: strips the program
# as Debian's dh_strip does, dropping the compiler's version notes with the
# symbols and the debugging data, but keeping the build id.
set(program ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/temarik)
execute_process(
    COMMAND ${CPACK_TEMARIK_STRIP} --remove-section=.comment --remove-section=.note ${program}
    COMMAND_ERROR_IS_FATAL ANY)
