# The web build's page (docs/web.md): groundwork.js and groundwork.wasm from the game, the
# content packed once into groundwork-content.data (with its loader), and the page of our
# own (platform/web/page/) beside them in build-web/. emcc's own HTML output is not used.
target_link_libraries(groundwork PRIVATE gw_web)
set_target_properties(groundwork PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(groundwork PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js -sFETCH=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','ccall']")

# The content folder and the interface font (the first file of Desktop/Fonts, at its own
# path, so the asset reads the same in the browser), packed into one file the page loads
# and keeps in IndexedDB until the content changes.
file(READ ${GW_CONTENT_DIR}/resources/Desktop/Fonts.json gw_fonts)
string(REGEX MATCH "\"files\"[^\"]*\"([^\"]+)\"" gw_font_match "${gw_fonts}")
set(gw_font ${CMAKE_MATCH_1})
if(NOT EXISTS ${gw_font})
  message(FATAL_ERROR "the interface font ${gw_font} (content/resources/Desktop/Fonts.json) is missing: run scripts/setup.sh")
endif()
file(GLOB_RECURSE gw_content_files CONFIGURE_DEPENDS ${GW_CONTENT_DIR}/*)
set(gw_pack ${CMAKE_BINARY_DIR}/groundwork-content.data)
add_custom_command(OUTPUT ${gw_pack} ${CMAKE_BINARY_DIR}/groundwork-content.js
  COMMAND python3 ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${gw_pack}
          --preload ${GW_CONTENT_DIR}@/content ${gw_font}@${gw_font}
          --use-preload-cache --indexedDB-name=groundwork-content --no-node
          --js-output=${CMAKE_BINARY_DIR}/groundwork-content.js
  DEPENDS ${gw_content_files} ${gw_font}
  COMMENT "Packing the content for the web page"
  VERBATIM)

file(GLOB gw_page_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/page/*)
set(gw_page_outputs)
foreach(f ${gw_page_files})
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${f} ${CMAKE_BINARY_DIR}/${name}
    DEPENDS ${f} VERBATIM)
  list(APPEND gw_page_outputs ${CMAKE_BINARY_DIR}/${name})
endforeach()
add_custom_target(gw_web_page ALL DEPENDS ${gw_pack} ${gw_page_outputs})
