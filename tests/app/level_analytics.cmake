# Plays one level headless and checks that the analytics service received the
# level's start and completion, one JSON line per event, beside the record of
# outside calls.
file(REMOVE_RECURSE "${DATA}")
# On the first run of a data folder the privacy window holds the SDK's start
# until the player accepts it (the headless player does, half a second after
# it appears); the level started behind it comes before any analytics service.
execute_process(COMMAND "${GAME}" --content "${CONTENT}" --data-dir "${DATA}" --frames 120
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "first run failed (${status}): ${out}${err}")
endif()
execute_process(COMMAND "${GAME}" --content "${CONTENT}" --data-dir "${DATA}" --levels 1
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "game failed (${status}): ${out}${err}")
endif()
if(NOT EXISTS "${DATA}/outside-calls.jsonl")
  message(FATAL_ERROR "no record of outside calls")
endif()
file(READ "${DATA}/ondrix-events.jsonl" events)
foreach(event IN ITEMS
        [=["instance":null,"event":"game_start_level","properties":{"level_number":1,"level_id":"level_1"}}]=]
        [=["instance":null,"event":"game_complete_level","properties":{"level_number":1,"level_id":"level_1"}}]=])
  string(FIND "${events}" "${event}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "missing event ${event}\nin:\n${events}")
  endif()
endforeach()
