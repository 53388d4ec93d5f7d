# The web build (-DKAMPF_WEB=ON under emscripten's CMake wrapper; web/core/build.sh configures it):
# Debian's emscripten compiles the plain-C++ floors and links web/core's WebAssembly module.
if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "KAMPF_WEB builds with emscripten: configure with emcmake cmake "
                        "(web/core/build.sh does)")
endif()

# Every object small and with exceptions: the floors throw and catch them across libraries.
# Objects are LLVM bitcode (-flto), so the module's link drops what no request reaches across
# the libraries; with emmalloc in place of the default allocator that is a sixth of the download.
add_compile_options(-Os -fwasm-exceptions -flto)
# A release: no assertions (nor the file names they carry), and no folder of this build in the
# module, so that one commit gives the same bytes wherever it is built.
add_compile_definitions(NDEBUG)
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)

# emcc's JavaScript optimizer, run at the link, needs acorn from Debian's node-acorn; a Node that
# is not Debian's own does not look in Debian's folder of Node modules. Every link is handed the
# folder, so a plain `cmake --build` works from any shell. (Debian's library cache, read-only,
# already holds every variant we link: emcc finds it by itself.)
find_path(KAMPF_ACORN_PARENT acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${KAMPF_ACORN_PARENT})

# nlohmann-json (Debian's nlohmann-json3-dev) is header-only. Its folder goes in alone, through a
# folder that holds nothing but a link to it: the rest of /usr/include belongs to the native C
# library and must not stand before emscripten's. Debian's own package files would name all of
# /usr/include, so the target is made here; CMake's redirect folder hands it to every
# find_package(nlohmann_json), which still checks Debian's version file.
find_path(KAMPF_NLOHMANN_PARENT nlohmann/json.hpp PATHS /usr/include
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(KAMPF_NLOHMANN_VERSION nlohmann_jsonConfigVersion.cmake
          PATHS /usr/share/cmake/nlohmann_json /usr/lib/cmake/nlohmann_json
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(nlohmann_only ${CMAKE_BINARY_DIR}/nlohmann-only)
file(MAKE_DIRECTORY ${nlohmann_only})
file(CREATE_LINK ${KAMPF_NLOHMANN_PARENT}/nlohmann ${nlohmann_only}/nlohmann SYMBOLIC)
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config-version.cmake
     "include(\"${KAMPF_NLOHMANN_VERSION}\")\n")
file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/nlohmann_json-config.cmake
     "if(NOT TARGET nlohmann_json::nlohmann_json)
    add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
    set_target_properties(nlohmann_json::nlohmann_json
                          PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \"${nlohmann_only}\")
endif()
")
