find_package(PkgConfig REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(Platform REQUIRED IMPORTED_TARGET
    epoxy freetype2 harfbuzz fontconfig libpng libjpeg libzip tinygltf bullet openal
    libavcodec libavformat libavutil libswscale libswresample libcurl libssl)
pkg_check_modules(Basics REQUIRED IMPORTED_TARGET fmt libcrypto icu-uc icu-i18n libbrotlidec libbrotlienc)
pkg_check_modules(HttpServer REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(Sdl REQUIRED IMPORTED_TARGET sdl2)

# The XML parser as an archive: the document index calls its accessors for every node and attribute, and calls into a
# shared object go through its procedure linkage table.
find_library(PUGIXML_ARCHIVE libpugixml.a REQUIRED)

# What only the engine may include.
add_library(platform-libraries INTERFACE)
target_link_libraries(platform-libraries INTERFACE PkgConfig::Platform ${PUGIXML_ARCHIVE} Recast Detour boost_json
                      ${CMAKE_DL_LIBS})
