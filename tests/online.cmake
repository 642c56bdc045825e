# The online tests talk to the real WebSocket peer: in-process, and as its own program that a test
# kills and restarts.
if(TARGET unit_online)
  target_link_libraries(unit_online PRIVATE server_ws)
  add_dependencies(unit_online aerodrome-ws-peer)
endif()
