# Run by CTest: the real program draws through the window module on both GL profiles, logging
# through the program's own log; a copy of the program in a folder of its own finds only the module
# beside it, and without a usable one runs headless, or refuses a screenshot with a clear message.
#   cmake -DBUILD_DIR=<build> -DPROGRAM=<slotsort> -DMODULE=<slotsort-window.so>
#         -DOTHER_BUILD=<a module of another build> -P WindowModuleRun.cmake

string(RANDOM LENGTH 12 tag)
# Inside the build, so the program's copy can be a hard link rather than a copy of its bytes.
set(root "${BUILD_DIR}/window-module-run-${tag}")
file(MAKE_DIRECTORY "${root}")
get_filename_component(module_name "${MODULE}" NAME)

function(fail why)
  file(REMOVE_RECURSE "${root}")
  message(FATAL_ERROR "${why}")
endfunction()

# Runs `program` offscreen with `args`; rc, out and err in the caller.
function(run program data)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
      "${program}" --data-dir "${root}/${data}" ${ARGN}
    WORKING_DIRECTORY "${root}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_contains text what context)
  string(FIND "${text}" "${what}" at)
  if(at EQUAL -1)
    fail("${context}: expected \"${what}\" in:\n${text}")
  endif()
endfunction()

# The copy of the program in ${alone} runs a few frames headless, saying `message` first.
function(expect_headless context message)
  run("${alone}/slotsort" data-alone --frames 3)
  if(NOT rc EQUAL 0)
    fail("${context}: the program exited ${rc}: ${out}${err}")
  endif()
  expect_contains("${out}" "${message}" "${context}")
  expect_contains("${out}" "Ran 3 headless frames" "${context}")
endfunction()

# A window on each profile; the module's own log line lands in the program's log file.
foreach(gl core es)
  set(shot "${root}/${gl}.png")
  run("${PROGRAM}" "data-${gl}" --scene 2 --size 540x960 --gl ${gl} --frames 3 --screenshot "${shot}")
  if(NOT rc EQUAL 0 OR NOT EXISTS "${shot}")
    fail("--gl ${gl} --screenshot exited ${rc}: ${out}${err}")
  endif()
  expect_contains("${out}" "Screenshot saved to ${shot}" "--gl ${gl}")
  file(READ "${root}/data-${gl}/slotsort.log" log)
  expect_contains("${log}" "Window 540x960 (drawable 540x960) on 'offscreen'" "the log of --gl ${gl}")
endforeach()

# The program alone in a folder: the module beside the build's program is not used.
set(alone "${root}/alone")
file(MAKE_DIRECTORY "${alone}")
file(CREATE_LINK "${PROGRAM}" "${alone}/slotsort" COPY_ON_ERROR)
set(beside "${alone}/${module_name}")
expect_headless("without a module"
  "slotsort: no window (the window module ${beside} is missing); running headless.\n")
run("${alone}/slotsort" data-alone --frames 3 --screenshot "${alone}/none.png")
if(rc EQUAL 0 OR EXISTS "${alone}/none.png")
  fail("without a module a screenshot exited ${rc}: ${out}${err}")
endif()
expect_contains("${err}" "slotsort: cannot draw the screenshot: the window module ${beside} is missing\n"
  "a screenshot without a module")

# A module of another build beside it is refused, and the program goes on headless.
file(COPY_FILE "${OTHER_BUILD}" "${beside}")
expect_headless("with another build's module"
  "slotsort: no window (the window module ${beside} is from another build of the game")

# The build's module beside the copy draws.
file(COPY_FILE "${MODULE}" "${beside}")
run("${alone}/slotsort" data-alone --scene 2 --frames 3 --screenshot "${alone}/shot.png")
if(NOT rc EQUAL 0 OR NOT EXISTS "${alone}/shot.png")
  fail("with the module beside it the program exited ${rc}: ${out}${err}")
endif()
file(REMOVE_RECURSE "${root}")
