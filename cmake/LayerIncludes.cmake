# Each layer compiles against a folder of its own in the build tree that holds links only to the
# source folders it may see, so an include against the layer order fails to compile instead of
# waiting for review. The folder is private to the target: whoever links a layer compiles
# against its own folder.
include(${CMAKE_CURRENT_LIST_DIR}/LayerRules.cmake)

function(slotsort_layer_includes target layer)
  string(REPLACE "/" "_" key "${layer}")
  set(root ${CMAKE_BINARY_DIR}/include/${key})
  # Links only: removing the folder never follows them into the sources, and a layer that stops
  # seeing a folder loses its link on the next configure.
  file(REMOVE_RECURSE ${root})
  slotsort_layer_sees(seen ${layer})
  foreach(folder ${seen})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${SLOTSORT_SRC}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
endfunction()
