# `cmake --install build --prefix P` puts the program in P/bin and its content in
# P/share/slotsort/content, where the installed program looks first (app/ContentFolder.h keeps
# the same relative path).
install(TARGETS slotsort RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/content/ DESTINATION share/slotsort/content)

# Installs into a fresh prefix and runs the installed program from another working directory.
add_test(NAME install.RunsFromItsPrefix
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -P
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/app/InstalledRun.cmake)
set_tests_properties(install.RunsFromItsPrefix PROPERTIES TIMEOUT 300)
