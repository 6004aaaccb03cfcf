# Plays the bundled levels through the fourth and fifth, whose sections hold
# the props and the shield, grenade and glider enemies: the scripted finger
# wins both within the level time-out, the same lines on two runs, and nothing
# is logged as an error.
function(play data out)
  execute_process(COMMAND "${GAME}" --content "${CONTENT}" --data-dir "${data}" --levels 5 --level-seconds 120
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "game --levels 5 failed (${status}): ${output}${err}")
  endif()
  if(NOT output MATCHES "game: run 1, ran [0-9]+ frames, [0-9]+ objects alive, 0 errors logged, 5 levels completed")
    message(FATAL_ERROR "not every level completed, or errors were logged: ${output}")
  endif()
  string(REGEX MATCHALL "level [^\n]*s\n" lines "${output}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${DATA}/a" "${DATA}/b")
play("${DATA}/a" first)
play("${DATA}/b" second)
foreach(level 4 5)
  if(NOT first MATCHES "level level_${level}: completed, kills [1-9][0-9]*, shots [1-9][0-9]*, ropes [1-9][0-9]*, sections 3,")
    message(FATAL_ERROR "level_${level} was not won through its three sections: ${first}")
  endif()
endforeach()
if(NOT first STREQUAL second)
  message(FATAL_ERROR "two runs differ:\n${first}\n${second}")
endif()
