# Starts the game where consent is required: the consent form's outcome
# reaches the analytics service as its "cmp_choice" event.
file(REMOVE_RECURSE "${DATA}")
execute_process(COMMAND "${GAME}" --content "${CONTENT}" --data-dir "${DATA}" --frames 300 --consent Required
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "game failed (${status}): ${out}${err}")
endif()
file(READ "${DATA}/ondrix-events.jsonl" events)
string(FIND "${events}" [=["event":"cmp_choice","properties":{"num":1,]=] found)
if(found EQUAL -1)
  message(FATAL_ERROR "no cmp_choice event in:\n${events}")
endif()
