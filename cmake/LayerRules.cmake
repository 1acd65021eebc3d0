# The layers of the house, lowest first, and the folders under src/ each one may include: itself
# and the layers below it. The two backends sit beside the layers above the engine: they see the
# engine and the platform, and only the app sees them. The build's include folders and the
# include check both read this table, so the two cannot drift apart.
set(SLOTSORT_LAYERS engine platform backend/headless backend/sdl kestrio framework game scenes app)

set(SLOTSORT_SEES_engine engine)
set(SLOTSORT_SEES_platform engine platform)
set(SLOTSORT_SEES_backend_headless engine platform backend/headless)
set(SLOTSORT_SEES_backend_sdl engine platform backend/sdl)
set(SLOTSORT_SEES_kestrio engine platform kestrio)
set(SLOTSORT_SEES_framework engine platform kestrio framework)
set(SLOTSORT_SEES_game engine platform kestrio framework game)
set(SLOTSORT_SEES_scenes engine platform kestrio framework game scenes)
set(SLOTSORT_SEES_app ${SLOTSORT_LAYERS})

# The folders `layer` may include, in `out`.
function(slotsort_layer_sees out layer)
  string(REPLACE "/" "_" key "${layer}")
  set(${out} ${SLOTSORT_SEES_${key}} PARENT_SCOPE)
endfunction()

# The layer a path relative to src/ belongs to (empty when it belongs to none), in `out`.
function(slotsort_layer_of out relpath)
  set(found "")
  foreach(layer ${SLOTSORT_LAYERS})
    string(LENGTH "${layer}/" len)
    string(SUBSTRING "${relpath}" 0 ${len} head)
    if(head STREQUAL "${layer}/")
      set(found ${layer})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
