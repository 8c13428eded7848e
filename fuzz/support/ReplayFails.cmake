# Runs fuzz_replay on one --seeds path and passes only when the replay fails
# with the exit status expected and prints a line holding the text expected:
# the text alone would pass a replay that reports a fault and still exits 0,
# the status alone one that fails for another reason.
#   cmake -DREPLAY=<fuzz_replay> -DTARGET=<Name> -DSEEDS=<path>
#         -DSTATUS=<exit status> -DTEXT=<text> -P ReplayFails.cmake

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${REPLAY}" "${TARGET}" --seeds "${SEEDS}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
message(STATUS "fuzz_replay ${TARGET} --seeds ${SEEDS}: exit status ${result}\n${output}")
if(NOT result STREQUAL STATUS)
  message(FATAL_ERROR "the replay exited with ${result}, not ${STATUS}")
endif()
string(FIND "${output}" "${TEXT}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the replay printed no line holding \"${TEXT}\"")
endif()
