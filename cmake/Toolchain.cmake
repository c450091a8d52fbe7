set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# One list, because a precompiled header must be built with the very flags of the files that use it. Source paths are
# written relative to the checkout, so that traces from one clone never name another whose objects the cache shared.
set(QUDA_FLAGS -Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-deprecated-declarations
    -ffp-contract=off -fPIC -fvisibility=hidden
    -pthread -ffile-compilation-dir=. -ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)
if(CMAKE_BUILD_TYPE STREQUAL "Sanitize")
    # Most code stays unoptimised here, which compiles three times as fast; what loops over vertices or pixels does not.
    set(sanitizers -fsanitize=address,undefined -fno-sanitize=vptr,function -fno-sanitize-recover=all)
    # The undefined-behaviour reports name their source as the compiler was given it, which no prefix map reaches, so
    # the checkout's own folders are stripped from it: a report names the same file in every clone.
    string(REGEX MATCHALL "/" folders "${CMAKE_SOURCE_DIR}/")
    list(LENGTH folders checkoutDepth)
    list(APPEND QUDA_FLAGS ${sanitizers} -gline-tables-only -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS
         -fsanitize-address-use-after-return=never -fsanitize-undefined-strip-path-components=${checkoutDepth})
    add_link_options(${sanitizers})
    set(QUDA_OPTIMISATION -O0)
    set(QUDA_HOT_OPTIMISATION -O1)
else()
    set(CMAKE_CXX_FLAGS_RELEASE "")
    list(APPEND QUDA_FLAGS -DNDEBUG -gline-tables-only)
    set(QUDA_OPTIMISATION -O2)
    set(QUDA_HOT_OPTIMISATION -O2)
endif()
add_compile_options(${QUDA_FLAGS})
add_link_options(-fuse-ld=mold -pthread)

# Paths are hashed relative to the checkout, so that one cache serves every clone.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

# CMake's own precompiled headers record the checkout's path, which would make every clone miss the cache.
# A header that is read from standard input, in the root folder, has none.
set(optimisations ${QUDA_OPTIMISATION} ${QUDA_HOT_OPTIMISATION})
list(REMOVE_DUPLICATES optimisations)
foreach(name Standard Testing)
    foreach(optimisation ${optimisations})
        set(headers ${CMAKE_SOURCE_DIR}/cmake/Standard.h ${CMAKE_SOURCE_DIR}/cmake/${name}.h)
        list(REMOVE_DUPLICATES headers)
        set(output ${CMAKE_BINARY_DIR}/pch-${name}${optimisation}.pch)
        add_custom_command(OUTPUT ${output} DEPENDS ${headers} ${CMAKE_CXX_COMPILER} DEPFILE ${output}.d
            WORKING_DIRECTORY /
            COMMAND cat ${headers} | ${CMAKE_CXX_COMPILER} -std=c++20 ${QUDA_FLAGS} ${optimisation} -x c++-header -
                    -Xclang -fno-pch-timestamp -fpch-instantiate-templates -MD -MF ${output}.d -o ${output})
        add_custom_target(pch-${name}${optimisation} DEPENDS ${output})
    endforeach()
endforeach()

# Compiles sources of a target at an optimisation level, over the precompiled cmake/<name>.h.
function(quda_precompile target name optimisation)
    set(output ${CMAKE_BINARY_DIR}/pch-${name}${optimisation}.pch)
    set_property(SOURCE ${ARGN} PROPERTY COMPILE_OPTIONS ${optimisation} -include-pch ${output})
    set_property(SOURCE ${ARGN} PROPERTY OBJECT_DEPENDS ${output})
    add_dependencies(${target} pch-${name}${optimisation})
endfunction()
