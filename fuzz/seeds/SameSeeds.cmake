# Runs make_fuzz_seeds twice, the second time as a copy in another folder
# (beside a link to the same resources), and fails when the two runs wrote
# different seeds: a seed must not depend on when or where it was written.
# Both run in that other folder, which also holds the "Saves" folder a game
# saves into, and fail when either wrote anything there: the program writes
# only in the folder it is given.
# Then fails unless the committed seeds are what it wrote: in every folder
# of the corpus it writes into, the seeds (the files not named by libFuzzer's
# SHA-1) are its files, byte for byte, so a seed edited by hand, or one the
# writer no longer writes as it was, shows.
#   cmake -DSEEDER=<make_fuzz_seeds> -DWORK=<scratch folder>
#         -DCORPUS=<fuzz/corpus> -P SameSeeds.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK}")
get_filename_component(bin "${SEEDER}" DIRECTORY)
set(elsewhere "${WORK}/elsewhere")
file(MAKE_DIRECTORY "${elsewhere}")
file(COPY "${SEEDER}" DESTINATION "${elsewhere}")
file(CREATE_LINK "${bin}/Resources" "${elsewhere}/Resources" SYMBOLIC)
file(MAKE_DIRECTORY "${elsewhere}/Saves")
get_filename_component(name "${SEEDER}" NAME)

foreach(run IN ITEMS "${SEEDER}" "${elsewhere}/${name}")
  list(LENGTH written index)
  execute_process(COMMAND "${run}" "${WORK}/seeds${index}" WORKING_DIRECTORY "${elsewhere}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${run} failed (${result})")
  endif()
  list(APPEND written "${WORK}/seeds${index}")
endforeach()

file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${elsewhere}" "${elsewhere}/*")
list(SORT left)
set(put "Resources;Saves;${name}")
list(SORT put)
if(NOT left STREQUAL put)
  message(FATAL_ERROR "make_fuzz_seeds wrote outside the folder it was given, beside the program or where it ran: "
                      "${elsewhere} holds ${left}, not only ${put}")
endif()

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

string(REPEAT "[0-9a-f]" 40 sha1)
set(folders "")
foreach(seed IN LISTS first)
  get_filename_component(folder "${seed}" DIRECTORY)
  list(APPEND folders "${folder}")
endforeach()
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
  file(GLOB committed RELATIVE "${CORPUS}" "${CORPUS}/${folder}/*")
  list(FILTER committed EXCLUDE REGEX "/${sha1}$")
  foreach(seed IN LISTS committed)
    if(NOT seed IN_LIST first)
      message(FATAL_ERROR "the committed seed ${seed} is not one make_fuzz_seeds writes")
    endif()
  endforeach()
endforeach()
foreach(seed IN LISTS first)
  if(NOT EXISTS "${CORPUS}/${seed}")
    message(FATAL_ERROR "make_fuzz_seeds writes ${seed}, which is not in ${CORPUS}: copy it there")
  endif()
  file(SHA256 "${WORK}/seeds0/${seed}" written)
  file(SHA256 "${CORPUS}/${seed}" kept)
  if(NOT written STREQUAL kept)
    message(FATAL_ERROR "the committed seed ${seed} is not what make_fuzz_seeds writes: write the seeds again "
                        "(make_fuzz_seeds FOLDER) and copy them over those in ${CORPUS}")
  endif()
endforeach()
message(STATUS "the committed seeds are the ones written")
