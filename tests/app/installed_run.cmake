# Installs the build into a fresh prefix and runs a script with the installed program from a folder that
# holds no content, the way a player would start it.
#   cmake -DBUILD=<build dir> -DWORK=<scratch dir> -DSCRIPT=<file.scn> -P installed_run.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
                OUTPUT_QUIET RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()
execute_process(COMMAND ${WORK}/prefix/bin/stuntville run ${SCRIPT}
                WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${WORK})
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the installed stuntville exited with ${ran}:\n${out}${err}")
endif()
