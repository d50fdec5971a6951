# Installs the build into DIR/prefix and checks what a desktop user gets: both
# programs, their data where the installed programs look for it, the desktop entry
# (checked with desktop-file-validate when VALIDATE names it) and the icon.
#   BUILD: the build folder; DIR: the test's folder; VALIDATE: desktop-file-validate.

function(fail message)
  message(FATAL_ERROR "${message}\nstatus: ${status}\nstdout:\n${out}\nstderr:\n${err}")
endfunction()

set(prefix ${DIR}/prefix)
file(REMOVE_RECURSE ${DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("cmake --install failed")
endif()

foreach(f bin/kelvarinth bin/kelvarinth-cli
          share/kelvarinth/help/index.html
          share/kelvarinth/BdTmpA13/Kelvarinth3.db
          share/kelvarinth/BdTmpG02/Kelvarinth3GNS.db
          share/applications/kelvarinth.desktop
          share/icons/hicolor/scalable/apps/kelvarinth.svg)
  if(NOT EXISTS ${prefix}/${f})
    fail("not installed: ${f}")
  endif()
endforeach()

# The entry starts the installed program and names the installed icon.
file(READ ${prefix}/share/applications/kelvarinth.desktop entree)
foreach(ligne "[Desktop Entry]" "Type=Application" "Name=Kelvarinth 3" "Icon=kelvarinth"
              "Exec=\"${prefix}/bin/kelvarinth\"" "TryExec=${prefix}/bin/kelvarinth")
  string(FIND "${entree}" "${ligne}\n" at)
  if(at LESS 0)
    fail("the desktop entry lacks the line '${ligne}':\n${entree}")
  endif()
endforeach()
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${prefix}/share/applications/kelvarinth.desktop
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "")
    fail("desktop-file-validate refuses the entry")
  endif()
endif()
file(READ ${prefix}/share/icons/hicolor/scalable/apps/kelvarinth.svg icone)
if(NOT icone MATCHES "<svg[^>]*viewBox=\"0 0 128 128\"")
  fail("the icon is not a square SVG drawing")
endif()

# The installed programs, far from the build tree, find their data in the prefix: the
# legal-time template answers "pays", and "lieux" creates the user's databases from
# the installed templates.
set(home ${DIR}/home)
file(MAKE_DIRECTORY ${home})
set(env ${CMAKE_COMMAND} -E env HOME=${home} XDG_CONFIG_HOME=${home}/config XDG_DATA_HOME=${home}/data
        XDG_DOCUMENTS_DIR=${home}/Documents)
execute_process(COMMAND ${env} ${prefix}/bin/kelvarinth-cli pays --json
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(JSON n ERROR_VARIABLE e LENGTH "${out}")
if(NOT status EQUAL 0 OR e OR n LESS 200)
  fail("the installed kelvarinth-cli does not find the legal-time template")
endif()
execute_process(COMMAND ${env} ${prefix}/bin/kelvarinth-cli lieux Paris --json
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("the installed kelvarinth-cli does not find the database templates")
endif()
file(GLOB_RECURSE bases ${home}/*.db)
list(LENGTH bases n)
if(n LESS 2)
  fail("the user's databases were not created from the installed templates: ${bases}")
endif()
execute_process(COMMAND ${env} ${prefix}/bin/kelvarinth-cli --version
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "^kelvarinth-cli [0-9.]+\n$")
  fail("the installed kelvarinth-cli has no version")
endif()
