# The browser build's libraries, from the wasm prefix that scripts/web-deps builds (FUSE_WEB_DEPS),
# under the same target names the desktop's finders give, so that the source lists read alike.
if(NOT FUSE_WEB_DEPS OR NOT EXISTS "${FUSE_WEB_DEPS}/.complete")
  message(FATAL_ERROR "the web build needs FUSE_WEB_DEPS, the prefix that scripts/web-deps prints")
endif()
set(WEB_INCLUDE "${FUSE_WEB_DEPS}/include")
set(WEB_LIB "${FUSE_WEB_DEPS}/lib")

# Header-only libraries are system headers: their own warnings are not ours to fix.
function(fuse_web_target name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${ARG_LIBS}"
                                           INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
endfunction()

fuse_web_target(SQLite::SQLite3 INCLUDES "${WEB_INCLUDE}" LIBS "${WEB_LIB}/libsqlite3.a")
fuse_web_target(glm::glm INCLUDES "${WEB_INCLUDE}")
fuse_web_target(PkgConfig::BULLET INCLUDES "${WEB_INCLUDE}/bullet" LIBS "${WEB_LIB}/libbullet.a")
fuse_web_target(PkgConfig::OPENAL OPTIONS "-lopenal")
# stb is header-only here; StbImplementation.cpp compiles the two parts the game uses.
fuse_web_target(PkgConfig::STB INCLUDES "${WEB_INCLUDE}/stb;${WEB_INCLUDE}")
fuse_web_target(PkgConfig::TOMLPP INCLUDES "${WEB_INCLUDE}")
fuse_web_target(CLI11 INCLUDES "${WEB_INCLUDE}")
fuse_web_target(SDL2::SDL2 INCLUDES "${WEB_INCLUDE}/SDL2" LIBS "${WEB_LIB}/libSDL2.a")
# WebGL 2 through emscripten's GL library; no loader.
fuse_web_target(PkgConfig::EPOXY OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
# As Debian's imgui.pc, which brings stb's folder along.
fuse_web_target(PkgConfig::IMGUI INCLUDES "${WEB_INCLUDE}/imgui;${WEB_INCLUDE}/stb" LIBS "${WEB_LIB}/libimgui.a")
