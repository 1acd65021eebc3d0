# Checks one run of a benchmark program: it exits cleanly, reports at least one benchmark, and no
# benchmark reports an error (a set-up that does not hold calls SkipWithError, which the program's
# exit status does not show). How fast they run is not checked.
#
#   cmake -DBENCH=<program> -DOUT=<file.json> [-DMIN_TIME=<time>] -P smoke.cmake
#       runs the program once for a minimal time, then checks its report;
#   cmake -DOUT=<file.json> -P smoke.cmake
#       checks the JSON report of a run made elsewhere (scripts/bench.sh).
cmake_minimum_required(VERSION 3.19)

if(NOT OUT)
  message(FATAL_ERROR "smoke.cmake: OUT, the JSON report file, is not set")
endif()

set(what "${OUT}")
if(BENCH)
  get_filename_component(what "${BENCH}" NAME)
  set(args --benchmark_out=${OUT} --benchmark_out_format=json)
  if(MIN_TIME)
    list(APPEND args --benchmark_min_time=${MIN_TIME})
  endif()
  file(REMOVE "${OUT}")
  execute_process(COMMAND "${BENCH}" ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
  message("${out}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} exited with status ${rc}")
  endif()
endif()

if(NOT EXISTS "${OUT}")
  message(FATAL_ERROR "${what} wrote no report (${OUT})")
endif()
file(READ "${OUT}" report)
string(JSON count ERROR_VARIABLE bad LENGTH "${report}" benchmarks)
if(bad)
  message(FATAL_ERROR "${what}: the report is not a benchmark report: ${bad}")
endif()
if(count EQUAL 0)
  message(FATAL_ERROR "${what} ran no benchmark")
endif()

set(failures "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${report}" benchmarks ${i} name)
  string(JSON failed ERROR_VARIABLE absent GET "${report}" benchmarks ${i} error_occurred)
  if(NOT absent AND failed)
    string(JSON why ERROR_VARIABLE absent GET "${report}" benchmarks ${i} error_message)
    string(APPEND failures "\n  ${name}: ${why}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${what}: benchmarks reported errors:${failures}")
endif()
message(STATUS "${what}: ${count} benchmark runs, none reported an error")
