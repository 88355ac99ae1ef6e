# No source reaches into another folder by a relative include: each layer
# sees only what its target's include directories give it (see
# textwin_expose in CMakeLists.txt). Run: cmake -DROOT=<source dir> -P check_layers.cmake
file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/lib/*.h ${ROOT}/lib/*.cpp ${ROOT}/lxread/*.h ${ROOT}/lxread/*.cpp
     ${ROOT}/lxconfig/*.h ${ROOT}/lxconfig/*.cpp ${ROOT}/examples/*.h ${ROOT}/examples/*.cpp ${ROOT}/examples/*.c)
set(broken "")
foreach(source ${sources})
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*\\.\\./")
  foreach(line ${lines})
    string(APPEND broken "  ${source}: ${line}\n")
  endforeach()
endforeach()
if(broken)
  message(FATAL_ERROR "relative includes cross the layers:\n${broken}")
endif()
