# The browser build (Debian's emscripten): SDL2 and FreeType built for WebAssembly from Debian's
# source packages by tools/web/build-deps.sh into the build tree, once, and their targets; the
# link options every program of the build needs.
include_guard(GLOBAL)

set(GAMELAYER_WEB_DEPS ${CMAKE_BINARY_DIR}/deps)
if(NOT EXISTS ${GAMELAYER_WEB_DEPS}/lib/libSDL2.a OR NOT EXISTS ${GAMELAYER_WEB_DEPS}/lib/libfreetype.a)
    message(STATUS "Building SDL2 and FreeType for WebAssembly (once) in ${GAMELAYER_WEB_DEPS}")
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/web/build-deps.sh ${GAMELAYER_WEB_DEPS}
        RESULT_VARIABLE deps_result)
    if(NOT deps_result EQUAL 0)
        message(FATAL_ERROR "tools/web/build-deps.sh failed (${deps_result})")
    endif()
endif()

add_library(SDL2::SDL2 INTERFACE IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${GAMELAYER_WEB_DEPS}/include/SDL2
    INTERFACE_LINK_LIBRARIES ${GAMELAYER_WEB_DEPS}/lib/libSDL2.a)
add_library(gamelayer_web_freetype INTERFACE IMPORTED)
set_target_properties(gamelayer_web_freetype PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${GAMELAYER_WEB_DEPS}/include/freetype2
    INTERFACE_LINK_LIBRARIES ${GAMELAYER_WEB_DEPS}/lib/libfreetype.a)

# The program's own loop runs unchanged: Asyncify lets it give the browser control and resume.
# Static data from 64 KiB on, so that no pointer to it looks like an atom (below 65536).
# The glue's JavaScript brings in what SDL's Web Audio output needs from our own static SDL2.
set(GAMELAYER_WEB_LINK_OPTIONS
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sGLOBAL_BASE=65536 -sALLOW_MEMORY_GROWTH
    --profiling-funcs -sEXIT_RUNTIME=1 -sMINIFY_HTML=0 -sEXPORTED_RUNTIME_METHODS=FS,ENV,addRunDependency,removeRunDependency
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/platform/sdl/browser_library.js")

# The fonts of the page: Debian's Liberation fonts, the faces fontconfig gives the Linux build.
set(GAMELAYER_WEB_FONTS /usr/share/fonts/truetype/liberation CACHE PATH
    "The folder of font files packed into each page")
if(NOT EXISTS ${GAMELAYER_WEB_FONTS})
    message(FATAL_ERROR "No fonts in ${GAMELAYER_WEB_FONTS} (Debian's fonts-liberation)")
endif()

# WebAssembly SIMD: emscripten turns the SSE2 intrinsics of the platform's pixel loops (the
# CPU-dispatch module's sse2 level) into SIMD128; cpu=plain still picks the plain loops.
add_compile_options(-msimd128 -msse2)
