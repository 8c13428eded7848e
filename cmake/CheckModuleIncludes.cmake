# Fails when a source of the engine or the game switches code on or off by
# whether a header can be found (__has_include) or by a constant condition
# (#if 0, #if 1): a module missing from the include path must stop the build,
# not quietly take its feature away.
# cmake -D ROOT=<source dir> -D FOLDERS="core;graphics;..." -P CheckModuleIncludes.cmake
set(found "")
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "__has_include|^[ \t]*#[ \t]*if[ \t]+[01][ \t]*$")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      list(APPEND found "${source}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "Conditional module code:\n  ${text}")
endif()
