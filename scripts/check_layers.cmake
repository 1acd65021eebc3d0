# Fails, naming the file, the line and both layers, on every #include under a source tree that
# reaches a layer the including file may not see. Angle-bracket includes count when they name a
# layer's folder; the others are system headers.
#   cmake -P scripts/check_layers.cmake                       checks src/
#   cmake -DSLOTSORT_LAYER_ROOT=DIR -P scripts/check_layers.cmake   checks another tree
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/LayerRules.cmake)

if(NOT DEFINED SLOTSORT_LAYER_ROOT)
  get_filename_component(SLOTSORT_LAYER_ROOT ${CMAKE_CURRENT_LIST_DIR}/../src ABSOLUTE)
endif()
if(NOT IS_DIRECTORY "${SLOTSORT_LAYER_ROOT}")
  message(FATAL_ERROR "check_layers: no source folder ${SLOTSORT_LAYER_ROOT}")
endif()

set(include_re "#[ \t]*include[ \t]*([\"<])([^\">\n]*)[\">]")

# The line of `file_text` that `directive` opens, in `out`; matching from a line start keeps a
# commented-out copy earlier in the file from being taken for it.
function(line_of out file_text directive)
  string(FIND "\n${file_text}" "\n${directive}" pos)
  string(SUBSTRING "\n${file_text}" 0 ${pos} before)
  string(REGEX REPLACE "[^\n]" "" newlines "${before}")
  string(LENGTH "${newlines}" count)
  math(EXPR line "${count} + 1")
  set(${out} ${line} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SLOTSORT_LAYER_ROOT} LIST_DIRECTORIES false
  ${SLOTSORT_LAYER_ROOT}/*.h ${SLOTSORT_LAYER_ROOT}/*.hpp ${SLOTSORT_LAYER_ROOT}/*.inl
  ${SLOTSORT_LAYER_ROOT}/*.cpp ${SLOTSORT_LAYER_ROOT}/*.cc)
list(SORT files)

set(faults 0)
foreach(rel ${files})
  slotsort_layer_of(from "${rel}")
  if(NOT from)
    message(NOTICE "${SLOTSORT_LAYER_ROOT}/${rel}: lies in no layer's folder")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  slotsort_layer_sees(seen ${from})
  file(READ ${SLOTSORT_LAYER_ROOT}/${rel} text)
  # Only directives at the start of a line count, so a commented-out one is no fault.
  string(REGEX MATCHALL "(^|\n)[ \t]*${include_re}" directives "${text}")
  get_filename_component(dir ${rel} DIRECTORY)
  foreach(directive ${directives})
    string(REGEX REPLACE "^\n" "" directive "${directive}")
    string(REGEX MATCH "${include_re}" _ "${directive}")
    set(quoted FALSE)
    if(CMAKE_MATCH_1 STREQUAL "\"")
      set(quoted TRUE)
    endif()
    set(target "${CMAKE_MATCH_2}")
    # A quoted path beside the including file wins, as it does for the compiler; else it names a
    # folder of the source root.
    if(quoted AND EXISTS ${SLOTSORT_LAYER_ROOT}/${dir}/${target})
      get_filename_component(resolved ${SLOTSORT_LAYER_ROOT}/${dir}/${target} ABSOLUTE)
      file(RELATIVE_PATH target_rel ${SLOTSORT_LAYER_ROOT} ${resolved})
    else()
      get_filename_component(resolved ${SLOTSORT_LAYER_ROOT}/${target} ABSOLUTE)
      file(RELATIVE_PATH target_rel ${SLOTSORT_LAYER_ROOT} ${resolved})
    endif()
    slotsort_layer_of(to "${target_rel}")
    if((to AND to IN_LIST seen) OR (NOT to AND NOT quoted))
      continue()
    endif()
    line_of(line "${text}" "${directive}")
    string(REPLACE ";" " " seen_text "${seen}")
    if(to)
      message(NOTICE "${SLOTSORT_LAYER_ROOT}/${rel}:${line}: layer ${from} includes layer ${to} "
        "(\"${target}\"); ${from} may include only: ${seen_text}")
    else()
      message(NOTICE "${SLOTSORT_LAYER_ROOT}/${rel}:${line}: layer ${from} includes \"${target}\", "
        "which lies in no layer's folder")
    endif()
    math(EXPR faults "${faults} + 1")
  endforeach()
endforeach()

list(LENGTH files count)
if(faults GREATER 0)
  message(FATAL_ERROR "check_layers: ${faults} include(s) against the layer order in ${count} files")
endif()
message(STATUS "check_layers: ${count} files keep to the layer order")
