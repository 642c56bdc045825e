# End-to-end tests run the real programs of the build as child processes.
if(TARGET e2e)
  add_dependencies(e2e aerodrome aerodrome-services make_patch)
endif()
