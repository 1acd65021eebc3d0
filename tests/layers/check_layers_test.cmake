# Runs the layer check on a small tree with known faults: it must fail, name each fault by file,
# line and both layers, and say nothing about the files that keep to the order.
cmake_minimum_required(VERSION 3.25)
set(fixture ${CMAKE_CURRENT_LIST_DIR}/fixture)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSLOTSORT_LAYER_ROOT=${fixture}
    -P ${CMAKE_CURRENT_LIST_DIR}/../../scripts/check_layers.cmake
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(report "${out}${err}")

if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with includes against the layer order:\n${report}")
endif()

set(expected
  "engine/core/ReachesUp.h:5: layer engine includes layer game (\"game/board/PenSlot.h\")"
  "game/board/DrawsDirect.h:6: layer game includes layer backend/sdl (\"backend/sdl/GlApi.h\")"
  "backend/sdl/LeansOnPeer.h:3: layer backend/sdl includes layer backend/headless"
  "framework/ClimbsOut.h:3: layer framework includes layer game (\"../game/board/DrawsDirect.h\")"
  "framework/ClimbsOut.h:4: layer framework includes \"Unknown/Thing.h\", which lies in no layer"
  "platform/Angled.h:5: layer platform includes layer kestrio (\"kestrio/Peer.h\")"
  "tools/Stray.h: lies in no layer's folder")
foreach(line ${expected})
  string(FIND "${report}" "${fixture}/${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check's report lacks \"${line}\":\n${report}")
  endif()
endforeach()
string(FIND "${report}" "7 include(s) against the layer order in 8 files" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the check's count of faults is wrong:\n${report}")
endif()

foreach(clean kestrio/KeepsOrder.h kestrio/Peer.h game/board/DrawsDirect.h:4
    game/board/DrawsDirect.h:5 engine/core/ReachesUp.h:4 backend/sdl/LeansOnPeer.h:4
    platform/Angled.h:3 platform/Angled.h:4)
  string(FIND "${report}" "${fixture}/${clean}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check blamed an include that keeps to the order (${clean}):\n${report}")
  endif()
endforeach()
