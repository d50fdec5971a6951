# Runs "kelvarinth-cli export-xlsx" on a natal chart and checks its refusals for MODE:
#   "unwritable": the output's folder is a file: status 1, one message on standard error,
#                 nothing left behind;
#   "keeps":      a failed export leaves the previous workbook as it was;
#   "version":    a layout whose version is not a number is reported and read as LGN2;
#   "kind":       an unknown layout kind is read as LGN2.
# DOSSIER is a scratch folder of the test; PYTHON reads the workbook back.
set(naissance --ut 1990-05-17T14:30 --lat 48N52 --lon 2E20)
file(REMOVE_RECURSE ${DOSSIER})
file(MAKE_DIRECTORY ${DOSSIER})

function(fail message)
  message(FATAL_ERROR "${message}\nstatus: ${status}\nstdout:\n${out}\nstderr:\n${err}")
endfunction()

# Cell B1 of a workbook, through openpyxl.
function(cellule_b1 classeur var)
  execute_process(COMMAND ${PYTHON} -c
                  "import openpyxl,sys; print(openpyxl.load_workbook(sys.argv[1]).active['B1'].value)" ${classeur}
                  RESULT_VARIABLE st OUTPUT_VARIABLE valeur OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT st EQUAL 0)
    message(FATAL_ERROR "cannot read ${classeur}")
  endif()
  set(${var} "${valeur}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "unwritable" OR MODE STREQUAL "keeps")
  if(MODE STREQUAL "unwritable")
    file(WRITE ${DOSSIER}/fichier "pas un dossier")
    set(cible ${DOSSIER}/fichier/Kelvarinth.xlsx)
  else()
    # The target is a folder: the workbook is written, the final rename fails.
    file(MAKE_DIRECTORY ${DOSSIER}/Kelvarinth.xlsx)
    file(WRITE ${DOSSIER}/Kelvarinth.xlsx/garde "contenu")
    set(cible ${DOSSIER}/Kelvarinth.xlsx)
  endif()
  execute_process(COMMAND ${CLI} export-xlsx ${naissance} --layout LGN2 --out ${cible}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 1 OR NOT out STREQUAL "" OR NOT err MATCHES "^Impossible d'écrire .+\n$")
    fail("expected status 1 and one message")
  endif()
  file(GLOB restes ${DOSSIER}/*)
  if(MODE STREQUAL "unwritable")
    if(NOT restes STREQUAL "${DOSSIER}/fichier")
      fail("left behind: ${restes}")
    endif()
  else()
    file(READ ${DOSSIER}/Kelvarinth.xlsx/garde garde)
    if(NOT restes STREQUAL "${DOSSIER}/Kelvarinth.xlsx" OR NOT garde STREQUAL "contenu")
      fail("the previous content changed, or a temporary file stayed: ${restes}")
    endif()
  endif()
elseif(MODE STREQUAL "version" OR MODE STREQUAL "kind")
  if(MODE STREQUAL "version")
    set(format "LGN2,5")
    set(attendu "^Erreur lors de la lecture de la version du format: 2 ")
  else()
    set(format "TAB3")
    set(attendu "^Format « TAB3 » inconnu, lu comme LGN2\n$")
  endif()
  execute_process(COMMAND ${CLI} export-xlsx ${naissance} --layout ${format} --out ${DOSSIER}/k.xlsx
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT err MATCHES "${attendu}")
    fail("expected the warning and a workbook")
  endif()
  cellule_b1(${DOSSIER}/k.xlsx b1)
  if(NOT b1 STREQUAL "LGN2")
    fail("B1 is '${b1}', expected LGN2")
  endif()
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
