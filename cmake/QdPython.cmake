# The Python interpreter of the build's generators and of the tests that are
# scripts, found once for the whole tree; every folder sees the result.
#
# A python3 on the PATH may be a launcher (a version manager's shim) that
# takes seconds to start the real interpreter. The interpreter it starts
# (sys.executable) is named instead, so that neither the find at each
# configure nor the build's and tests' many runs go through the launcher.
if(NOT Python3_EXECUTABLE)
  find_program(QD_PYTHON_ON_PATH NAMES python3 python)
  if(QD_PYTHON_ON_PATH)
    execute_process(COMMAND ${QD_PYTHON_ON_PATH} -c "import sys; print(sys.executable)"
      OUTPUT_VARIABLE qd_python_real OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE qd_python_status ERROR_QUIET)
    if(qd_python_status EQUAL 0 AND EXISTS "${qd_python_real}")
      set(Python3_EXECUTABLE "${qd_python_real}" CACHE FILEPATH "Python interpreter")
    endif()
  endif()
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
