# scdoc < INPUT > OUTPUT; a failed conversion leaves no half-written page behind.
execute_process(COMMAND ${SCDOC}
                INPUT_FILE ${INPUT}
                OUTPUT_FILE ${OUTPUT}.tmp
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.tmp)
  message(FATAL_ERROR "scdoc failed on ${INPUT}: ${result}")
endif()
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
