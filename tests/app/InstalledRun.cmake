# Run by CTest: installs the build into a prefix of its own and runs the installed program
# headless for a few frames from an unrelated working directory. It must find the installed
# content by itself; the log in its data folder names the content folder it used.
#   cmake -DBUILD_DIR=<build> -P InstalledRun.cmake

if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(tmp "$ENV{TMPDIR}")
else()
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 12 tag)
file(REAL_PATH "${tmp}" tmp)
set(root "${tmp}/slotsort-install-${tag}")
set(prefix "${root}/prefix")
file(MAKE_DIRECTORY "${root}/elsewhere")

function(fail why)
  file(REMOVE_RECURSE "${root}")
  message(FATAL_ERROR "${why}")
endfunction()

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}): ${err}")
endif()
set(content "${prefix}/share/slotsort/content")
foreach(f "${prefix}/bin/slotsort" "${prefix}/bin/slotsort-window.so" "${content}/scenes/normal.json"
    "${content}/resources")
  if(NOT EXISTS "${f}")
    fail("the install left out ${f}")
  endif()
endforeach()

execute_process(COMMAND "${prefix}/bin/slotsort" --headless --frames 5 --data-dir "${root}/data"
  WORKING_DIRECTORY "${root}/elsewhere"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Ran 5 headless frames")
  fail("the installed program exited ${rc}: ${out}${err}")
endif()
file(READ "${root}/data/slotsort.log" log)
string(FIND "${log}" "Content folder ${content}\n" at)
if(at EQUAL -1)
  fail("the installed program did not use ${content}; its log:\n${log}")
endif()
file(REMOVE_RECURSE "${root}")
