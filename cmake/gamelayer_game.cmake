# gamelayer_add_game(<target> <source>... [ICON <file.ico>] [DATA <folder>])
# A game program on the layer, as each game needs it: the Windows subsystem (or, on Linux,
# gamelayer::main, which calls WinMain), the icon as icon resource 101 (the one the layer's
# window class loads), and a copy of the folder DATA as data/ next to the program, where the
# layer's "data\..." paths find it when the program runs from its own folder.
include_guard(GLOBAL)

function(gamelayer_add_game target)
    cmake_parse_arguments(PARSE_ARGV 1 GAME "" "ICON;DATA" "")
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

    if(GAME_ICON)
        get_filename_component(icon ${GAME_ICON} ABSOLUTE)
        if(WIN32)
            # Compiled with windres straight to an object: the game's project need not enable
            # the RC language.
            set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_icon.rc)
            set(obj ${CMAKE_CURRENT_BINARY_DIR}/${target}_icon.o)
            file(WRITE ${rc} "101 ICON \"${icon}\"\n")
            if(CMAKE_RC_COMPILER)
                set(windres ${CMAKE_RC_COMPILER})
            else()
                find_program(windres NAMES windres REQUIRED)
            endif()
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

    if(GAME_DATA)
        get_filename_component(data ${GAME_DATA} ABSOLUTE)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy_directory ${data} $<TARGET_FILE_DIR:${target}>/data
            VERBATIM)
    endif()
endfunction()
