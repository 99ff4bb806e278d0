# Compiler flags shared by every target of the project, tests and tools included.
add_compile_options(-Wall -Wextra -Wpedantic)
if(PENMARL_WERROR)
    add_compile_options(-Werror)
endif()

if(PENMARL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(PENMARL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "PENMARL_FUZZ needs clang (CXX=clang++-14)")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

set(PENMARL_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
