# Runs one fuzz target for ctest from an empty corpus of its own (the seeds only), then fails
# when the run found no new code: fewer than ARISTAS new edges over what the seeds reach, or
# when it left anything in its temporary folder (an empty one of its own, as TMPDIR).
# -DFUZZ=<target> -DCORPUS=<folder, emptied> -DSEMILLAS=<folder> -DSEGUNDOS=<n> -DARISTAS=<n>
file(REMOVE_RECURSE "${CORPUS}" "${CORPUS}-tmp")
file(MAKE_DIRECTORY "${CORPUS}" "${CORPUS}-tmp")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "TMPDIR=${CORPUS}-tmp"
          "${FUZZ}" -max_total_time=${SEGUNDOS} -rss_limit_mb=4096 -timeout=30 -print_final_stats=1
          "${CORPUS}" "${SEMILLAS}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
file(GLOB restos "${CORPUS}-tmp/*")
string(LENGTH "${salida}" largo)
if(largo GREATER 20000)
  math(EXPR desde "${largo} - 20000")
  string(SUBSTRING "${salida}" ${desde} -1 salida_final)
else()
  set(salida_final "${salida}")
endif()
message("${salida_final}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FUZZ} failed (exit ${rc})")
endif()
if(restos)
  message(FATAL_ERROR "${FUZZ} left its scratch files in the temporary folder: ${restos}")
endif()
if(NOT salida MATCHES "INITED cov: ([0-9]+)")
  message(FATAL_ERROR "${FUZZ}: no INITED line: the seeds were not run")
endif()
set(inicial ${CMAKE_MATCH_1})
if(NOT salida MATCHES "DONE +cov: ([0-9]+)")
  message(FATAL_ERROR "${FUZZ}: no DONE line")
endif()
set(final ${CMAKE_MATCH_1})
math(EXPR nuevas "${final} - ${inicial}")
message("${FUZZ}: ${inicial} edges from the seeds, ${final} at the end: ${nuevas} new (at least ${ARISTAS} needed)")
if(nuevas LESS ARISTAS)
  message(FATAL_ERROR "${FUZZ} found ${nuevas} new edges in ${SEGUNDOS} s (at least ${ARISTAS} needed): "
                      "its inputs stop before the code they are meant to reach")
endif()
