# Every target of the project builds with the same strict warnings.
set(SKZ_WARNINGS -Wall -Wextra -Wpedantic -Werror)
# GCC 12 at -O2 and above reports overlapping copies inside std::string's own
# operator+ (GCC bug 105329); the warning is false there and fixed in GCC 13.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND SKZ_WARNINGS -Wno-restrict)
endif()

option(SKZ_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SKZ_SANITIZE)
    set(SKZ_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
                            -fno-omit-frame-pointer)
    add_compile_options(${SKZ_SANITIZER_FLAGS})
    add_link_options(${SKZ_SANITIZER_FLAGS})
endif()

function(skz_strict target)
    target_compile_options(${target} PRIVATE ${SKZ_WARNINGS})
endfunction()
