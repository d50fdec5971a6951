# Checks shared by the command-line test scripts: they read the command's status, standard
# output and standard error from the variables status, out and err of the script.
function(fail message)
  message(FATAL_ERROR "${message}\nstatus: ${status}\nstdout:\n${out}\nstderr:\n${err}")
endfunction()

function(expect_json_eq path expected)
  string(JSON value ERROR_VARIABLE e GET "${out}" ${path})
  if(e OR NOT value STREQUAL "${expected}")
    fail("JSON ${path}: expected '${expected}', got '${value}' ${e}")
  endif()
endfunction()

function(expect_json_type path expected)
  string(JSON value ERROR_VARIABLE e TYPE "${out}" ${path})
  if(e OR NOT value STREQUAL "${expected}")
    fail("JSON type of ${path}: expected ${expected}, got '${value}' ${e}")
  endif()
endfunction()

function(expect_json_length path expected)
  string(JSON value ERROR_VARIABLE e LENGTH "${out}" ${path})
  if(e OR NOT value EQUAL ${expected})
    fail("JSON length of ${path}: expected ${expected}, got '${value}' ${e}")
  endif()
endfunction()
