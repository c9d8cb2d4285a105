# Embeds catalog files into the library.
#
# quarn_embed_catalogs(NAMESPACE <ns> PREFIX <name prefix> DIR <dir>)
#   Every "<locale>.all.json" file in DIR becomes the file "<prefix><locale>.all.json".
#   Every directory "<locale>" in DIR becomes "<prefix><locale>.all.json", made of
#   the "*.json" fragments inside it, merged in name order (one fragment per
#   command package keeps concurrent changes apart).
# The generated source is appended to QUARN_EMBEDDED_SOURCES.

if(NOT TARGET embed_catalogs)  # the cross build brings its own, built for the build machine
  add_executable(embed_catalogs ${CMAKE_SOURCE_DIR}/tools/embed_catalogs.cpp)
  target_link_libraries(embed_catalogs PRIVATE nlohmann_json::nlohmann_json ZLIB::ZLIB)
endif()
set(QUARN_EMBEDDED_SOURCES "")

function(quarn_embed_catalogs)
  cmake_parse_arguments(ARG "" "NAMESPACE;PREFIX;DIR;OUTPUT" "" ${ARGN})
  set(args "")
  set(deps "")
  file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true "${ARG_DIR}/*")
  list(SORT entries)
  foreach(entry IN LISTS entries)
    get_filename_component(base "${entry}" NAME)
    if(IS_DIRECTORY "${entry}")
      file(GLOB fragments CONFIGURE_DEPENDS "${entry}/*.json")
      list(SORT fragments)
      if(fragments)
        list(JOIN fragments "|" joined)
        list(APPEND args "${ARG_PREFIX}${base}.all.json=${joined}")
        list(APPEND deps ${fragments})
      endif()
    elseif(base MATCHES "\\.all\\.json$")
      list(APPEND args "${ARG_PREFIX}${base}=${entry}")
      list(APPEND deps "${entry}")
    endif()
  endforeach()
  set(out "${CMAKE_BINARY_DIR}/generated/${ARG_OUTPUT}")
  # Make-based generators do not create an output's directory the way Ninja does.
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/generated")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND embed_catalogs "${out}" "${ARG_NAMESPACE}" ${args}
    DEPENDS embed_catalogs ${deps}
    COMMENT "Embedding catalogs ${ARG_PREFIX}"
    VERBATIM)
  set(QUARN_EMBEDDED_SOURCES ${QUARN_EMBEDDED_SOURCES} "${out}" PARENT_SCOPE)
endfunction()
