# Checks that a command of the project answers --help and refuses an unknown
# option, doing nothing else: run with
#   cmake -DCOMMAND=program -DWORK_DIR=folder -P command_line_check.cmake
#   cmake -DSCRIPT=script.sh -DWORK_DIR=folder -P command_line_check.cmake
# The command is run inside WORK_DIR, which must stay empty ("make_basin
# --help" once wrote an 81 MB project named "--help").

if(SCRIPT)
  set(COMMAND bash "${SCRIPT}")
endif()

function(run_in_empty_folder words result_var output_var)
  file(REMOVE_RECURSE "${WORK_DIR}")
  file(MAKE_DIRECTORY "${WORK_DIR}")
  execute_process(COMMAND ${COMMAND} ${words}
                  WORKING_DIRECTORY "${WORK_DIR}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 60)
  file(GLOB left "${WORK_DIR}/*" "${WORK_DIR}/.*")
  if(left)
    message(FATAL_ERROR "'${words}' left files behind: ${left}")
  endif()
  set(${result_var} "${result}" PARENT_SCOPE)
  set(${output_var} "${out}${err}" PARENT_SCOPE)
endfunction()

run_in_empty_folder("--help" code text)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "--help ended with ${code}:\n${text}")
endif()
# A usage line, or (Google Benchmark's help) the list of its options.
string(TOLOWER "${text}" lower)
if(NOT lower MATCHES "usage" AND NOT lower MATCHES "\\[--")
  message(FATAL_ERROR "--help printed no usage:\n${text}")
endif()

foreach(option --helu --no-such-option)
  run_in_empty_folder("${option}" code text)
  if(code EQUAL 0 OR NOT code MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${option} was not refused (exit: ${code}):\n${text}")
  endif()
  string(FIND "${text}" "${option}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the refusal of ${option} does not name it:\n${text}")
  endif()
endforeach()
message(STATUS "--help answered, unknown options refused")
