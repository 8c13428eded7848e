# Runs make_fuzz_seeds twice, the second time as a copy in another folder
# (beside a link to the same resources), and fails when the two runs wrote
# different seeds: a seed must not depend on when or where it was written.
#   cmake -DSEEDER=<make_fuzz_seeds> -DWORK=<scratch folder> -P SameSeeds.cmake

file(REMOVE_RECURSE "${WORK}")
get_filename_component(bin "${SEEDER}" DIRECTORY)
set(elsewhere "${WORK}/elsewhere")
file(MAKE_DIRECTORY "${elsewhere}")
file(COPY "${SEEDER}" DESTINATION "${elsewhere}")
file(CREATE_LINK "${bin}/Resources" "${elsewhere}/Resources" SYMBOLIC)
get_filename_component(name "${SEEDER}" NAME)

foreach(run IN ITEMS "${SEEDER}" "${elsewhere}/${name}")
  list(LENGTH written index)
  execute_process(COMMAND "${run}" "${WORK}/seeds${index}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${run} failed (${result})")
  endif()
  list(APPEND written "${WORK}/seeds${index}")
endforeach()

file(GLOB_RECURSE first RELATIVE "${WORK}/seeds0" "${WORK}/seeds0/*")
file(GLOB_RECURSE second RELATIVE "${WORK}/seeds1" "${WORK}/seeds1/*")
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the two runs wrote different files:\n${first}\n${second}")
endif()
foreach(seed IN LISTS first)
  file(SHA256 "${WORK}/seeds0/${seed}" a)
  file(SHA256 "${WORK}/seeds1/${seed}" b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "the seed ${seed} differs between two runs in two folders")
  endif()
endforeach()
list(LENGTH first count)
message(STATUS "${count} seeds, the same bytes from both runs")
