# The browser build's executable and its page: fuse-rally.js and fuse-rally.wasm, linked with the
# page's module settings, then gathered with index.html, page.js, the manifest, its icons and the
# service worker into FUSE_PAGE_DIR (build/web under the web preset).
set(FUSE_PAGE_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "where the web page is assembled")
set(WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/web)

# Both only register themselves before main: the executable takes them whole.
target_sources(fuse-rally PRIVATE
  ${WEB_DIR}/PageSnapshotHook.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/web/DurableSaves.cpp)
set_target_properties(fuse-rally PROPERTIES SUFFIX ".js" LINK_DEPENDS ${WEB_DIR}/module.js)
target_link_options(fuse-rally PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_fuse_page_hidden,_fuse_snapshot,_fuse_locate
  -lidbfs.js
  "SHELL:--pre-js ${WEB_DIR}/module.js")

# Its own step, so that an edit to the page's files alone (page.js, the manifest, ...) gathers it
# again without relinking.
set(PAGE_SOURCES index.html page.js manifest.webmanifest icon-192.png icon-512.png sw.js.in
    AssemblePage.cmake)
list(TRANSFORM PAGE_SOURCES PREPEND ${WEB_DIR}/)
add_custom_command(OUTPUT ${FUSE_PAGE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${FUSE_PAGE_DIR} -DWEB_DIR=${WEB_DIR}
          -DBUILT_DIR=$<TARGET_FILE_DIR:fuse-rally> -P ${WEB_DIR}/AssemblePage.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${FUSE_PAGE_DIR}/sw.js
  DEPENDS fuse-rally ${PAGE_SOURCES}
  VERBATIM)
add_custom_target(web_page ALL DEPENDS ${FUSE_PAGE_DIR}/sw.js)
