# gamelayer_add_game(<target> <source>... [ICON <file.ico>] [RC <file.rc>] [DATA <folder>])
# A game program on the layer, as each game needs it: the Windows subsystem (or, on Linux,
# gamelayer::main, which calls WinMain), the icon as icon resource 101 (the one the layer's
# window class loads), the resources of a resource script, and a copy of the folder DATA as
# data/ next to the program, where the layer's "data\..." paths find it when the program runs
# from its own folder.
include_guard(GLOBAL)

# The page of a program of the browser build (target.html, .js, .wasm, and .data with the fonts
# gdi32 finds there): the page around it (web/page.html). The files of the folder `data`, where
# given, lie beside the page under data/ as beside the other builds' programs; the page loads
# them into the program's working folder before it starts.
function(gamelayer_web_page target data)
    set(page_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../web)
    set(GAMELAYER_PAGE_PROGRAM ${target})
    set(GAMELAYER_PAGE_DATA "")
    if(data)
        file(GLOB_RECURSE data_files CONFIGURE_DEPENDS RELATIVE ${data} ${data}/*)
        list(SORT data_files)
        foreach(file IN LISTS data_files)
            string(APPEND GAMELAYER_PAGE_DATA "\"data/${file}\", ")
        endforeach()
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy_directory ${data} $<TARGET_FILE_DIR:${target}>/data
            VERBATIM)
    endif()
    configure_file(${page_dir}/page.html ${CMAKE_CURRENT_BINARY_DIR}/${target}_page.html @ONLY)
    set_target_properties(${target} PROPERTIES SUFFIX .html)
    target_link_options(${target} PRIVATE
        "SHELL:--shell-file ${CMAKE_CURRENT_BINARY_DIR}/${target}_page.html"
        "SHELL:--preload-file ${GAMELAYER_WEB_FONTS}@/fonts")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
        ${CMAKE_CURRENT_BINARY_DIR}/${target}_page.html ${page_dir}/page.js)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy ${page_dir}/page.js $<TARGET_FILE_DIR:${target}>/page.js
        VERBATIM)
endfunction()

# The resource compiler: windres of mingw-w64 on both builds (Debian's binutils-mingw-w64-i686;
# it preprocesses with i686-w64-mingw32-gcc, so a script's #include <windows.h> finds the
# constants a resource script uses).
function(gamelayer_find_windres out)
    if(CMAKE_RC_COMPILER)
        set(${out} ${CMAKE_RC_COMPILER} PARENT_SCOPE)
        return()
    endif()
    find_program(GAMELAYER_WINDRES NAMES i686-w64-mingw32-windres x86_64-w64-mingw32-windres windres)
    if(NOT GAMELAYER_WINDRES)
        message(FATAL_ERROR "A resource script needs windres: install binutils-mingw-w64-i686 "
            "and gcc-mingw-w64-i686")
    endif()
    set(${out} ${GAMELAYER_WINDRES} PARENT_SCOPE)
endfunction()

# gamelayer_add_resources(<target> <file.rc>)
# Compiles a resource script into the program. On Windows windres writes an object the linker
# puts in the program's resource section; on Linux it writes a .res file, which the program
# carries whole and the platform's FindResource and LoadString read. The script is rebuilt when
# it or a file of its folder changes (windres names no dependencies of its own).
function(gamelayer_add_resources target rc)
    set(helpers ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    gamelayer_find_windres(windres)
    get_filename_component(rc ${rc} ABSOLUTE)
    get_filename_component(rc_dir ${rc} DIRECTORY)
    get_filename_component(rc_name ${rc} NAME_WE)
    file(GLOB_RECURSE rc_inputs CONFIGURE_DEPENDS ${rc_dir}/*)
    list(FILTER rc_inputs EXCLUDE REGEX "/\\.")
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${target}_${rc_name})
    if(WIN32)
        add_custom_command(OUTPUT ${base}.res.o
            COMMAND ${windres} -O coff -I ${rc_dir} -i ${rc} -o ${base}.res.o
            WORKING_DIRECTORY ${rc_dir}
            DEPENDS ${rc} ${rc_inputs} VERBATIM)
        target_sources(${target} PRIVATE ${base}.res.o)
    else()
        string(MAKE_C_IDENTIFIER "gamelayer_resources_${target}_${rc_name}" symbol)
        add_custom_command(OUTPUT ${base}.res
            COMMAND ${windres} -O res -I ${rc_dir} -i ${rc} -o ${base}.res
            WORKING_DIRECTORY ${rc_dir}
            DEPENDS ${rc} ${rc_inputs} VERBATIM)
        add_custom_command(OUTPUT ${base}_res.cpp
            COMMAND ${CMAKE_COMMAND} -DINPUT=${base}.res -DOUTPUT=${base}_res.cpp
                    -DSYMBOL=${symbol} -P ${helpers}/embed_resources.cmake
            DEPENDS ${base}.res ${helpers}/embed_resources.cmake VERBATIM)
        # The generated file includes the .res by name (.incbin): rebuild it when that changes.
        set_source_files_properties(${base}_res.cpp PROPERTIES OBJECT_DEPENDS ${base}.res)
        target_sources(${target} PRIVATE ${base}_res.cpp)
    endif()
endfunction()

function(gamelayer_add_game target)
    cmake_parse_arguments(PARSE_ARGV 1 GAME "" "ICON;RC;DATA" "")
    # This file's folder, wherever the function is called from (a variable set beside the
    # definition would be seen only in the scope that included this file).
    set(helpers ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    add_executable(${target} ${GAME_UNPARSED_ARGUMENTS})
    target_link_libraries(${target} PRIVATE gamelayer::gamelayer)
    if(WIN32)
        set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
    else()
        target_link_libraries(${target} PRIVATE gamelayer::main)
    endif()
    if(EMSCRIPTEN)
        set(data "")
        if(GAME_DATA)
            get_filename_component(data ${GAME_DATA} ABSOLUTE)
        endif()
        gamelayer_web_page(${target} "${data}")
    endif()

    if(GAME_ICON)
        get_filename_component(icon ${GAME_ICON} ABSOLUTE)
        if(WIN32)
            # Compiled with windres straight to an object: the game's project need not enable
            # the RC language.
            set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_icon.rc)
            set(obj ${CMAKE_CURRENT_BINARY_DIR}/${target}_icon.o)
            file(WRITE ${rc} "101 ICON \"${icon}\"\n")
            gamelayer_find_windres(windres)
            add_custom_command(OUTPUT ${obj}
                COMMAND ${windres} -O coff -i ${rc} -o ${obj}
                DEPENDS ${rc} ${icon} VERBATIM)
            target_sources(${target} PRIVATE ${obj})
        else()
            set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_icon.cpp)
            add_custom_command(OUTPUT ${out}
                COMMAND ${CMAKE_COMMAND} -DINPUT=${icon} -DOUTPUT=${out} -DID=101
                        -P ${helpers}/embed_icon.cmake
                DEPENDS ${icon} ${helpers}/embed_icon.cmake VERBATIM)
            target_sources(${target} PRIVATE ${out})
        endif()
    endif()

    if(GAME_RC)
        gamelayer_add_resources(${target} ${GAME_RC})
    endif()

    if(GAME_DATA AND NOT EMSCRIPTEN)
        get_filename_component(data ${GAME_DATA} ABSOLUTE)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy_directory ${data} $<TARGET_FILE_DIR:${target}>/data
            VERBATIM)
    endif()
endfunction()
