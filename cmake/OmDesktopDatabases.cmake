# Run by `cmake --install` after the desktop files are in place: a desktop
# knows the project file's type and the program's launcher only from its
# databases, and until they are brought up to date a project file is plain
# text to it. A staged install (DESTDIR) belongs to a package, whose own
# set-up does this on the system it goes to.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
set(om_data "${CMAKE_INSTALL_PREFIX}/${OM_INSTALL_DATADIR}")
foreach(om_step "update-mime-database;mime" "update-desktop-database;applications")
  list(GET om_step 0 om_tool)
  list(GET om_step 1 om_folder)
  find_program(om_tool_path ${om_tool})
  if(om_tool_path)
    execute_process(COMMAND ${om_tool_path} "${om_data}/${om_folder}" RESULT_VARIABLE om_result)
    if(NOT om_result EQUAL 0)
      message(WARNING "${om_tool} ${om_data}/${om_folder} failed (${om_result})")
    endif()
  else()
    message(WARNING "${om_tool} is missing: once it is installed, run it on "
                    "${om_data}/${om_folder}, or the desktop does not know project files")
  endif()
  unset(om_tool_path CACHE)
endforeach()
