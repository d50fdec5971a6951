# Runs "kelvarinth-cli exchange" over databases made here from the template (a --base that
# does not exist yet) and the independent writer's exchange sets, and checks the counts.
#   CLI: the program; FIXTURES: tests/fixtures/paradox; DIR: the test's folder.

file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR}/export ${DIR}/hre ${DIR}/home)

function(fail message)
  message(FATAL_ERROR "${message}\nstatus: ${status}\nstdout:\n${out}\nstderr:\n${err}")
endfunction()

# Runs the command; sets status, out, err in the caller.
macro(run)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${DIR}/home XDG_CONFIG_HOME=${DIR}/home/config
                          XDG_DATA_HOME=${DIR}/home/data ${CLI} exchange ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endmacro()

# Checks the status and the JSON counts: expect(<status> read added updated skipped errors).
function(expect st read added updated skipped errors)
  if(NOT status EQUAL st)
    fail("status ${st} expected")
  endif()
  foreach(pair "read;${read}" "added;${added}" "updated;${updated}" "skipped;${skipped}" "errors;${errors}")
    list(GET pair 0 key)
    list(GET pair 1 value)
    if(value STREQUAL "*")
      continue()
    endif()
    string(JSON got ERROR_VARIABLE jerr GET "${out}" ${key})
    if(jerr OR NOT got EQUAL value)
      fail("${key}: ${value} expected, ${got} found ${jerr}")
    endif()
  endforeach()
endfunction()

# The independent writer's set into a database made from the template.
run(import persons ${FIXTURES}/valide --base ${DIR}/a.db --json)
expect(0 3 3 0 0 0)
if(NOT EXISTS ${DIR}/a.db)
  fail("--base not created")
endif()
# Out and back into another new database, then again: exact copies are skipped.
run(export persons ${DIR}/export --base ${DIR}/a.db --json)
expect(0 3 3 0 0 0)
foreach(f ExpEtre2.DB ExpEtre2.MB ExpVie2.DB)
  if(NOT EXISTS ${DIR}/export/${f})
    fail("${f} not written")
  endif()
endforeach()
run(import persons ${DIR}/export --base ${DIR}/b.db --json)
expect(0 3 3 0 0 0)
run(import persons ${DIR}/export --base ${DIR}/b.db --json)
expect(0 3 0 0 3 0)
# A refused record: status 1, the reason in the messages.
run(import persons ${FIXTURES}/refus --base ${DIR}/c.db --json)
expect(1 3 2 0 0 1)
string(FIND "${out}" "9500" at)
if(at LESS 0)
  fail("the refused coordinate is not named")
endif()
# Not a table, and no folder: status 1.
run(import persons ${FIXTURES}/texte --base ${DIR}/c.db --json)
expect(1 0 0 0 0 1)
run(import persons ${DIR}/absent --base ${DIR}/c.db --json)
expect(1 * 0 0 0 1)
# Legal time from a folder without its four files: each missing one is an error.
run(import legal ${DIR}/hre --base ${DIR}/b.db --mode add --json)
expect(1 0 0 0 0 4)
string(FIND "${out}" "ExpPaysE.DB" at)
if(at LESS 0)
  fail("the missing file is not named")
endif()
# Places out of one database and into another.
run(export places ${DIR}/hre --base ${DIR}/a.db --json)
expect(0 * * 0 0 0)
string(JSON exportes GET "${out}" added)
run(import places ${DIR}/hre --base ${DIR}/b.db --json)
expect(0 ${exportes} * 0 * 0)
# The database's own folder is refused.
run(export persons ${DIR} --base ${DIR}/a.db --json)
expect(1 0 0 0 0 1)
# Bad arguments: status 2.
run(import persons --base ${DIR}/a.db)
if(NOT status EQUAL 2)
  fail("missing folder: status 2 expected")
endif()
run(import persons ${DIR}/export --mode add --base ${DIR}/a.db)
if(NOT status EQUAL 2)
  fail("--mode outside legal: status 2 expected")
endif()
run(send persons ${DIR}/export)
if(NOT status EQUAL 2)
  fail("unknown action: status 2 expected")
endif()
