# gamelayer_warnings: the warning flags every target of this project builds with (GCC, clang
# and mingw-w64's GCC take the same ones). Link it PRIVATE; it reaches no game code.
add_library(gamelayer_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(gamelayer_warnings INTERFACE -Wall -Wextra $<$<BOOL:${GAMELAYER_WERROR}>:-Werror>)
endif()
