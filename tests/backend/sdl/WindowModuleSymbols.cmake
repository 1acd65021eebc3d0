# Run by CTest: the window module binds to the engine the program exports instead of carrying a
# copy of its own (a second copy would mean a second set of singletons, logs and statics), and the
# program needs none of the window's libraries to start.
#   cmake -DNM=<nm> -DREADELF=<readelf> -DPROGRAM=<slotsort> -DMODULE=<slotsort-window.so>
#         -P WindowModuleSymbols.cmake

function(read_tool out)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc}): ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

read_tool(dynamic "${READELF}" -d "${PROGRAM}")
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" needed "${dynamic}")
foreach(line ${needed})
  if(line MATCHES "\\[(lib(SDL2|SDL2_ttf|OpenGL|GL|GLX|EGL|GLESv2|stb|imgui|freetype|X11|wayland)[-_.][^]]*)\\]")
    message(FATAL_ERROR "${PROGRAM} links ${CMAKE_MATCH_1}, which only the window module needs")
  endif()
endforeach()

# Every name the program exports, one a line.
read_tool(program_syms "${NM}" -D --defined-only --format=posix "${PROGRAM}")
string(REGEX REPLACE " [^\n]*" "" program_names "${program_syms}")
set(program_names "\n${program_names}")

# The module's own strong definitions (code, data, read-only data, zeroed data): weak and unique
# ones are the inline functions and templates every object carries, which the loader folds into
# the program's copy. The linker's own markers of a file's end are in every file.
read_tool(module_syms "${NM}" -D --defined-only --format=posix "${MODULE}")
string(REGEX MATCHALL "[^ \n]+ [TDBR] " strong "${module_syms}")
set(twice "")
foreach(entry ${strong})
  string(REGEX REPLACE " [TDBR] $" "" name "${entry}")
  if(name MATCHES "^(__bss_start|_edata|_end|_init|_fini)$")
    continue()
  endif()
  string(FIND "${program_names}" "\n${name}\n" at)
  if(NOT at EQUAL -1)
    list(APPEND twice "${name}")
  endif()
endforeach()
if(twice)
  list(LENGTH twice n)
  list(SUBLIST twice 0 20 shown)
  string(REPLACE ";" "\n  " shown "${shown}")
  message(FATAL_ERROR "${MODULE} defines ${n} names the program defines too (it carries a copy "
    "of what it should bind to):\n  ${shown}")
endif()
